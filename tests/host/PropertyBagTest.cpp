/*
 * Tests PropertyBag, the ordered name-to-value store that controls save their properties in, and
 * the fontFromText parser. write skips a value equal to its default, while set always stores. read
 * falls back to the caller's default when the name is missing or the stored value can't be
 * converted to the requested type. toJson and fromJson turn a bag into a JSON array of name, type
 * and value objects and back. fromJson refuses unknown types and integers that don't fit their
 * declared type, and can report why through an optional error string. The cases also pin the
 * numeric conversion rules, duplicate names and copy independence.
 */
#include "host/PropertyBag.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

using namespace host;

TEST(PropertyBag, DefaultsAreNotWrittenAndOrderIsKept)
{
    PropertyBag bag;
    // 50 differs from its default 10, so it is stored; FocusRect's false equals its default, so it
    // is skipped, which is why names() lists only three entries.
    bag.write<std::int32_t>(QStringLiteral("Ticks"), 50, 10);
    bag.write<bool>(QStringLiteral("FocusRect"), false, false);
    bag.write(QStringLiteral("BackColor"), Colour{0x00FFC0C0}, Colour{0x8000000F});
    bag.write<std::int32_t>(QStringLiteral("Min"), 8, 0);
    EXPECT_EQ(bag.names(), (QStringList{"Ticks", "BackColor", "Min"}));
    EXPECT_EQ(bag.read<std::int32_t>(QStringLiteral("Ticks"), 10), 50);
    // The default true passed here comes back because FocusRect was never stored, not because a
    // stored true was found.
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
    // set is used rather than write so that every entry is stored whatever its value, giving one
    // entry per supported type.
    bag.set(QStringLiteral("b"), true);
    bag.set(QStringLiteral("byte"), std::uint8_t{2});
    bag.set(QStringLiteral("i16"), std::int16_t{-4});
    bag.set(QStringLiteral("i32"), std::int32_t{-2000000000});
    bag.set(QStringLiteral("d"), 1.5);
    // Leading and trailing blanks and markup must pass through the bag and JSON unchanged, with no
    // trimming or escaping left behind.
    bag.set(QStringLiteral("s"), QStringLiteral("  <b>x</b>  "));
    bag.set(QStringLiteral("c"), Colour{0x80000012});
    bag.set(QStringLiteral("f"), font);
    bag.set(QStringLiteral("p"), Picture{img});

    // The bag goes through JSON text and back, not just a QJsonArray, so the values must survive
    // the textual form too.
    const QByteArray json = QJsonDocument(bag.toJson()).toJson();
    const auto back = PropertyBag::fromJson(QJsonDocument::fromJson(json).array());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->names(), bag.names());
    EXPECT_EQ(back->read(QStringLiteral("s"), QString()), QStringLiteral("  <b>x</b>  "));
    EXPECT_EQ(back->read(QStringLiteral("c"), Colour{}).value, 0x80000012u);
    // Exact comparison of 8.25 checks that the fractional point size is kept rather than rounded
    // to whole points.
    EXPECT_EQ(back->read(QStringLiteral("f"), QFont()).pointSizeF(), 8.25);
    EXPECT_TRUE(back->read(QStringLiteral("f"), QFont()).bold());
    // The loaded image is converted to the source's format so that the comparison checks the
    // pixels.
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
    // An entry with a type name the bag doesn't know makes the whole load fail, and the error text
    // names the offending type.
    const auto bag = PropertyBag::fromJson(
        QJsonDocument::fromJson(R"([{"name":"X","type":"quaternion","value":1}])").array(), &error);
    EXPECT_FALSE(bag.has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("quaternion")));
}

TEST(FontText, ParsesFamilyPointsAndFlags)
{
    // The text is a comma list: family, a point size, then optional style flags.
    const auto f = fontFromText(QStringLiteral("Liberation Sans,9.75,bold,italic"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f->pointSizeF(), 9.75);
    EXPECT_TRUE(f->bold());
    EXPECT_TRUE(f->italic());
    // These show that a family alone, a size that isn't a number and an unknown flag are each
    // refused.
    EXPECT_FALSE(fontFromText(QStringLiteral("Arial")).has_value());
    EXPECT_FALSE(fontFromText(QStringLiteral("Arial,big")).has_value());
    EXPECT_FALSE(fontFromText(QStringLiteral("Arial,9,heavy")).has_value());
}

TEST(PropertyBag, NumbersThatDoNotFitTheReaderGiveTheDefault)
{
    // One rule for every type: a stored number is converted when it fits the
    // type it is read as (fractions round half to even); out of range or NaN
    // gives the reader's default, never a wrapped or undefined value.
    const double nan = std::nan("");
    // The stored value is a PropertyValue of the type being tested, and expected is a double so
    // that every reader's result fits one column.
    const struct {
        PropertyValue stored;
        const char* readAs;
        double expected; // what the read returns (the default is 7)
    } cases[] = {
        {std::int32_t{40000}, "int16", 7}, // a BevelHeight
        {std::int32_t{-32768}, "int16", -32768},
        {std::int32_t{32767}, "int16", 32767},
        {std::int32_t{300}, "byte", 7}, // a Behaviour
        {std::int32_t{-1}, "byte", 7},
        {std::int16_t{255}, "byte", 255},
        {1e300, "int32", 7}, // an Appearance
        {1e20, "int32", 7},  // a slider Min or Max
        {-1e20, "int32", 7},
        {2147483647.0, "int32", 2147483647.0},
        {2147483648.0, "int32", 7},
        {Colour{0xFFFFFFFFu}, "int32", 7}, // a colour read as Value
        {Colour{0x00FFC0C0u}, "int32", 0x00FFC0C0},
        {nan, "int32", 7},
        {nan, "int16", 7},
        {nan, "byte", 7},
        {nan, "bool", 1}, // the default true
        {nan, "double", 7},
        {2.5, "int32", 2}, // halves to even
        {3.5, "int16", 4},
        {-0.4, "byte", 0},
        {std::int32_t{2}, "bool", 1},
        {std::int32_t{0}, "bool", 0},
        {std::int16_t{-4}, "double", -4},
    };
    for (const auto& c : cases) {
        PropertyBag bag;
        bag.set(QStringLiteral("X"), c.stored);
        const QString name = QStringLiteral("X");
        const std::string readAs = c.readAs;
        double got = 0;
        if (readAs == "int16")
            got = bag.read<std::int16_t>(name, 7);
        else if (readAs == "byte")
            got = bag.read<std::uint8_t>(name, 7);
        else if (readAs == "int32")
            got = bag.read<std::int32_t>(name, 7);
        else if (readAs == "bool")
            got = bag.read<bool>(name, true);
        else
            got = bag.read<double>(name, 7);
        // The compact JSON of the bag is printed with a failing case so that the stored type shows
        // in the report.
        const QString stored = QJsonDocument(bag.toJson()).toJson(QJsonDocument::Compact);
        EXPECT_EQ(got, c.expected) << stored.toStdString() << " read as " << readAs;
    }
}

// Loading is stricter than reading: fromJson refuses an integer entry that is out of range,
// fractional or not a number, rather than converting it, and the error starts with "property ".
TEST(PropertyBag, LayoutIntegersOutsideTheirTypeAreRefused)
{
    for (const char* entry :
         {R"([{"name":"BevelHeight","type":"int16","value":40000}])",
          R"([{"name":"Behaviour","type":"byte","value":300}])",
          R"([{"name":"Value","type":"int32","value":4294967295}])", R"([{"name":"Ticks","type":"int32","value":2.5}])",
          R"([{"name":"Ticks","type":"int32","value":"ten"}])"}) {
        QString error;
        const auto bag = PropertyBag::fromJson(QJsonDocument::fromJson(entry).array(), &error);
        EXPECT_FALSE(bag.has_value()) << entry;
        EXPECT_TRUE(error.startsWith(QStringLiteral("property "))) << error.toStdString();
    }
    // The exact limits of byte and int16 (255 and -32768) must still load.
    const auto ok = PropertyBag::fromJson(
        QJsonDocument::fromJson(
            R"([{"name":"B","type":"byte","value":255},{"name":"S","type":"int16","value":-32768}])")
            .array());
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->read<std::uint8_t>(QStringLiteral("B"), 0), 255);
    EXPECT_EQ(ok->read<std::int16_t>(QStringLiteral("S"), 0), -32768);
}

TEST(PropertyBag, ManyEntriesKeepTheirOrderAndAreFoundByName)
{
    // As an image list's pictures or a long layout fill a bag: storing again
    // replaces in place, every name is found, the order is the first storing's.
    constexpr int Count = 40000;
    QJsonArray entries;
    for (int i = 0; i < Count; ++i)
        entries.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("P%1").arg(i)},
                                   {QStringLiteral("type"), QStringLiteral("int32")},
                                   {QStringLiteral("value"), i}});
    // A name given twice keeps its first place and takes the last value.
    entries.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("P7")},
                               {QStringLiteral("type"), QStringLiteral("int32")},
                               {QStringLiteral("value"), -7}});
    const auto bag = PropertyBag::fromJson(entries);
    ASSERT_TRUE(bag.has_value());
    // The size stays at Count because the repeated P7 replaces the earlier entry instead of adding
    // one.
    ASSERT_EQ(bag->size(), Count);
    // P7 stays at index 7, the place of its first storing, while holding the later value -7.
    EXPECT_EQ(bag->names().at(7), QStringLiteral("P7"));
    EXPECT_EQ(bag->read<std::int32_t>(QStringLiteral("P7"), 0), -7);
    // Sampling every 997th name checks that lookup still finds entries spread over the whole bag.
    for (int i = 0; i < Count; i += 997)
        EXPECT_EQ(bag->read<std::int32_t>(QStringLiteral("P%1").arg(i), -1), i == 7 ? -7 : i);
    // P40000 is one past the last index, 39999, so it must not be found.
    EXPECT_FALSE(bag->contains(QStringLiteral("P40000")));
    // The copy is changed and the original read again, so a copy that shared its storage with the
    // original would fail here.
    PropertyBag copy = *bag;
    copy.set(QStringLiteral("P0"), std::int32_t(5));
    EXPECT_EQ(copy.read<std::int32_t>(QStringLiteral("P0"), 0), 5);
    EXPECT_EQ(bag->read<std::int32_t>(QStringLiteral("P0"), 1), 0) << "a copy is a bag of its own";
    // A second JSON round trip must give a bag equal to this one, order and duplicate handling
    // included.
    EXPECT_EQ(*PropertyBag::fromJson(bag->toJson()), *bag);
}
