/*
 * Tests the numeric display control and the free functions behind it: formatting a value in a base
 * and format, reading text back, laying out the status line and its labels, and shrinking the
 * number's font to its box. Widget tests build each control through the control registry on a
 * shown form, with message boxes diverted into a list so that refusals can be checked. Pure tests
 * call the numeric helpers directly with fixed boxes and fonts. The label tests compare a grab of
 * the widget, children included, with the control's own backing image, so that any pixel that
 * differs is ink from a status label.
 */
#include "BagCases.h"

#include "facetkit/NumericDrawing.h"
#include "facetkit/NumericFormat.h"
#include "facetkit/Register.h"
#include "facetkit/qelNUMERIC.h"

#include "host/ControlRegistry.h"
#include "host/MessageBoxService.h"
#include "host/PropertyBag.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace num = facetkit::numeric;

namespace {

class NumericDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first, because make looks the control up by its registered name.
        facetkit::registerClasses();
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmTest"));
        form->resize(400, 200);
        form->show(); // resize events reach shown widgets
        // Every message box is answered Ok at once and recorded as "title|text", so a refused
        // setting shows up in messages instead of blocking the test.
        host::setMessageInterceptor([this](const host::MessageRequest& r) {
            messages << r.title + QLatin1Char('|') + r.text;
            return QMessageBox::Ok;
        });
    }
    // Cleared because the interceptor's lambda captures this fixture, which is gone once the test
    // ends.
    void TearDown() override { host::setMessageInterceptor({}); }

    qelNUMERIC* make(QSize size = QSize(160, 40))
    {
        // Properties are initialised before showing, and the resize comes last, so the control's
        // own size rules act on the size asked for; the default is 160 x 40.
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

// Each status label showing its widest caption.
void widestCaptions(qelNUMERIC* n)
{
    // Decimals are set before the format because the format label only picks up a new decimal
    // count when the format is set.
    n->setFixDecimals(14);
    n->setActiveFormat(qelNUMERIC::Scientific); // "Sci14"
    n->setActiveAngle(qelNUMERIC::Gradians);
    n->setActiveFunction(qelNUMERIC::Inverse);
    n->setActiveTrigonometry(qelNUMERIC::Hyperbolic); // the descender of "Hyp"
}

// The box of the pixels in `box` where `shot` differs from `under`, and their count.
std::pair<QRect, int> inkIn(const QImage& shot, const QImage& under, QRect box)
{
    QRect ink;
    int count = 0;
    // The box is cut to the image first, so no pixel outside it is read.
    box &= shot.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (shot.pixel(x, y) != under.pixel(x, y)) {
                // The ink box grows as the union of one-pixel rectangles: differences at (3, 4)
                // and (6, 5) give QRect(3, 4, 4, 2) and a count of 2; no difference leaves it
                // empty.
                ink |= QRect(x, y, 1, 1);
                ++count;
            }
    return {ink, count};
}

// The ink of `label`'s caption drawn by a label with room to spare: as wide
// and tall (plus 40 and 20, so that the caption falls on the same fractions
// of a pixel) on white.
std::pair<QRect, int> wholeInk(const QLabel* label)
{
    QLabel alone(label->text());
    alone.setFont(label->font());
    alone.setPalette(label->palette());
    alone.setAlignment(label->alignment());
    // The enabled state is copied too, since a disabled label draws its caption in a different
    // colour.
    alone.setEnabled(label->isEnabled());
    alone.resize(label->size() + QSize(40, 20));
    QImage white(alone.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage drawn = white;
    // Rendering without DrawWindowBackground leaves the label's background unpainted, so only
    // glyph pixels differ from the white copy.
    alone.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    return inkIn(drawn, white, drawn.rect());
}

void pressLabel(QLabel* label, Qt::MouseButton button)
{
    // A whole click at the label's centre; the button chosen decides which way the label's value
    // cycles.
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
        // The backing image follows the widget to the same clamped size.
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
    // An unknown base or format returns no value at all, unlike an out-of-range number, which
    // returns a text.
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
    // Values at the very top of the double range, an ordinary value and the smallest subnormal;
    // for the subnormal the tolerance fabs(v) * 1e-14 underflows to 0, so it must read back
    // exactly.
    for (double v : {max, -max, std::nextafter(max, 0.0), 1.7976931348623e308, 9.99999999999999999e307, 123.25,
                     std::numeric_limits<double>::denorm_min()}) {
        const auto shown = num::formatNumber(v, 10, int(num::DecimalFormat::Float), 2);
        ASSERT_TRUE(shown.has_value());
        const auto back = num::parseNumericText(*shown, 10);
        ASSERT_TRUE(back.has_value()) << shown->toStdString() << " reads as an overflow";
        EXPECT_LE(std::fabs(*back - v), std::fabs(v) * 1e-14) << shown->toStdString();
    }
    // At the maximum, seventeen significant digits are needed for the text to read back as the
    // very same double.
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
    // The same font is drawn from 30 points up to a million; a larger start only widens the
    // search, so each must settle on the size chosen from 30.
    for (int points : {30, 3000, 30000, 1000000}) {
        f.setPointSize(points);
        image.fill(Qt::white);
        // The last argument, 8, is the floor the reference loop below also stops at.
        const int drawn = num::drawNumber(image, box, QStringLiteral("1234"), f, Qt::black, 2, 8);
        if (points == 30)
            chosenFor30 = drawn;
        else
            EXPECT_EQ(drawn, chosenFor30) << points;
    }
    // Point by point, as the display used to: the same size.
    int linear = 30;
    // The reference shrink: from 30 points down, stop at the first size whose digit height fits
    // the box and whose advance fits its width, or at 8.
    for (;; --linear) {
        f.setPointSize(linear);
        const QFontMetricsF fm(f, &image);
        // The em in pixels: 20 points at 96 dpi is 20 * 96 / 72, about 26.7; height beyond the em
        // is taken off the ascent, so only the digits' part counts.
        const double em = linear * image.logicalDpiY() / 72.0;
        const double digits = fm.ascent() - std::max(0.0, fm.height() - em);
        // The box spans x 3 to 152, so the text fits when its advance is at most 150.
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
    // The text is read in the active base, so "FF" in base 16 gives 255, while the text itself is
    // kept verbatim.
    EXPECT_EQ(n->Value(), 255);
    EXPECT_EQ(n->NumericText(), QStringLiteral("FF"));
    n->setNumericText(QStringLiteral("ZZZ garbage"));
    // Text with no leading digit reads as 0 and that value is taken.
    EXPECT_EQ(n->Value(), 0);
    n->setValue(7);
    // Fifteen hex digits overflow 32 bits, so parsing gives nothing and the previous value 7 stays
    // while the text is still shown.
    n->setNumericText(QStringLiteral("123456789ABCDEF")); // overflow: value kept
    EXPECT_EQ(n->Value(), 7);
    EXPECT_EQ(n->NumericText(), QStringLiteral("123456789ABCDEF"));
    n->setActiveBase(10);
    n->setNumericText(QString(100 * 1024, QLatin1Char('8'))); // drawn, never parsed to a number
    EXPECT_EQ(n->Value(), 7);
    // No size fits that many digits, so the drawing stops at the control's smallest point size.
    EXPECT_EQ(n->drawnPointSize(), qelNUMERIC::MinTextPoints);
}

TEST_F(NumericDisplay, BaseLabelCyclesWithEvents)
{
    qelNUMERIC* n = make();
    form->show();
    n->setValue(255);
    std::vector<int> changes;
    // Change hands its argument by reference; each click that moves a label raises it once, with
    // the code of the property that changed.
    QObject::connect(n, &qelNUMERIC::Change, [&changes](int& which) { changes.push_back(which); });
    QLabel* base = n->label(qelNUMERIC::LabelBase);
    QLabel* format = n->label(qelNUMERIC::LabelFormat);
    ASSERT_EQ(base->text(), QStringLiteral("Dec"));
    pressLabel(base, Qt::LeftButton);
    // Left moves 10 to 16 and then to 2; right goes back, 2 to 16 to 10 to 8.
    EXPECT_EQ(base->text(), QStringLiteral("Hex"));
    EXPECT_EQ(base->toolTip(), QStringLiteral("Display in HEXADECIMAL"));
    // The format label is greyed in hexadecimal and binary and enabled again in decimal.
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
    // Five clicks, five Change events, each with the NumberBase code.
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
    // Right-clicking the first format goes to the last one, Eng.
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
    // The codes follow the properties, not the click order: format raised 2, angle 1, function 3,
    // trigonometry 4.
    EXPECT_EQ(raised, (std::vector<int>{2, 1, 3, 4}));
    // Set again to the same value still reports.
    n->setActiveAngle(n->ActiveAngle());
    // Setting the angle it already has still raises Change.
    EXPECT_EQ(raised.size(), 5u);
}

TEST_F(NumericDisplay, FixDecimalsOutOfRangeIsRefused)
{
    qelNUMERIC* n = make();
    n->setActiveFormat(qelNUMERIC::Fixed);
    EXPECT_EQ(n->label(qelNUMERIC::LabelFormat)->text(), QStringLiteral("Fix8"));
    // Values outside 1 to 14 leave FixDecimals at 8 and raise exactly one message each; 255 is the
    // top of the stored byte.
    for (int bad : {15, 0, -1, 255}) {
        messages.clear();
        n->setFixDecimals(bad);
        EXPECT_EQ(n->FixDecimals(), 8);
        EXPECT_EQ(messages, QStringList{QStringLiteral("Facetkit|Fixed Decimals must be between 1 and 14")});
    }
    n->setFixDecimals(3);
    // The new count is kept but the label shows it only once a format is set again.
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
    // A short number is drawn at the font's own 20 points.
    EXPECT_EQ(n->drawnPointSize(), 20);
    n->setValue(123456789012345.0);
    // Fifteen digits no longer fit 200 pixels at 20 points, but still fit above the 8-point floor.
    EXPECT_LT(n->drawnPointSize(), 20);
    EXPECT_GT(n->drawnPointSize(), 8);
    n->resize(60, 60);
    n->setNumericText(QStringLiteral("1234567890123456789012345"));
    // At 60 pixels wide, twenty-five digits hit the floor.
    EXPECT_EQ(n->drawnPointSize(), 8);
    // The shrunk size is used for drawing only; the Font property keeps its 20 points.
    EXPECT_EQ(n->Font().pointSize(), 20); // the control's own font is left as set
}

TEST_F(NumericDisplay, BagKeepsOrderAndReadDefaults)
{
    qelNUMERIC* n = make();
    host::PropertyBag empty;
    // Only values that differ from the read defaults are written; a fresh control writes its bevel
    // height and two colours.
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
    // The names come out in a fixed property order, not the order they were set in; NumericText is
    // written because base 16 and 255 made it "FF".
    n->writeProperties(bag);
    EXPECT_EQ(bag.names(),
              (QStringList{QStringLiteral("ActiveBase"), QStringLiteral("BevelHeight"), QStringLiteral("NumericText"),
                           QStringLiteral("FixDecimals"), QStringLiteral("StatusPosition"), QStringLiteral("Value"),
                           QStringLiteral("StatusColour"), QStringLiteral("NumericColour")}));
    // These two properties are stored as single bytes.
    EXPECT_TRUE(std::holds_alternative<std::uint8_t>(*bag.find(QStringLiteral("FixDecimals"))));
    EXPECT_TRUE(std::holds_alternative<std::uint8_t>(*bag.find(QStringLiteral("StatusPosition"))));

    qelNUMERIC* other = make();
    std::vector<int> changes;
    QObject::connect(other, &qelNUMERIC::Change, [&changes](int& which) { changes.push_back(which); });
    other->readProperties(bag);
    // Reading a bag sets properties without raising Change.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(other->label(qelNUMERIC::LabelBase)->text(), QStringLiteral("Hex"));
    // Reading base 16 greys the format label, as a click to Hex does.
    EXPECT_FALSE(other->label(qelNUMERIC::LabelFormat)->isEnabled());
    EXPECT_EQ(other->ActiveBase(), 16);
    EXPECT_EQ(other->NumericText(), QStringLiteral("FF"));
    EXPECT_EQ(other->Value(), 255);
    EXPECT_EQ(other->StatusColour(), host::SysColour::Highlight);

    // Missing names take the read column; bad stored values are clamped.
    host::PropertyBag odd;
    // FixDecimals 200 is clamped to 14, a negative bevel to zero or more, and a NaN value becomes
    // 0.
    odd.set(QStringLiteral("FixDecimals"), std::uint8_t(200));
    odd.set(QStringLiteral("BevelHeight"), std::int16_t(-5));
    odd.set(QStringLiteral("Value"), std::nan(""));
    qelNUMERIC* third = make();
    third->readProperties(odd);
    EXPECT_EQ(third->FixDecimals(), 14);
    EXPECT_GE(third->BevelHeight(), 0);
    EXPECT_EQ(third->Value(), 0);
    // Colours missing from the bag take the read default, ButtonText, not the colours a fresh
    // control starts with.
    EXPECT_EQ(third->NumericColour(), host::SysColour::ButtonText);
    EXPECT_EQ(third->StatusColour(), host::SysColour::ButtonText);
    // Missing NumericText falls back to the control's object name.
    EXPECT_EQ(third->NumericText(), QStringLiteral("numDisplay"));
}

TEST_F(NumericDisplay, EveryPropertyRoundTripsThroughTheBag)
{
    using host::Colour;
    const QFont serif(QStringLiteral("Liberation Serif"), 16);
    // Each case gives a property name, a value to store and the value expected when the name is
    // missing; nullopt marks a property with no fixed fallback here.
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
    // The missing font falls back to the form's font.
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
    // The rows below use the bevel height as the frame's thickness.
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
    // With the shadow off, the first inner row is the well's own white.
    EXPECT_EQ(n->image().pixel(80, B), qRgb(255, 255, 255));
    // Some dark ink of the digit in the middle.
    int ink = 0;
    // Counts near-black pixels in the middle 40 columns inside the frame, where the single digit 8
    // is drawn.
    for (int x = 60; x < 100; ++x)
        for (int y = B; y < img.height() - B; ++y)
            ink += qGray(n->image().pixel(x, y)) < 64;
    EXPECT_GT(ink, 5);
}

TEST(NumericDrawing, StatusLineBoxes)
{
    // Above: from the first row inside the frame, the number below it.
    // Beneath: a row of the well spare below it, the number above it.
    const struct {
        // Position 0 puts the status line above, 1 leaves it out and 2 puts it beneath.
        int position, statusHeight;
        int statusY;
        QRect text;
    } cases[] = {
        {0, 13, 6, QRect(QPoint(7, 19), QPoint(152, 32))}, {2, 13, 20, QRect(QPoint(7, 6), QPoint(152, 19))},
        {1, 13, 0, QRect(QPoint(7, 6), QPoint(152, 32))},  {0, 15, 6, QRect(QPoint(7, 21), QPoint(152, 32))},
        {2, 15, 18, QRect(QPoint(7, 6), QPoint(152, 17))},
    };
    for (const auto& c : cases) {
        // A 160 x 40 control with a bevel of 6: inside the frame, columns run from 7 to 152 and
        // rows from 6 to 32.
        const num::TextLayout layout = num::layoutText(160, 40, 6, c.position, c.statusHeight);
        // Above, the line starts at row 6 and the number at 6 + 13 = 19; beneath, 40 - 6 - 1 - 13
        // = 20 (18 for a 15-row line), and the number ends on the row before it; without a line
        // the number gets every row.
        EXPECT_EQ(layout.statusY, c.statusY) << c.position << " " << c.statusHeight;
        EXPECT_EQ(layout.text, c.text) << c.position << " " << c.statusHeight;
    }
}

TEST(NumericDrawing, StatusLabelsKeepTheirSlotsWhereTheyFit)
{
    const QRegion well(10, 5, 300, 40);
    // From the start x of 50, the slots lie 0, 30, 66, 100 and 130 pixels on, 20, 26, 24, 20 and
    // 20 wide, all on row 30, 13 tall.
    std::array<int, num::StatusLabels> widths{18, 24, 19, 16, 18};
    const std::array<QRect, num::StatusLabels> slotBoxes{QRect(50, 30, 20, 13), QRect(80, 30, 26, 13),
                                                         QRect(116, 30, 24, 13), QRect(150, 30, 20, 13),
                                                         QRect(180, 30, 20, 13)};
    // Captions no wider than their slot get the whole slot.
    EXPECT_EQ(num::placeStatusLabels(well, 30, 13, 50, widths), slotBoxes);
    // A caption wider than its slot widens the label about the slot's middle.
    widths[1] = 30;
    const auto wider = num::placeStatusLabels(well, 30, 13, 50, widths);
    // The slot at 80, 26 wide, centres on 93; a 30-wide caption takes 80 - (30 - 26) / 2 = 78 as
    // its left edge, and its neighbour keeps its slot.
    EXPECT_EQ(wider[1], QRect(78, 30, 30, 13));
    EXPECT_EQ(wider[2], slotBoxes[2]);
}

TEST(NumericDrawing, SqueezedStatusLabelsShareTheWell)
{
    // The row's slots stick out of narrower wells: the labels are centred in
    // the well, in order, apart, clear of its edges; those that find no room
    // at all go from the last one back.
    const std::array<int, num::StatusLabels> widths{18, 26, 23, 16, 19};
    const struct {
        int wellWidth, shown;
    } cases[] = {{150, 5}, {120, 5}, {112, 5}, {80, 3}, {30, 1}, {12, 0}};
    for (const auto& c : cases) {
        const QRegion well(20, 0, c.wellWidth, 60);
        const auto boxes = num::placeStatusLabels(well, 40, 13, 0, widths);
        int shown = 0, previousRight = 20;
        for (int i = 0; i < num::StatusLabels; ++i) {
            // An empty box is a label given no room.
            if (boxes[i].isEmpty())
                continue;
            // Shown labels come first with none missing, so the count doubles as the next index.
            EXPECT_EQ(shown, i) << "a label goes only after those behind it, well " << c.wellWidth;
            ++shown;
            EXPECT_GE(boxes[i].width(), widths[i]) << c.wellWidth;
            EXPECT_EQ(boxes[i].top(), 40);
            // The first label starts at least a pixel inside the well's left edge at 20, and each
            // later one at least a pixel clear of the one before.
            EXPECT_GE(boxes[i].left(), previousRight + (i ? 2 : 1)) << i << " in " << c.wellWidth;
            previousRight = boxes[i].right() + 1;
        }
        EXPECT_EQ(shown, c.shown) << c.wellWidth;
        // The last label ends at least a pixel inside the well's right edge.
        EXPECT_LE(previousRight, 20 + c.wellWidth - 1) << c.wellWidth;
    }
    // Rows of the line outside the well leave no room anywhere.
    const auto outside = num::placeStatusLabels(QRegion(0, 0, 300, 45), 40, 13, 0, widths);
    for (const QRect& box : outside)
        EXPECT_TRUE(box.isEmpty());
}

TEST(NumericDrawing, TheStatusFaceKeepsTheClassicLine)
{
    // With the metric-compatible face the row was made for, every caption
    // fits its slot and the line keeps its 13 pixels; a wider face that
    // stands in gets a line tall enough for its letters.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        GTEST_SKIP() << "no Tahoma face installed (fonts-wine)";
    const QString captions = QStringLiteral("BinOctDecHexFloatFixSciEngDegRadGradStdInvRegHyp0123456789");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    const QFontMetrics fm(tahoma);
    // With Tahoma at 8.25 points the line height comes out at the fixed StatusHeight of 13.
    EXPECT_EQ(num::statusLineHeight(fm, captions), num::StatusHeight);
    const struct {
        const char* caption;
        int slot;
    } widest[] = {{"Hex", 20}, {"Fix14", 26}, {"Sci14", 26}, {"Float", 26}, {"Grad", 24}, {"Std", 20}, {"Hyp", 20}};
    // The widest caption of each label fits its slot width.
    for (const auto& c : widest)
        EXPECT_LE(num::captionWidth(fm, QString::fromLatin1(c.caption)), c.slot) << c.caption;

    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPointSizeF(8.25);
    const QFontMetrics wfm(wide);
    const QRect ink = wfm.tightBoundingRect(captions);
    const int h = num::statusLineHeight(wfm, captions);
    // For the wider face the line may grow, but never below 13 rows nor below the ink of all
    // captions.
    EXPECT_GE(h, num::StatusHeight);
    EXPECT_GE(h, ink.height());
}

TEST_F(NumericDisplay, StatusLabelsUseTheMetricCompatibleFace)
{
    qelNUMERIC* n = make();
    const QFontInfo face(n->label(qelNUMERIC::LabelBase)->font());
    // The face counts as present either through the packaged file or through an installed family;
    // otherwise Liberation Sans is expected.
    const bool packaged = QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    if (!packaged && !QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        EXPECT_EQ(face.family(), QStringLiteral("Liberation Sans")); // the stand-in
    else
        EXPECT_EQ(face.family(), QStringLiteral("Tahoma"));
    // 8.25 * 96 / 72 = 11 pixels.
    EXPECT_EQ(face.pixelSize(), 11); // 8.25 points on a 96-dpi screen
}

TEST_F(NumericDisplay, StatusLabelsLieWholeInsideTheWell)
{
    // Every frame shape, the line above and beneath, the smallest size and
    // larger ones, the first captions and the widest, in the labels' own
    // face and in wider ones that stand in where it is missing: the labels'
    // letters lie on the well, not on the frame's band, and none is cut (its
    // ink is the ink of its caption drawn with room to spare). A white well
    // without the shadow, so that the letters blend alike everywhere.
    using Shape = qelNUMERIC::eNumShape;
    // Three caption sets: the control's first captions, the widest ones, and hexadecimal with the
    // format label greyed.
    const std::pair<const char*, std::function<void(qelNUMERIC*)>> captionSets[] = {
        {"first", [](qelNUMERIC*) {}},
        {"widest", widestCaptions},
        {"hexadecimal", [](qelNUMERIC* n) { // the format label greyed
             n->setActiveBase(qelNUMERIC::Hexadecimal);
             n->setActiveFormat(qelNUMERIC::Engineering);
             n->setActiveAngle(qelNUMERIC::Radians);
         }}};
    const auto check = [this](Shape shape, int position, QSize size,
                              const std::function<void(qelNUMERIC*)>& setCaptions, const QString& face, int allFiveFrom,
                              const std::string& where) {
        qelNUMERIC* n = make(size);
        // An empty face keeps the labels' own font; any other replaces all five at the same 8.25
        // points.
        if (!face.isEmpty()) {
            QFont standIn(face);
            standIn.setPointSizeF(8.25);
            for (int i = 0; i < num::StatusLabels; ++i)
                n->label(qelNUMERIC::StatusLabel(i))->setFont(standIn);
        }
        n->setAppearance(shape);
        n->setStatusPosition(position);
        n->setDropShadow(false);
        // A status colour set explicitly, so that letter pixels stand out from the white well.
        n->setStatusColour(0x000000FF);
        setCaptions(n);
        // The grab includes the child labels while image() holds only the control's own drawing,
        // so pixels that differ are label ink; RGB32 makes both comparable pixel for pixel.
        const QImage shot = n->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& under = n->image();
        ASSERT_EQ(shot.size(), under.size()) << where;
        // The well is the window region less the frame's band.
        const QRegion well = n->mask().subtracted(n->frameRing());

        int astray = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                astray += shot.pixel(x, y) != under.pixel(x, y) && !well.contains(QPoint(x, y));
        EXPECT_EQ(astray, 0) << "label pixels off the well, " << where;

        int shown = 0;
        for (int i = 0; i < num::StatusLabels; ++i) {
            const QLabel* l = n->label(qelNUMERIC::StatusLabel(i));
            if (l->isHidden())
                continue;
            ++shown;
            // A visible label's whole rectangle must lie in the well.
            EXPECT_EQ(well.intersected(l->geometry()), QRegion(l->geometry())) << i << ", " << where;
            const auto [ink, count] = inkIn(shot, under, l->geometry());
            const auto [whole, wholeCount] = wholeInk(l);
            // Matching both the ink box and the pixel count with a label drawn with room to spare
            // shows no letter is cut.
            EXPECT_EQ(ink.size(), whole.size()) << l->text().toStdString() << ", " << where;
            EXPECT_EQ(count, wholeCount) << l->text().toStdString() << ", " << where;
        }
        // At widths from allFiveFrom all five labels show; narrower controls still show at least
        // one.
        EXPECT_GE(shown, size.width() >= allFiveFrom ? num::StatusLabels : 1) << where;
    };
    // The faces, and the width from which all five labels show in every shape.
    const std::pair<const char*, int> faces[] = {{"", 160}, {"Liberation Sans", 160}, {"DejaVu Sans", 170}};
    // Three faces, three shapes, two positions, five sizes and three caption sets: 270 controls,
    // each on the same form until the fixture ends.
    for (const auto& [face, allFiveFrom] : faces)
        for (const Shape shape : {Shape::Rectangular, Shape::RoundedRectangle, Shape::Capsule})
            for (const int position : {qelNUMERIC::Above, qelNUMERIC::Beneath})
                for (const QSize size : {QSize(60, 30), QSize(110, 30), QSize(160, 40), QSize(170, 48), QSize(320, 90)})
                    for (const auto& [captions, setCaptions] : captionSets)
                        check(shape, position, size, setCaptions, QString::fromLatin1(face), allFiveFrom,
                              std::to_string(int(shape)) + " status " + std::to_string(position) + " " +
                                  std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + captions +
                                  " " + face);
}
