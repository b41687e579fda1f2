#include "host/Fonts.h"
#include "host/InputCodes.h"
#include "host/MessageBoxService.h"
#include "host/Rounding.h"
#include "host/SystemColours.h"
#include "host/Twips.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace host;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double in;
        std::int64_t out;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {89.1, 89}, {187.4, 187}, {2.51, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(rnd16(32767.4), 32767);
}

TEST(Twips, FifteenTwipsPerPixel)
{
    EXPECT_DOUBLE_EQ(twipsToPixels(4455), 297.0);
    EXPECT_DOUBLE_EQ(twipsToPixels(7.5), 0.5);
    EXPECT_DOUBLE_EQ(pixelsToTwips(16), 240.0);
}

TEST(SystemColours, TranslateThroughTheFixedPalette)
{
    EXPECT_EQ(translateColour(SysColour::ButtonFace), oleRgb(192, 192, 192));
    EXPECT_EQ(translateColour(SysColour::ButtonShadow), oleRgb(128, 128, 128));
    EXPECT_EQ(translateColour(SysColour::ButtonText), oleRgb(0, 0, 0));
    EXPECT_EQ(translateColour(SysColour::ButtonHighlight), oleRgb(255, 255, 255));
    EXPECT_EQ(translateColour(SysColour::Highlight), oleRgb(0, 0, 128));
    EXPECT_EQ(translateColour(SysColour::GrayText), oleRgb(128, 128, 128));
    // Plain colours pass through with the top byte cleared.
    EXPECT_EQ(translateColour(0x00FFC0C0), 0x00FFC0C0u);
    EXPECT_EQ(toQColor(0x00FFC0C0), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), oleRgb(1, 2, 3));
}

TEST(SystemColours, ContrastRatioAsWcagDefinesIt)
{
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(255, 0, 0), Qt::white), 4.0, 0.01);
}

// Under a dark palette: text in a palette colour on a fixed background gives
// way; fixed text colours stay as stored, the palette's own pairs as the
// palette has them, and text that reads stays.
TEST(SystemColours, TextGivesWayWhereASystemColourWouldNotRead)
{
    QPalette dark = fixedPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Text, QColor(230, 230, 230));
        dark.setColor(group, QPalette::ButtonText, QColor(240, 240, 240));
        dark.setColor(group, QPalette::Highlight, QColor(220, 220, 220));
    }
    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(dark);
    const OleColour white = oleRgb(255, 255, 255);
    const OleColour black = 0;
    const OleColour lightBlue = 0x00FFC0C0; // 192,192,255
    const struct {
        OleColour text, back, drawn;
    } cases[] = {
        {SysColour::ButtonText, white, black},                 // light text on a fixed white face
        {SysColour::ButtonText, lightBlue, black},             // ... on a fixed light blue panel
        {black, SysColour::Window, black},                     // the layout's own text colour stays
        {SysColour::WindowText, SysColour::Window, oleRgb(230, 230, 230)}, // the palette's own pair
        {SysColour::ButtonText, SysColour::Highlight, oleRgb(240, 240, 240)}, // ... even where it reads badly
        {oleRgb(255, 255, 255), 0x00B36A36, oleRgb(255, 255, 255)},       // two fixed colours that read
        {oleRgb(255, 0, 0), white, oleRgb(255, 0, 0)},         // two fixed colours stay as stored
        {SysColour::ButtonText, 0, oleRgb(240, 240, 240)},      // light text on a fixed black face
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableTextColour(c.text, c.back), c.drawn) << std::hex << c.text << " on " << c.back;
    QGuiApplication::setPalette(before);
}

// A selected row's fill gives way to its text: the nearest shade of the
// same hue that reads, darker under light text and lighter under dark; a
// fill that reads stays.
TEST(SystemColours, FillGivesWayToTheTextOnIt)
{
    const struct {
        QColor back, text;
        bool changes;
    } cases[] = {
        {QColor(0x30, 0x8c, 0xc6), Qt::white, true},  // a light blue highlight under white text
        {QColor(0xff, 0x80, 0x80), Qt::white, true},  // a pink one
        {QColor(0x20, 0x30, 0x60), Qt::black, true},  // a dark one under black text
        {QColor(0x80, 0x80, 0x80), Qt::white, true},  // grey: no hue to keep
        {Qt::yellow, Qt::black, false},               // already reads
        {QColor(0, 0, 128), Qt::white, false},
    };
    for (const auto& c : cases) {
        const QColor fill = readableBehind(c.back, c.text);
        const std::string what = c.back.name().toStdString() + " under " + c.text.name().toStdString();
        EXPECT_GE(contrastRatio(fill, c.text), ReadableContrast) << what;
        EXPECT_EQ(fill != c.back, c.changes) << what;
        if (!c.changes)
            continue;
        // The same hue, and no more change than it takes.
        if (c.back.hslHue() >= 0) {
            EXPECT_NEAR(fill.hslHue(), c.back.hslHue(), 3) << what;
        }
        const int step = fill.lightness() < c.back.lightness() ? 1 : -1;
        const QColor lessChanged =
            QColor::fromHsl(c.back.hslHue(), c.back.hslSaturation(), fill.toHsl().lightness() + step);
        EXPECT_LT(contrastRatio(lessChanged, c.text), ReadableContrast) << what;
    }
}

TEST(MessageBoxService, InterceptorAnswersInsteadOfAUser)
{
    MessageRequest seen;
    setMessageInterceptor([&](const MessageRequest& r) {
        seen = r;
        return QMessageBox::No;
    });
    const auto answer = showMessage({nullptr, QMessageBox::Question, applicationTitle(), QStringLiteral("Sure?"),
                                     QMessageBox::Yes | QMessageBox::No});
    setMessageInterceptor({});
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(seen.text, QStringLiteral("Sure?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(InputCodes, KeysButtonsAndShiftAsHostsExpectThem)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        short code;
    } keys[] = {
        {Qt::Key_A, {}, 65},      {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_5, {}, 53},      {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Left, {}, 37},   {Qt::Key_Up, {}, 38},
        {Qt::Key_Right, {}, 39},  {Qt::Key_Down, {}, 40},
        {Qt::Key_Return, {}, 13}, {Qt::Key_Shift, {}, 16},
        {Qt::Key_F1, {}, 112},    {Qt::Key_Exclam, {}, '1'},
        {Qt::Key_Comma, {}, 188}, {Qt::Key_MediaPlay, {}, 0},
    };
    for (const auto& k : keys)
        EXPECT_EQ(classicKeyCode(k.key, k.mods), k.code) << k.key;
    EXPECT_EQ(classicShift(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(classicShift(Qt::ControlModifier), 2);
    EXPECT_EQ(classicButtons(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(classicButtons(Qt::RightButton), 2);
}

TEST(Fonts, ClassicFacesResolveToInstalledOnes)
{
    // The test program has installed the substitutions; again changes nothing.
    installFontSubstitutions();
    const auto family = [](const char* name) { return QFontInfo(QFont(QString::fromLatin1(name))).family(); };
    EXPECT_EQ(family("Arial"), QStringLiteral("Liberation Sans"));
    // Not the face of that name beside the packaged Tahoma: only Tahoma is taken from there.
    EXPECT_EQ(family("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(family("Verdana"), QStringLiteral("DejaVu Sans"));
    // Tahoma: the packaged metric-compatible face, else Liberation Sans.
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
        EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Tahoma")));
    }
    EXPECT_EQ(family("Tahoma"), QFontDatabase::hasFamily(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                                                   : QStringLiteral("Liberation Sans"));
}
