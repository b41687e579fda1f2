#include "BagCases.h"

#include "facetkit/NumericDrawing.h"
#include "facetkit/NumericFormat.h"
#include "facetkit/Register.h"
#include "facetkit/qelNUMERIC.h"

#include "host/ControlRegistry.h"
#include "host/MessageBoxService.h"
#include "host/PropertyBag.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

namespace num = facetkit::numeric;

namespace {

class NumericDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        facetkit::registerClasses();
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmTest"));
        form->resize(400, 200);
        form->show(); // resize events reach shown widgets
        host::setMessageInterceptor([this](const host::MessageRequest& r) {
            messages << r.title + QLatin1Char('|') + r.text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { host::setMessageInterceptor({}); }

    qelNUMERIC* make(QSize size = QSize(160, 40))
    {
        auto* n =
            qobject_cast<qelNUMERIC*>(host::ControlRegistry::create(QStringLiteral("Facetkit.qelNUMERIC"), form.get()));
        n->setObjectName(QStringLiteral("numDisplay"));
        n->initProperties();
        n->show();
        n->resize(size);
        return n;
    }

    std::unique_ptr<QWidget> form;
    QStringList messages;
};

void pressLabel(QLabel* label, Qt::MouseButton button)
{
    QTest::mousePress(label, button, {}, label->rect().center());
    QTest::mouseRelease(label, button, {}, label->rect().center());
}

} // namespace

TEST_F(NumericDisplay, SizesAreAtLeast60By30AndEven)
{
    const struct {
        QSize given, expected;
    } cases[] = {{{50, 21}, {60, 30}}, {{81, 40}, {82, 40}},   {{1, 1}, {60, 30}},
                 {{61, 31}, {62, 32}}, {{200, 64}, {200, 64}}, {{30000, 2049}, {2048, 2048}}};
    for (const auto& c : cases) {
        qelNUMERIC* n = make(c.given);
        EXPECT_EQ(n->size(), c.expected) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(n->image().size(), c.expected);
    }
}

TEST(NumericFormat, BasesAndFormats)
{
    const struct {
        double value;
        int base, format, decimals;
        const char* shown;
    } cases[] = {
        {255, 2, 0, 8, "11111111"},
        {255, 8, 0, 8, "377"},
        {255, 16, 0, 8, "FF"},
        {255, 10, 0, 8, "255"},
        {-0.25, 10, 0, 8, "-0.25"},
        {0.25, 10, 0, 8, ".25"},
        {3.14159265, 10, 1, 4, "3.1416"},
        {2, 10, 1, 3, "2.000"},
        {12345, 10, 2, 2, "1.23E+4"},
        {12345, 10, 3, 2, "12.35E+3"},
        {5.6789, 10, 2, 2, "5.67E+0"},
        {-1, 16, 0, 8, "FFFFFFFF"},
        {-1, 8, 0, 8, "37777777777"},
        {0, 2, 0, 8, "0"},
        {2.5, 16, 0, 8, "2"},
        {3.5, 16, 0, 8, "4"},
        {-0.25, 10, 1, 2, "-0.25"},
        {0, 10, 2, 2, "0.00E+0"},
        {1000, 10, 2, 1, "1.0E+3"},
        {0.00123, 10, 2, 2, "1.23E-3"},
        {0.00123, 10, 3, 2, "1.23E-3"},
        {1e20, 10, 0, 8, "1E+20"},
        {1e20, 10, 1, 2, "1.00E+20"},
        {-0.5, 10, 2, 3, "-5.000E-1"},
        {4294967296.0, 16, 0, 8, num::OutOfRangeText},
        {1e300, 10, 1, 14, "1.00000000000000E+300"},
    };
    for (const auto& c : cases) {
        const auto shown = num::formatNumber(c.value, c.base, c.format, c.decimals);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->toStdString(), c.shown) << c.value << " base " << c.base << " format " << c.format;
    }
    EXPECT_FALSE(num::formatNumber(1, 7, 0, 8).has_value());
    EXPECT_FALSE(num::formatNumber(1, 10, 9, 8).has_value());
    EXPECT_EQ(num::formatNumber(std::numeric_limits<double>::infinity(), 10, 1, 2)->toStdString(), num::NotANumberText);
}

TEST(NumericFormat, TextsReadBack)
{
    const struct {
        const char* text;
        int base;
        double value;
    } cases[] = {
        {"FF", 16, 255},      {"ff", 16, 255},          {"FFFFFFFF", 16, -1}, {"377", 8, 255}, {"11111111", 2, 255},
        {"101", 2, 5},        {"1 2 3", 10, 123},       {"12abc", 10, 12},    {"abc", 10, 0},  {"", 10, 0},
        {"-.5", 10, -0.5},    {"1.5E+3", 10, 1500},     {"2e", 10, 2},        {"FG", 16, 15},  {"9", 8, 0},
        {"  -42  ", 10, -42}, {"1.23E-3", 10, 0.00123},
    };
    for (const auto& c : cases) {
        const auto v = num::parseNumericText(QString::fromLatin1(c.text), c.base);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text << " base " << c.base;
    }
    // Overflows and unknown bases give nothing: the display keeps its value.
    EXPECT_FALSE(num::parseNumericText(QStringLiteral("1FFFFFFFF"), 16));
    EXPECT_FALSE(num::parseNumericText(QStringLiteral("1E999"), 10));
    EXPECT_FALSE(num::parseNumericText(QString(100 * 1024, QLatin1Char('9')), 10));
    EXPECT_FALSE(num::parseNumericText(QString(100 * 1024, QLatin1Char('1')), 2));
    EXPECT_FALSE(num::parseNumericText(QStringLiteral("1"), 3));
}

TEST(NumericFormat, TheLargestNumbersShownReadBackToThemselves)
{
    const double max = std::numeric_limits<double>::max();
    for (double v : {max, -max, std::nextafter(max, 0.0), 1.7976931348623e308, 9.99999999999999999e307, 123.25,
                     std::numeric_limits<double>::denorm_min()}) {
        const auto shown = num::formatNumber(v, 10, int(num::DecimalFormat::Float), 2);
        ASSERT_TRUE(shown.has_value());
        const auto back = num::parseNumericText(*shown, 10);
        ASSERT_TRUE(back.has_value()) << shown->toStdString() << " reads as an overflow";
        EXPECT_LE(std::fabs(*back - v), std::fabs(v) * 1e-14) << shown->toStdString();
    }
    EXPECT_EQ(num::generalNumberText(max), QStringLiteral("1.7976931348623157E+308"));
    EXPECT_EQ(*num::parseNumericText(num::generalNumberText(max), 10), max);
    // Everywhere else fifteen digits stand, as before.
    EXPECT_EQ(num::generalNumberText(0.1 + 0.2), QStringLiteral(".3"));
    EXPECT_EQ(num::generalNumberText(1.5e20), QStringLiteral("1.5E+20"));
}

TEST(NumericDrawing, AHugeFontShrinksToTheBoxAtOnce)
{
    // The size is found by bisection: any size a layout gives ends quickly,
    // with the same choice a point-by-point shrink makes.
    QImage image(160, 40, QImage::Format_RGB32);
    const QRect box(3, 3, 150, 30);
    QFont f(QStringLiteral("Liberation Sans"));
    int chosenFor30 = 0;
    for (int points : {30, 3000, 30000, 1000000}) {
        f.setPointSize(points);
        image.fill(Qt::white);
        const int drawn = num::drawNumber(image, box, QStringLiteral("1234"), f, Qt::black, 2, 8);
        if (points == 30)
            chosenFor30 = drawn;
        else
            EXPECT_EQ(drawn, chosenFor30) << points;
    }
    // Point by point, as the display used to: the same size.
    int linear = 30;
    for (;; --linear) {
        f.setPointSize(linear);
        const QFontMetricsF fm(f, &image);
        const double em = linear * image.logicalDpiY() / 72.0;
        const double digits = fm.ascent() - std::max(0.0, fm.height() - em);
        if ((digits <= box.height() && box.left() + fm.horizontalAdvance(QStringLiteral("1234")) <= box.right() + 1) ||
            linear <= 8)
            break;
    }
    EXPECT_EQ(chosenFor30, linear);
}

TEST_F(NumericDisplay, NumericTextSetsValueAndStaysAsTyped)
{
    qelNUMERIC* n = make();
    n->setActiveBase(16);
    n->setNumericText(QStringLiteral("FF"));
    EXPECT_EQ(n->Value(), 255);
    EXPECT_EQ(n->NumericText(), QStringLiteral("FF"));
    n->setNumericText(QStringLiteral("ZZZ garbage"));
    EXPECT_EQ(n->Value(), 0);
    n->setValue(7);
    n->setNumericText(QStringLiteral("123456789ABCDEF")); // overflow: value kept
    EXPECT_EQ(n->Value(), 7);
    EXPECT_EQ(n->NumericText(), QStringLiteral("123456789ABCDEF"));
    n->setActiveBase(10);
    n->setNumericText(QString(100 * 1024, QLatin1Char('8'))); // drawn, never parsed to a number
    EXPECT_EQ(n->Value(), 7);
    EXPECT_EQ(n->drawnPointSize(), qelNUMERIC::MinTextPoints);
}

TEST_F(NumericDisplay, BaseLabelCyclesWithEvents)
{
    qelNUMERIC* n = make();
    form->show();
    n->setValue(255);
    std::vector<int> changes;
    QObject::connect(n, &qelNUMERIC::Change, [&changes](int& which) { changes.push_back(which); });
    QLabel* base = n->label(qelNUMERIC::LabelBase);
    QLabel* format = n->label(qelNUMERIC::LabelFormat);
    ASSERT_EQ(base->text(), QStringLiteral("Dec"));
    pressLabel(base, Qt::LeftButton);
    EXPECT_EQ(base->text(), QStringLiteral("Hex"));
    EXPECT_EQ(base->toolTip(), QStringLiteral("Display in HEXADECIMAL"));
    EXPECT_FALSE(format->isEnabled());
    EXPECT_EQ(n->NumericText(), QStringLiteral("FF"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], qelNUMERIC::NumberBase);

    pressLabel(base, Qt::LeftButton); // 16 -> 2
    EXPECT_EQ(base->text(), QStringLiteral("Bin"));
    EXPECT_EQ(n->NumericText(), QStringLiteral("11111111"));
    pressLabel(base, Qt::RightButton); // 2 -> 16
    pressLabel(base, Qt::RightButton); // 16 -> 10
    EXPECT_EQ(base->text(), QStringLiteral("Dec"));
    EXPECT_TRUE(format->isEnabled());
    pressLabel(base, Qt::RightButton); // 10 -> 8
    EXPECT_EQ(base->text(), QStringLiteral("Oct"));
    EXPECT_EQ(n->NumericText(), QStringLiteral("377"));
    EXPECT_EQ(changes.size(), 5u);

    // A base outside the list leaves the label as it is and does not move.
    n->setActiveBase(7);
    EXPECT_EQ(base->text(), QStringLiteral("Oct"));
    pressLabel(base, Qt::LeftButton);
    EXPECT_EQ(n->ActiveBase(), 7);
}

TEST_F(NumericDisplay, OtherLabelsAndTheirEvents)
{
    qelNUMERIC* n = make();
    form->show();
    std::vector<int> raised;
    QObject::connect(n, &qelNUMERIC::Change, [&raised](int& which) { raised.push_back(which); });
    pressLabel(n->label(qelNUMERIC::LabelFormat), Qt::RightButton); // 0 -> 3
    EXPECT_EQ(n->label(qelNUMERIC::LabelFormat)->text(), QStringLiteral("Eng"));
    pressLabel(n->label(qelNUMERIC::LabelAngle), Qt::RightButton); // 0 -> 2
    EXPECT_EQ(n->label(qelNUMERIC::LabelAngle)->text(), QStringLiteral("Grad"));
    EXPECT_EQ(n->label(qelNUMERIC::LabelAngle)->toolTip(), QStringLiteral("Angles in GRADIANS"));
    pressLabel(n->label(qelNUMERIC::LabelFunction), Qt::LeftButton);
    EXPECT_EQ(n->ActiveFunction(), qelNUMERIC::Inverse);
    EXPECT_EQ(n->label(qelNUMERIC::LabelFunction)->text(), QStringLiteral("Inv"));
    pressLabel(n->label(qelNUMERIC::LabelTrigonometry), Qt::LeftButton);
    EXPECT_EQ(n->label(qelNUMERIC::LabelTrigonometry)->text(), QStringLiteral("Hyp"));
    EXPECT_EQ(raised, (std::vector<int>{2, 1, 3, 4}));
    // Set again to the same value still reports.
    n->setActiveAngle(n->ActiveAngle());
    EXPECT_EQ(raised.size(), 5u);
}

TEST_F(NumericDisplay, FixDecimalsOutOfRangeIsRefused)
{
    qelNUMERIC* n = make();
    n->setActiveFormat(qelNUMERIC::Fixed);
    EXPECT_EQ(n->label(qelNUMERIC::LabelFormat)->text(), QStringLiteral("Fix8"));
    for (int bad : {15, 0, -1, 255}) {
        messages.clear();
        n->setFixDecimals(bad);
        EXPECT_EQ(n->FixDecimals(), 8);
        EXPECT_EQ(messages, QStringList{QStringLiteral("Facetkit|Fixed Decimals must be between 1 and 14")});
    }
    n->setFixDecimals(3);
    EXPECT_EQ(n->label(qelNUMERIC::LabelFormat)->text(), QStringLiteral("Fix8")); // until the format is set
    n->setActiveFormat(qelNUMERIC::Scientific);
    EXPECT_EQ(n->label(qelNUMERIC::LabelFormat)->text(), QStringLiteral("Sci3"));
    EXPECT_EQ(n->label(qelNUMERIC::LabelFormat)->toolTip(), QStringLiteral("SCIENTIFIC (3) Display"));
}

TEST_F(NumericDisplay, LongNumbersShrinkToEightPoints)
{
    qelNUMERIC* n = make(QSize(200, 60));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(20);
    n->setFont(f);
    n->setValue(42);
    EXPECT_EQ(n->drawnPointSize(), 20);
    n->setValue(123456789012345.0);
    EXPECT_LT(n->drawnPointSize(), 20);
    EXPECT_GT(n->drawnPointSize(), 8);
    n->resize(60, 60);
    n->setNumericText(QStringLiteral("1234567890123456789012345"));
    EXPECT_EQ(n->drawnPointSize(), 8);
    EXPECT_EQ(n->Font().pointSize(), 20); // the control's own font is left as set
}

TEST_F(NumericDisplay, BagKeepsOrderAndReadDefaults)
{
    qelNUMERIC* n = make();
    host::PropertyBag empty;
    n->writeProperties(empty);
    // A new control differs from the read defaults in its two text colours
    // (and holds the automatic bevel height in use).
    EXPECT_EQ(empty.names(), (QStringList{QStringLiteral("BevelHeight"), QStringLiteral("StatusColour"),
                                          QStringLiteral("NumericColour")}));

    n->setActiveBase(16);
    n->setValue(255);
    n->setStatusPosition(0);
    n->setFixDecimals(4);
    host::PropertyBag bag;
    n->writeProperties(bag);
    EXPECT_EQ(bag.names(),
              (QStringList{QStringLiteral("ActiveBase"), QStringLiteral("BevelHeight"), QStringLiteral("NumericText"),
                           QStringLiteral("FixDecimals"), QStringLiteral("StatusPosition"), QStringLiteral("Value"),
                           QStringLiteral("StatusColour"), QStringLiteral("NumericColour")}));
    EXPECT_TRUE(std::holds_alternative<std::uint8_t>(*bag.find(QStringLiteral("FixDecimals"))));
    EXPECT_TRUE(std::holds_alternative<std::uint8_t>(*bag.find(QStringLiteral("StatusPosition"))));

    qelNUMERIC* other = make();
    std::vector<int> changes;
    QObject::connect(other, &qelNUMERIC::Change, [&changes](int& which) { changes.push_back(which); });
    other->readProperties(bag);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(other->label(qelNUMERIC::LabelBase)->text(), QStringLiteral("Hex"));
    EXPECT_FALSE(other->label(qelNUMERIC::LabelFormat)->isEnabled());
    EXPECT_EQ(other->ActiveBase(), 16);
    EXPECT_EQ(other->NumericText(), QStringLiteral("FF"));
    EXPECT_EQ(other->Value(), 255);
    EXPECT_EQ(other->StatusColour(), host::SysColour::Highlight);

    // Missing names take the read column; bad stored values are clamped.
    host::PropertyBag odd;
    odd.set(QStringLiteral("FixDecimals"), std::uint8_t(200));
    odd.set(QStringLiteral("BevelHeight"), std::int16_t(-5));
    odd.set(QStringLiteral("Value"), std::nan(""));
    qelNUMERIC* third = make();
    third->readProperties(odd);
    EXPECT_EQ(third->FixDecimals(), 14);
    EXPECT_GE(third->BevelHeight(), 0);
    EXPECT_EQ(third->Value(), 0);
    EXPECT_EQ(third->NumericColour(), host::SysColour::ButtonText);
    EXPECT_EQ(third->StatusColour(), host::SysColour::ButtonText);
    EXPECT_EQ(third->NumericText(), QStringLiteral("numDisplay"));
}

TEST_F(NumericDisplay, EveryPropertyRoundTripsThroughTheBag)
{
    using host::Colour;
    const QFont serif(QStringLiteral("Liberation Serif"), 16);
    const std::vector<BagCase> cases = {
        {"ActiveAngle", std::int32_t(2), std::int32_t(0)},
        {"ActiveBase", std::int32_t(16), std::int32_t(10)},
        {"ActiveFormat", std::int32_t(3), std::int32_t(0)},
        {"ActiveFunction", std::int32_t(-1), std::int32_t(0)},
        {"ActiveTrigonometry", std::int32_t(-1), std::int32_t(0)},
        {"Alignment", std::int32_t(2), std::int32_t(1)},
        {"Appearance", std::int32_t(3), std::int32_t(2)},
        {"BevelAutoAdjust", false, true},
        {"BevelHeight", std::int16_t(4), std::nullopt},                      // the automatic bevel is drawn anew
        {"NumericText", QStringLiteral("7F"), QStringLiteral("numDisplay")}, // not parsed: Value stays
        {"Enabled", false, true},
        {"FixDecimals", std::uint8_t(3), std::uint8_t(8)},
        {"FrameColour", Colour{0x0080C0E0}, Colour{host::SysColour::ButtonFace}},
        {"InteriorColour", Colour{0x00E0FFE0}, Colour{host::SysColour::Window}},
        {"DropShadow", false, true},
        {"StatusPosition", std::uint8_t(0), std::uint8_t(2)},
        {"Value", 2.5, 0.0},
        {"Font", serif, std::nullopt}, // the ambient font, below
        {"StatusColour", Colour{0x000000FF}, Colour{host::SysColour::ButtonText}},
        {"NumericColour", Colour{0x00008000}, Colour{host::SysColour::ButtonText}},
        {"ToolTipText", QStringLiteral("tip"), QStringLiteral("Numeric Display")},
    };
    expectRoundTrip(*make(), cases);
    qelNUMERIC* n = make();
    expectMissingDefaults(*n, cases);
    EXPECT_EQ(n->Font(), form->font());
    EXPECT_EQ(n->toolTip(), QStringLiteral("Numeric Display"));
}

TEST_F(NumericDisplay, WellIsSunkenWithShadowAndText)
{
    qelNUMERIC* n = make(QSize(160, 40));
    n->setAppearance(qelNUMERIC::eNumShape::Rectangular);
    n->setStatusPosition(qelNUMERIC::NoStatus);
    n->setValue(8);
    const QImage& img = n->image();
    const int B = n->BevelHeight();
    ASSERT_GT(B, 1);
    // Sunken frame: dark along the top, light along the bottom (strongest at the inner edge).
    EXPECT_LT(qGray(img.pixel(80, B - 1)), qGray(img.pixel(80, img.height() - B)));
    // The shadow strip inside the top edge is darker than the well's middle.
    const QRgb shadow = img.pixel(80, B), well = img.pixel(20, 2 * B + 2);
    EXPECT_LT(qGray(shadow), qGray(well));
    EXPECT_EQ(well, qRgb(255, 255, 255));
    // Without the shadow the strip is the well's colour.
    n->setDropShadow(false);
    EXPECT_EQ(n->image().pixel(80, B), qRgb(255, 255, 255));
    // Some dark ink of the digit in the middle.
    int ink = 0;
    for (int x = 60; x < 100; ++x)
        for (int y = B; y < img.height() - B; ++y)
            ink += qGray(n->image().pixel(x, y)) < 64;
    EXPECT_GT(ink, 5);
}
