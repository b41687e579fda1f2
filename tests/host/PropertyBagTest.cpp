#include "host/PropertyBag.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace host;

TEST(PropertyBag, DefaultsAreNotWrittenAndOrderIsKept)
{
    PropertyBag bag;
    bag.write<std::int32_t>(QStringLiteral("Ticks"), 50, 10);
    bag.write<bool>(QStringLiteral("FocusRect"), false, false);
    bag.write(QStringLiteral("BackColor"), Colour{0x00FFC0C0}, Colour{0x8000000F});
    bag.write<std::int32_t>(QStringLiteral("Min"), 8, 0);
    EXPECT_EQ(bag.names(), (QStringList{"Ticks", "BackColor", "Min"}));
    EXPECT_EQ(bag.read<std::int32_t>(QStringLiteral("Ticks"), 10), 50);
    EXPECT_EQ(bag.read<bool>(QStringLiteral("FocusRect"), true), true) << "missing entry gives the default";
    EXPECT_EQ(bag.read(QStringLiteral("BackColor"), Colour{}).value, 0x00FFC0C0u);
}

TEST(PropertyBag, EveryTypeSurvivesTheLayoutFile)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    font.setBold(true);

    PropertyBag bag;
    bag.set(QStringLiteral("b"), true);
    bag.set(QStringLiteral("byte"), std::uint8_t{2});
    bag.set(QStringLiteral("i16"), std::int16_t{-4});
    bag.set(QStringLiteral("i32"), std::int32_t{-2000000000});
    bag.set(QStringLiteral("d"), 1.5);
    bag.set(QStringLiteral("s"), QStringLiteral("  <b>x</b>  "));
    bag.set(QStringLiteral("c"), Colour{0x80000012});
    bag.set(QStringLiteral("f"), font);
    bag.set(QStringLiteral("p"), Picture{img});

    const QByteArray json = QJsonDocument(bag.toJson()).toJson();
    const auto back = PropertyBag::fromJson(QJsonDocument::fromJson(json).array());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->names(), bag.names());
    EXPECT_EQ(back->read(QStringLiteral("s"), QString()), QStringLiteral("  <b>x</b>  "));
    EXPECT_EQ(back->read(QStringLiteral("c"), Colour{}).value, 0x80000012u);
    EXPECT_EQ(back->read(QStringLiteral("f"), QFont()).pointSizeF(), 8.25);
    EXPECT_TRUE(back->read(QStringLiteral("f"), QFont()).bold());
    EXPECT_EQ(back->read(QStringLiteral("p"), Picture{}).image.convertToFormat(QImage::Format_RGB32), img);
    EXPECT_EQ(back->read<std::int32_t>(QStringLiteral("i32"), 0), -2000000000);
    // A number stored under another width reads back converted.
    EXPECT_EQ(back->read<std::int32_t>(QStringLiteral("i16"), 0), -4);
    // A value of an unrelated type gives the default rather than garbage.
    EXPECT_EQ(back->read<QString>(QStringLiteral("i16"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

TEST(PropertyBag, MalformedEntriesAreRefused)
{
    QString error;
    const auto bag = PropertyBag::fromJson(
        QJsonDocument::fromJson(R"([{"name":"X","type":"quaternion","value":1}])").array(), &error);
    EXPECT_FALSE(bag.has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("quaternion")));
}

TEST(FontText, ParsesFamilyPointsAndFlags)
{
    const auto f = fontFromText(QStringLiteral("Liberation Sans,9.75,bold,italic"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f->pointSizeF(), 9.75);
    EXPECT_TRUE(f->bold());
    EXPECT_TRUE(f->italic());
    EXPECT_FALSE(fontFromText(QStringLiteral("Arial")).has_value());
    EXPECT_FALSE(fontFromText(QStringLiteral("Arial,big")).has_value());
    EXPECT_FALSE(fontFromText(QStringLiteral("Arial,9,heavy")).has_value());
}
