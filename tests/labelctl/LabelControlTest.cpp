/*
 * Tests rkLABEL, a label that draws its caption into an image and reads inline tags for bold,
 * italic, underline, strikeout, colour and line breaks. Most checks count pixels in that image
 * with helpers that allow for grey-scale text smoothing through the textink functions. The fixture
 * places a fresh label, 300 by 60, in a shown 400 by 300 window and calls initProperties, so the
 * label starts with new-control defaults. The tests cover colours and the palette, wrapping,
 * Autosize, the 10-pixel minimum size, caption trimming, access by property name with
 * notifications, mouse events in twips, the property bag round trip and creation through the
 * registry. Tests that change the application palette restore it with applyFixedPalette before
 * checking.
 */
#include "labelctl/LabelPainter.h"
#include "labelctl/Register.h"
#include "labelctl/rkLABEL.h"

#include "host/ControlRegistry.h"
#include "host/SystemColours.h"
#include "TextInk.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using labelctl::rkLABEL;

namespace {

const QRgb ButtonFace = qRgb(192, 192, 192);
const QRgb Black = qRgb(0, 0, 0);
const QRgb PureRed = qRgb(255, 0, 0);

// Only pixels exactly equal to colour are counted; a null area means the whole image, and any
// other area is clipped to the image first.
int countPixels(const QImage& image, QRgb colour, QRect area = QRect())
{
    const QRect r = area.isNull() ? image.rect() : area & image.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) == colour);
    return n;
}

// Text is smoothed: pixels that are mostly `fore` (at least StrongInk of
// the way from `back`, and on the blend line, not some third colour) count.
using textink::BlendTolerance;
using textink::coverage;
using textink::offBlend;
using textink::StrongInk;

// Edge pixels mixed mostly with the back colour are left out, and so is any pixel off the
// fore-to-back blend line, so ink of another colour never counts as fore.
int countInk(const QImage& image, QRgb fore, QRgb back, QRect area = QRect())
{
    const QRect r = area.isNull() ? image.rect() : area & image.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += coverage(p, fore, back) >= StrongInk && offBlend(p, fore, back) <= BlendTolerance;
        }
    return n;
}

// A toY of -1 means down to the bottom; for example, fromY = lh and toY = -1 on a 60-pixel image
// gives rows lh to 59.
int countInkRows(const QImage& image, QRgb fore, QRgb back, int fromY, int toY = -1)
{
    return countInk(image, fore, back, QRect(0, fromY, image.width(), (toY < 0 ? image.height() : toY) - fromY));
}

// Total ink: the sum of the pixels' coverage.
double inkSum(const QImage& image, QRgb fore, QRgb back)
{
    // Coverage is clamped to the range 0 to 1 so that a pixel beyond fore or beyond back adds
    // neither more than one pixel nor negative ink.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += std::clamp(coverage(image.pixel(x, y), fore, back), 0.0, 1.0);
    return sum;
}

// This uses runFont with every style off, so it gives the height of a plain line as the label
// measures it.
int lineHeight(const QFont& font) { return QFontMetrics(labelctl::runFont(font, false, false, false, false)).height(); }

// A shown window holding one newly placed label.
class Label : public ::testing::Test {
protected:
    // initProperties runs before setGeometry; the resize from setGeometry is what first draws the
    // image.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmTest"));
        window->resize(400, 300);
        label = new rkLABEL(window.get());
        label->setObjectName(QStringLiteral("rkLABEL1"));
        label->initProperties();
        label->setGeometry(0, 0, 300, 60);
        window->show();
    }

    std::unique_ptr<QWidget> window;
    rkLABEL* label = nullptr;
};

} // namespace

TEST_F(Label, NewControlTakesTheNameAndTheAmbientFont)
{
    // A new control's caption is its object name.
    EXPECT_EQ(label->Caption(), QStringLiteral("rkLABEL1"));
    EXPECT_EQ(label->Font(), window->font());
    EXPECT_EQ(label->ForeColor(), host::SysColour::ButtonText);
    EXPECT_EQ(label->BackColor(), host::SysColour::ButtonFace);
    EXPECT_EQ(label->image().size(), label->size()); // the placing resize drew it
}

TEST_F(Label, ColourTagDrawsTheRunInItsColourOverTheBackColour)
{
    label->setCaption(QStringLiteral("<c=255>red</c> back"));
    const QImage& img = label->image();
    const QFontMetrics fm(labelctl::runFont(label->font(), false, false, false, false));
    const int lh = fm.height();
    // The width of "red" splits the first line: the blank that starts " back" leaves no overlap
    // between the red and black areas.
    const int redEnd = fm.horizontalAdvance(QStringLiteral("red")); // " back" starts with a blank
    const QRect redArea(0, 0, redEnd, lh);
    const QRect backArea(redEnd, 0, img.width() - redEnd, lh);
    EXPECT_GT(countInk(img, PureRed, ButtonFace, redArea), 0);
    EXPECT_EQ(countInk(img, Black, ButtonFace, redArea), 0);
    EXPECT_GT(countInk(img, Black, ButtonFace, backArea), 0); // " back" in the button-text colour
    EXPECT_EQ(countInk(img, PureRed, ButtonFace, backArea), 0);
    // Grey-scale smoothing: every text pixel is a blend of its run's colour
    // and the back colour, no colour fringes.
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_LE(offBlend(img.pixel(x, y), x < redEnd ? PureRed : Black, ButtonFace), BlendTolerance)
                << x << "," << y;
    // Outside the text the back colour is untouched.
    const int textEnd = fm.horizontalAdvance(QStringLiteral("red back")) + 1; // room for a glyph's overhang
    const QRect belowText(0, lh, img.width(), img.height() - lh);
    const QRect rightOfText(textEnd, 0, img.width() - textEnd, lh);
    // Every pixel below the first line and right of the text must be exactly ButtonFace, with no
    // smoothing spill.
    EXPECT_EQ(countPixels(img, ButtonFace, belowText), belowText.width() * belowText.height());
    EXPECT_EQ(countPixels(img, ButtonFace, rightOfText), rightOfText.width() * rightOfText.height());
}

TEST_F(Label, SystemForeColourFollowsThePalette)
{
    // Only ButtonText is changed; Refresh redraws with the new palette while ForeColor still holds
    // the system colour value.
    QPalette pal = host::fixedPalette();
    const QColor green(0, 128, 0);
    pal.setColor(QPalette::ButtonText, green);
    QApplication::setPalette(pal);
    label->setCaption(QStringLiteral("text"));
    label->Refresh();
    const int greenPixels = countInk(label->image(), green.rgb(), ButtonFace);
    const int blackPixels = countInk(label->image(), Black, ButtonFace);
    // The palette is restored before the checks, so a failing check can't leave the green palette
    // in place for later tests.
    host::applyFixedPalette();
    EXPECT_EQ(label->ForeColor(), host::SysColour::ButtonText);
    EXPECT_GT(greenPixels, 0);
    EXPECT_EQ(blackPixels, 0);
}

TEST_F(Label, BackColourFillsTheImage)
{
    // The caption is emptied so that every pixel must be the new back colour.
    label->setCaption(QString());
    label->setBackColor(host::oleRgb(0, 0, 255));
    EXPECT_EQ(countPixels(label->image(), qRgb(0, 0, 255)), label->width() * label->height());
}

TEST_F(Label, StylesChangeTheDrawnText)
{
    label->setCaption(QStringLiteral("mmmm"));
    const QImage plain = label->image();
    for (const char* tag : {"b", "i", "u", "s"}) {
        label->setCaption(QStringLiteral("<%1>mmmm").arg(QLatin1String(tag)));
        EXPECT_NE(label->image(), plain) << tag;
        // Italic only slants the same strokes, so only bold, underline and strikeout are required
        // to add ink.
        if (QByteArray(tag) != "i") { // bold, underline and strikeout add ink
            EXPECT_GT(inkSum(label->image(), Black, ButtonFace), inkSum(plain, Black, ButtonFace)) << tag;
        }
    }
}

// Small bold text must read as bold: with a third more ink than regular, not
// just wider letters with the same one-pixel stems.
TEST_F(Label, BoldIsVisiblyHeavierThanRegular)
{
    // 1.35 times the regular ink is a little more than the third more that bold text must show.
    static constexpr double BoldInkRatio = 1.35;
    for (const int points : {8, 9}) {
        label->setFont(QFont(QStringLiteral("Liberation Sans"), points));
        for (const char* text : {"Confirm Delete", "WARNING:"}) {
            label->setCaption(QString::fromLatin1(text));
            const double regular = inkSum(label->image(), Black, ButtonFace);
            label->setCaption(QStringLiteral("<b>%1</b>").arg(QLatin1String(text)));
            const double bold = inkSum(label->image(), Black, ButtonFace);
            EXPECT_GT(bold, BoldInkRatio * regular) << points << " pt " << text << ": " << bold << " vs " << regular;
        }
    }
}

TEST_F(Label, FontFlagsAreTheSameAfterARefresh)
{
    QFont f(QStringLiteral("Liberation Sans"), 10);
    label->setFont(f);
    // The style tags change the first run, not the label's Font property.
    label->setCaption(QStringLiteral("<b><i><u><s>x"));
    EXPECT_EQ(label->Font(), f);
    EXPECT_TRUE(label->runs().front().Bold);
}

TEST_F(Label, LinesAndWrapping)
{
    const int lh = lineHeight(label->font());
    const struct {
        const char* caption;
        bool wordWrap;
        bool secondLine;
    } cases[] = {
        {"A<cr>B", false, true},
        {"A<cr>", false, false},
        {"many words that go on well past the right edge of the control", false, false},
        {"many words that go on well past the right edge of the control", true, true},
    };
    for (const auto& c : cases) {
        label->setWordWrap(c.wordWrap);
        label->setCaption(QString::fromLatin1(c.caption));
        EXPECT_GT(countInkRows(label->image(), Black, ButtonFace, 0, lh), 0) << c.caption;
        EXPECT_EQ(countInkRows(label->image(), Black, ButtonFace, lh) > 0, c.secondLine) << c.caption;
    }
}

TEST_F(Label, AutosizeFitsTheLines)
{
    const int lh = lineHeight(label->font());
    const struct {
        const char* caption;
        int lines;
    } cases[] = {{"one", 1}, {"", 1}, {"a<cr>b<cr>c", 3}, {"a<cr><cr>c", 3}, {"a<cr>", 1}};
    label->setAutosize(true);
    for (const auto& c : cases) {
        label->setCaption(QString::fromLatin1(c.caption));
        EXPECT_EQ(label->height(), c.lines * lh) << c.caption;
        // Autosize changes only the height.
        EXPECT_EQ(label->width(), 300) << c.caption; // the width is left alone
        EXPECT_EQ(label->image().size(), label->size()) << c.caption;
    }
}

TEST_F(Label, AutosizeSettlesInOneResize)
{
    label->setCaption(QStringLiteral("a<cr>b<cr>c"));
    // The spy starts after the caption is set, so the one expected Resize comes from turning
    // Autosize on, and the later Refresh calls must not resize again.
    QSignalSpy resizes(label, &rkLABEL::Resize);
    label->setAutosize(true);
    EXPECT_EQ(resizes.count(), 1);
    resizes.clear();
    label->Refresh();
    label->Refresh();
    EXPECT_EQ(resizes.count(), 0);
}

TEST_F(Label, AutosizeUnderTheMinimumIsStable)
{
    QFont tiny = label->font();
    // With a 5-pixel font the line is under 10 pixels high, so Autosize asks for less than the
    // 10-pixel minimum; the height settles at 10 without further Resize signals.
    tiny.setPixelSize(5);
    label->setFont(tiny);
    ASSERT_LT(lineHeight(tiny), 10);
    label->setCaption(QStringLiteral("x"));
    QSignalSpy resizes(label, &rkLABEL::Resize);
    label->setAutosize(true);
    EXPECT_EQ(label->height(), 10); // 150 twips
    EXPECT_EQ(resizes.count(), 1);
    resizes.clear();
    label->Refresh();
    label->resize(label->width(), 10);
    EXPECT_EQ(resizes.count(), 0);
    EXPECT_EQ(label->height(), 10);
}

TEST_F(Label, NeverSmallerThan150Twips)
{
    QList<QSize> seen;
    QObject::connect(label, &rkLABEL::Resize, [&] { seen.append(label->size()); });
    // Resize is raised with the requested 7 by 7 before the minimum applies, and then both the
    // size and the image become 10 by 10.
    label->resize(7, 7); // about 100 by 100 twips
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), QSize(7, 7)); // raised before the minimum applies
    EXPECT_EQ(label->size(), QSize(10, 10));
    EXPECT_EQ(label->image().size(), QSize(10, 10));
}

TEST_F(Label, OnlyTheSetterTrimsTheCaption)
{
    // The setter drops only the blanks: "\tx\n " loses its trailing space but keeps the tab and
    // the newline.
    label->setCaption(QStringLiteral("  x  "));
    EXPECT_EQ(label->Caption(), QStringLiteral("x"));
    label->setCaption(QStringLiteral("\tx\n "));
    EXPECT_EQ(label->Caption(), QStringLiteral("\tx\n"));
    host::PropertyBag bag;
    bag.set(QStringLiteral("Caption"), QStringLiteral("  x  "));
    // readProperties keeps the caption exactly as stored, blanks included.
    label->readProperties(bag);
    EXPECT_EQ(label->Caption(), QStringLiteral("  x  "));
}

TEST_F(Label, EveryPropertyIsReachableByNameAndNotifies)
{
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::white);
    // Each property is set through setProperty by name, must read back equal, and must emit
    // propertyChanged exactly once with its own name.
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"BackColor", QVariant::fromValue(0x00FFFFFFu)},
        {"ForeColor", QVariant::fromValue(0x000000FFu)},
        {"Caption", QStringLiteral("Hello")},
        {"Autosize", true},
        {"WordWrap", true},
        {"Font", QFont(QStringLiteral("Liberation Serif"), 12)},
        {"MouseIcon", icon},
        {"MousePointer", QVariant::fromValue(host::MousePointers::Custom)},
    };
    for (const auto& c : cases) {
        QSignalSpy changed(label, &host::HostedControl::propertyChanged);
        ASSERT_TRUE(label->setProperty(c.name, c.value)) << c.name;
        EXPECT_EQ(label->property(c.name), c.value) << c.name;
        ASSERT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(changed.front().front().toString(), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor); // 99 shows the MouseIcon
    // The hwnd property holds the window's native id as an int.
    EXPECT_TRUE(label->property("hwnd").isValid());
    EXPECT_EQ(label->property("hwnd").toInt(), static_cast<int>(window->effectiveWinId()));
}

TEST_F(Label, MouseEventsInTwips)
{
    QStringList order;
    short button = 0, shift = 0;
    float x = 0, y = 0;
    // The values come by reference; in this test a left press gives button 1, Shift gives shift 1,
    // and the position is in twips.
    QObject::connect(label, &rkLABEL::MouseDown, [&](short& b, short& s, float& px, float& py) {
        order << QStringLiteral("MouseDown");
        button = b, shift = s, x = px, y = py;
    });
    QObject::connect(label, &rkLABEL::MouseUp,
                     [&](short&, short&, float&, float&) { order << QStringLiteral("MouseUp"); });
    QObject::connect(label, &rkLABEL::Click, [&] { order << QStringLiteral("Click"); });
    QObject::connect(label, &rkLABEL::DblClick, [&] { order << QStringLiteral("DblClick"); });

    QTest::mouseClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 4));
    EXPECT_EQ(order, QStringList({"MouseDown", "MouseUp", "Click"}));
    EXPECT_EQ(button, 1);
    EXPECT_EQ(shift, 1);
    // 3 and 4 pixels become 45 and 60 twips, 15 twips a pixel in this test.
    EXPECT_FLOAT_EQ(x, 45.f);
    EXPECT_FLOAT_EQ(y, 60.f);

    // A double click as the window system delivers it: the second press
    // arrives as a double-click event.
    order.clear();
    // After a full click, the double-click event raises DblClick with no second MouseDown or
    // Click, and the final release gives one MouseUp.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(order, QStringList({"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"}));
}

TEST_F(Label, LongCaptionDrawsWithoutFailing)
{
    // The x's and the first "a" form one plain run, then each "b" is a bold run and each later "a"
    // a plain run: 1 + 1 + 2 × 19999 = 40000 runs.
    QString caption = QString(40000, u'x');
    for (int n = 0; n < 20000; ++n)
        caption += QStringLiteral("a<b>b</b>");
    label->setCaption(caption);
    EXPECT_EQ(label->runs().size(), 40000u);
    EXPECT_GT(countInk(label->image(), Black, ButtonFace), 0);
}

// --- property bag -------------------------------------------------------

TEST_F(Label, NewControlStoresOnlyItsForeColour)
{
    host::PropertyBag bag;
    label->writeProperties(bag);
    // The new control's ForeColor is ButtonText, which differs from the missing-entry default, so
    // it is the only value written.
    EXPECT_EQ(bag.names(), QStringList({"ForeColor"})); // differs from the 0x80000008 of a missing entry
    EXPECT_EQ(bag.read<host::Colour>(QStringLiteral("ForeColor"), {}).value, host::SysColour::ButtonText);
}

TEST_F(Label, MissingEntriesTakeTheStoredDefaults)
{
    // Reading an empty bag gives the missing-entry defaults, which differ from initProperties:
    // ForeColor becomes WindowText rather than ButtonText.
    auto loaded = std::make_unique<rkLABEL>(window.get());
    loaded->setObjectName(QStringLiteral("lblLoaded"));
    loaded->readProperties(host::PropertyBag());
    EXPECT_EQ(loaded->ForeColor(), host::SysColour::WindowText);
    EXPECT_EQ(loaded->BackColor(), host::SysColour::ButtonFace);
    EXPECT_EQ(loaded->Caption(), QStringLiteral("lblLoaded"));
    EXPECT_EQ(loaded->Font(), window->font());
    EXPECT_FALSE(loaded->Autosize());
    EXPECT_FALSE(loaded->WordWrap());
    EXPECT_TRUE(loaded->MouseIcon().isNull());
    EXPECT_EQ(loaded->MousePointer(), 0);
    // Only the placing resize draws.
    EXPECT_TRUE(loaded->image().isNull()); // loading does not draw
    loaded->setGeometry(0, 100, 120, 40);
    loaded->show();
    EXPECT_EQ(loaded->image().size(), QSize(120, 40)); // the placing resize does
}

TEST_F(Label, BagRoundTripKeepsOrderAndValues)
{
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::red);
    label->setForeColor(host::oleRgb(255, 0, 0));
    label->setBackColor(host::oleRgb(255, 255, 255));
    label->setFont(QFont(QStringLiteral("Liberation Serif"), 12, QFont::Bold));
    label->setCaption(QStringLiteral("<b>Hi</b>"));
    label->setAutosize(true);
    label->setWordWrap(true);
    label->setMouseIcon(icon);
    label->setMousePointer(2);
    host::PropertyBag bag;
    label->writeProperties(bag);
    // Every property differs from its default here, so all eight are written, in the table's
    // order.
    EXPECT_EQ(bag.names(), QStringList({"ForeColor", "BackColor", "Font", "Caption", "Autosize", "WordWrap",
                                        "MouseIcon", "MousePointer"}));

    const auto json = host::PropertyBag::fromJson(bag.toJson());
    ASSERT_TRUE(json.has_value());
    rkLABEL copy(window.get());
    copy.setObjectName(QStringLiteral("rkLABEL2"));
    copy.readProperties(*json);
    EXPECT_EQ(copy.ForeColor(), label->ForeColor());
    EXPECT_EQ(copy.BackColor(), label->BackColor());
    EXPECT_EQ(copy.Font(), label->Font());
    EXPECT_EQ(copy.Caption(), label->Caption());
    EXPECT_EQ(copy.MousePointer(), 2);
    host::PropertyBag again;
    copy.writeProperties(again);
    // Writing the loaded copy must give a bag equal to the first one, order included.
    EXPECT_EQ(again, bag);
}

TEST(LabelRegistry, CreatedByClassId)
{
    // Registering twice must still leave the class id creatable.
    labelctl::registerClasses();
    labelctl::registerClasses();
    std::unique_ptr<QWidget> w(host::ControlRegistry::create(QStringLiteral("rkLABELCTL.rkLABEL")));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(qobject_cast<rkLABEL*>(w.get()), nullptr);
}

TEST_F(Label, ReSettingAPropertyRemakesThePictureWithoutTellingTheHost)
{
    label->setCaption(QStringLiteral("text"));
    QSignalSpy changed(label, &host::HostedControl::propertyChanged);
    QPalette pal = host::fixedPalette();
    const QColor green(0, 128, 0);
    pal.setColor(QPalette::ButtonText, green);
    QApplication::setPalette(pal);
    // Setting the same caption again still redraws, so the text picks up the new ButtonText
    // colour.
    label->setCaption(QStringLiteral("text")); // the same caption: drawn in the new button text
    const int greenPixels = countInk(label->image(), green.rgb(), ButtonFace);
    host::applyFixedPalette();
    // Setting the same ForeColor redraws with the restored palette, so the green disappears, and
    // because no value changed the host gets no propertyChanged.
    label->setForeColor(label->ForeColor());
    const int greenAfter = countInk(label->image(), green.rgb(), ButtonFace);
    EXPECT_GT(greenPixels, 0);
    EXPECT_EQ(greenAfter, 0);
    EXPECT_EQ(changed.count(), 0);
}
