/*
 * Tests the mdlSHPCLR colour helpers, DrawBevel and ParseOffset with GoogleTest. Most bevel tests
 * render into a blank RGB32 image with the base colour Face, then read back single pixels or mean
 * grey levels through meanLevel. DrawBevel's height argument is in and out: passed as 0 it
 * receives the height DrawBevel picks, and a later call with the same variable reuses that height,
 * so paired raised and sunken renders share one bevel depth. BevelLuminance likewise rewrites its
 * ratio and profile arguments in place, so tests reset them before each call.
 */
#include "facetkit/mdlSHPCLR.h"

#include "host/MessageBoxService.h"
#include "host/Rounding.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace mdlSHPCLR;

namespace {

// QImage leaves the pixels of a new image uninitialised, so any check that expects the base colour
// shows that DrawBevel painted that pixel.
QImage blank(int w, int h) { return QImage(w, h, QImage::Format_RGB32); }

// Mean grey level of a rectangle of an image.
double meanLevel(const QImage& img, QRect r)
{
    // Bounds are inclusive, as QRect's right and bottom are; an empty rectangle leaves n at 0 and
    // returns 0 instead of dividing by zero.
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n)
            sum += qGray(img.pixel(x, y));
    return n ? sum / n : 0;
}

constexpr OleColour Face = 0x00C0C0C0; // 192,192,192: luminance 181

} // namespace

// ---------------------------------------------------------------- colours

TEST(HlsColour, GreysHaveHue160AndComeBackAsTheirLuminance)
{
    // The expected luminance is rnd16((2v·240+255)/510): for 192 that is 92415/510 = 181.2, so
    // 181, and back 181·255/240 = 192.3, so 192 again.
    for (int v : {0, 1, 64, 128, 192, 254, 255}) {
        const OleColour grey = host::oleRgb(v, v, v);
        const HlsColour hls = RgbToHls(grey);
        // A grey has no hue, yet RgbToHls must report 160 with saturation 0, and HlsToRgb must
        // still give a grey.
        EXPECT_EQ(hls.Hue, 160) << v;
        EXPECT_EQ(hls.Saturation, 0) << v;
        EXPECT_EQ(hls.Luminance, host::rnd16((2.0 * v * 240 + 255) / 510)) << v;
        const int back = host::rnd32(hls.Luminance * 255.0 / 240);
        EXPECT_EQ(HlsToRgb(hls), host::oleRgb(back, back, back)) << v;
    }
    EXPECT_EQ(RgbToHls(0xFFFFFF).Luminance, 240);
    EXPECT_EQ(RgbToHls(0x000000).Luminance, 0);
}

TEST(HlsColour, FixedValuesAndRoundTrips)
{
    // Pure primaries and secondaries sit 40 hue units apart with saturation 240 and luminance 120,
    // and must match exactly in both directions.
    const struct {
        OleColour rgb;
        HlsColour hls;
    } cases[] = {
        {host::oleRgb(255, 0, 0), {0, 240, 120}},     {host::oleRgb(0, 255, 0), {80, 240, 120}},
        {host::oleRgb(0, 0, 255), {160, 240, 120}},   {host::oleRgb(255, 255, 0), {40, 240, 120}},
        {host::oleRgb(0, 255, 255), {120, 240, 120}}, {host::oleRgb(255, 0, 255), {200, 240, 120}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RgbToHls(c.rgb), c.hls) << std::hex << c.rgb;
        EXPECT_EQ(HlsToRgb(c.hls), c.rgb) << std::hex << c.rgb;
    }
    // Other colours come back within the model's rounding.
    for (OleColour c : {0x00800000u, 0x00800080u, 0x00336699u, 0x00C08040u, 0x00102030u, 0x00F0E0D0u}) {
        // Other colours may drift through rounding on the 0–240 scale, by at most 3 per channel.
        const OleColour back = HlsToRgb(RgbToHls(c));
        EXPECT_LE(std::abs(host::oleRed(back) - host::oleRed(c)), 3) << std::hex << c;
        EXPECT_LE(std::abs(host::oleGreen(back) - host::oleGreen(c)), 3) << std::hex << c;
        EXPECT_LE(std::abs(host::oleBlue(back) - host::oleBlue(c)), 3) << std::hex << c;
    }
}

TEST(HlsColour, HueToChannelWrapsAndFollowsTheFourZones)
{
    // Hues outside 0–240 wrap by 240: -40 reads as 200 and 280 as 40.
    EXPECT_EQ(HueToChannel(0, 240, -40), HueToChannel(0, 240, 200));
    EXPECT_EQ(HueToChannel(0, 240, 280), HueToChannel(0, 240, 40));
    // With levels 0 and 240, hue 20 is in the rising zone (240·20/40 = 120), 100 on the plateau at
    // 240, 140 in the falling zone (240·(160−140)/40 = 120) and 200 in the low zone at 0.
    EXPECT_EQ(HueToChannel(0, 240, 20), 120);
    EXPECT_EQ(HueToChannel(0, 240, 100), 240);
    EXPECT_EQ(HueToChannel(0, 240, 140), 120);
    EXPECT_EQ(HueToChannel(0, 240, 200), 0);
}

TEST(HlsColour, TranslateColourResolvesSystemColoursOnly)
{
    // A value of the 0x8000000F form is looked up as a system colour, while a plain RGB, even the
    // same grey, comes back unchanged.
    EXPECT_EQ(TranslateColour(0x8000000Fu), 0x00C0C0C0u);
    EXPECT_EQ(TranslateColour(0x00C0C0C0u), 0x00C0C0C0u);
    EXPECT_EQ(TranslateColour(0x80000008u), 0x00000000u);
}

TEST(Helpers, HypotenuseMaxMin)
{
    EXPECT_DOUBLE_EQ(Hypotenuse(3, 4), 5.0);
    EXPECT_EQ(MaxOf(-3, 2), 2);
    EXPECT_EQ(MinOf(-3, 2), -3);
}

// ---------------------------------------------------------------- bevel

TEST(DrawBevel, AutomaticHeightsByShape)
{
    const struct {
        Shape shape;
        int w, h;
        std::int16_t height;
    } cases[] = {
        {Shape::RoundedRectangle, 64, 24, 4},                                 // D 12, R 6, d 3
        {Shape::RoundedRectangle, 75, 25, 4},                                 // D rnd(12.5) = 12
        {Shape::Rectangular, 75, 25, 4},      {Shape::Capsule, 100, 24, 4},   // D 24, R 12, d 3
        {Shape::Circular, 60, 60, 8},                                         // R 30, d 7
        {Shape::Circular, 60, 200, 8},                                        // the width alone decides
        {Shape::Circular, 60, 10, 8},         {Shape::Rectangular, 80, 6, 1}, // d 0: a one-pixel band
    };
    for (const auto& c : cases) {
        QImage img = blank(c.w, c.h);
        // A height of 0 asks DrawBevel for its automatic choice, which it writes back through the
        // reference.
        std::int16_t height = 0;
        DrawBevel(img, height, Face, c.shape, ProfileCosine, false, false);
        EXPECT_EQ(height, c.height) << int(c.shape) << " " << c.w << "x" << c.h;
    }
    // A non-zero height is taken as given and left unchanged.
    QImage img = blank(75, 25);
    std::int16_t explicitHeight = 6;
    DrawBevel(img, explicitHeight, Face, Shape::RoundedRectangle, ProfileCosine, false, false);
    EXPECT_EQ(explicitHeight, 6);
}

TEST(DrawBevel, RaisedIsLitFromTheUpperLeftAndSunkenTheOtherWay)
{
    for (Shape shape : {Shape::Rectangular, Shape::Circular, Shape::RoundedRectangle, Shape::Capsule}) {
        const int w = shape == Shape::Circular ? 48 : 90, h = shape == Shape::Circular ? 48 : 28;
        QImage raised = blank(w, h), sunken = blank(w, h);
        // b starts at 0, so the raised call picks the height and the sunken call reuses it.
        std::int16_t b = 0;
        DrawBevel(raised, b, Face, shape, ProfileCosine, false, false);
        DrawBevel(sunken, b, Face, shape, ProfileSine, true, false);
        // Two-pixel bands along the middle third of each edge keep away from the corners, where
        // two edges meet.
        const QRect topBand(w / 3, 0, w / 3, 2), bottomBand(w / 3, h - 2, w / 3, 2);
        const QRect leftBand(0, h / 3, 2, h / 3), rightBand(w - 2, h / 3, 2, h / 3);
        // Raised must be more than 60 grey levels brighter at top and left than at bottom and
        // right; sunken must be the reverse.
        EXPECT_GT(meanLevel(raised, topBand), meanLevel(raised, bottomBand) + 60) << int(shape);
        EXPECT_GT(meanLevel(raised, leftBand), meanLevel(raised, rightBand) + 60) << int(shape);
        EXPECT_LT(meanLevel(sunken, topBand), meanLevel(sunken, bottomBand) - 60) << int(shape);
        EXPECT_LT(meanLevel(sunken, leftBand), meanLevel(sunken, rightBand) - 60) << int(shape);
        // The face keeps the base colour.
        EXPECT_EQ(raised.pixel(w / 2, h / 2), qRgb(192, 192, 192)) << int(shape);
    }
}

TEST(DrawBevel, SunkenTopEdgeTakesAngleZAndTheDarkFormula)
{
    // Base luminance 181, outer edge (ratio 1): raised top 220, sunken top 40.
    QImage raised = blank(75, 25), sunken = blank(75, 25);
    std::int16_t b = 0;
    DrawBevel(raised, b, Face, Shape::RoundedRectangle, ProfileCosine, false, false);
    DrawBevel(sunken, b, Face, Shape::RoundedRectangle, ProfileSine, true, false);
    // 220 and 40 are on the 0–240 luminance scale; scaled to 0–255, 220 gives 233.75, which rounds
    // to 234.
    const int lit = host::rnd32(220 * 255.0 / 240), dark = host::rnd32(40 * 255.0 / 240);
    // (37, 0) is the top centre of the 75-wide image, on the outer edge, where the ratio is 1.
    EXPECT_EQ(raised.pixel(37, 0), qRgb(lit, lit, lit));
    EXPECT_EQ(sunken.pixel(37, 0), qRgb(dark, dark, dark));

    // ratio and s are in/out arguments, so both are reset before each call.
    double ratio = 1;
    int s = ProfileSine;
    // A sunken edge at Q and a raised edge at Z give the same dark value, 40.
    EXPECT_EQ(BevelLuminance(181, Q, ratio, s, true, false), 40);
    ratio = 1;
    s = ProfileCosine;
    EXPECT_EQ(BevelLuminance(181, Z, ratio, s, false, false), 40);
}

TEST(DrawBevel, RidgeSwitchesTheProfileForTheRestOfTheRender)
{
    double ratio = 0.9;
    int s = ProfileCosine;
    // With the ridge flag set, the call switches s to ProfileSine and rewrites 0.9 to 0.2; the
    // changed s then holds for later calls.
    BevelLuminance(181, Q, ratio, s, false, true);
    EXPECT_EQ(s, ProfileSine);
    EXPECT_NEAR(ratio, 0.2, 1e-12);

    // The first ring pixel lies on the outer edge, so both selectors render alike.
    QImage a = blank(75, 25), b = blank(75, 25), plain = blank(75, 25);
    std::int16_t h = 0;
    // Both renders start from the same h, which the first call sets.
    DrawBevel(a, h, Face, Shape::RoundedRectangle, ProfileCosine, false, true);
    DrawBevel(b, h, Face, Shape::RoundedRectangle, ProfileSine, false, true);
    DrawBevel(plain, h, Face, Shape::RoundedRectangle, ProfileSine, false, false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, plain);
}

TEST(DrawBevel, LuminanceClampsRatioAndTreatsAnglesPastTLikeT)
{
    // A ratio above 1 is clamped to 1 in place, and NaN becomes 0.
    double ratio = 7;
    int s = ProfileCosine;
    const auto atOne = BevelLuminance(181, Q, ratio, s, false, false);
    EXPECT_EQ(ratio, 1);
    ratio = std::nan("");
    BevelLuminance(181, Q, ratio, s, false, false);
    EXPECT_EQ(ratio, 0);
    ratio = 1;
    EXPECT_EQ(atOne, 220);
    // Each call gets its own ratio, because each call may rewrite it.
    double r1 = 1, r2 = 1;
    // An angle just past T must give the same luminance as T itself.
    EXPECT_EQ(BevelLuminance(181, T + 0.01, r1, s, false, false), BevelLuminance(181, T, r2, s, false, false));
}

TEST(DrawBevel, OnePixelBandIsPaintedAtItsOuterShade)
{
    QImage img = blank(80, 6);
    std::int16_t b = 0;
    // The returned region holds the pixels painted as bevel.
    const QRegion ring = DrawBevel(img, b, Face, Shape::Rectangular, ProfileCosine, false, false);
    // 80 by 6 is the case from AutomaticHeightsByShape whose computed depth is 0, so the height
    // becomes 1.
    ASSERT_EQ(b, 1);
    const int lit = host::rnd32(220 * 255.0 / 240);
    EXPECT_EQ(img.pixel(40, 0), qRgb(lit, lit, lit));
    EXPECT_EQ(img.pixel(0, 3), qRgb(lit, lit, lit)); // left column: angle P, lit as well
    // Row 3 lies below the one-pixel band, so it keeps the base colour.
    EXPECT_EQ(img.pixel(40, 3), qRgb(192, 192, 192));
    EXPECT_TRUE(ring.contains(QPoint(40, 0)));
}

TEST(DrawBevel, RingRegionAndUnknownShapes)
{
    QImage img = blank(75, 25);
    std::int16_t b = 0;
    // The automatic height here is 4, so at the top centre rows 0 to 3 are ring and row 4 is face.
    const QRegion ring = DrawBevel(img, b, Face, Shape::RoundedRectangle, ProfileCosine, false, false);
    EXPECT_TRUE(ring.contains(QPoint(0, 12)));
    EXPECT_TRUE(ring.contains(QPoint(74, 12)));
    EXPECT_TRUE(ring.contains(QPoint(37, 3)));
    EXPECT_FALSE(ring.contains(QPoint(37, 4)));
    EXPECT_FALSE(ring.contains(QPoint(0, 0))); // cut off by the rounded corner

    QImage flat = blank(40, 20);
    std::int16_t fb = 0;
    // An out-of-range Shape value gives an empty region, and the whole image is painted in the
    // base colour.
    EXPECT_TRUE(DrawBevel(flat, fb, Face, static_cast<Shape>(9), ProfileCosine, false, false).isEmpty());
    for (QPoint p : {QPoint(0, 0), QPoint(39, 19), QPoint(20, 10)})
        EXPECT_EQ(flat.pixel(p), qRgb(192, 192, 192));
}

// The bevel images are fixed to the pixel: compare with the stored pictures.
// FACETKIT_UPDATE_GOLDEN=1 rewrites them after a deliberate change.
TEST(DrawBevel, RingsMatchGoldenImages)
{
    const struct {
        const char* file;
        Shape shape;
        int w, h;
        bool sunken;
    } cases[] = {
        {"rect_raised.png", Shape::Rectangular, 75, 25, false},
        {"rect_sunken.png", Shape::Rectangular, 75, 25, true},
        {"circle_raised.png", Shape::Circular, 40, 40, false},
        {"circle_sunken.png", Shape::Circular, 40, 40, true},
        {"rounded_raised.png", Shape::RoundedRectangle, 75, 25, false},
        {"rounded_sunken.png", Shape::RoundedRectangle, 75, 25, true},
        {"capsule_raised.png", Shape::Capsule, 75, 25, false},
        {"capsule_sunken.png", Shape::Capsule, 75, 25, true},
    };
    // With the variable set to 1, the test writes the renders as the new pictures and compares
    // nothing.
    const bool update = qEnvironmentVariableIntValue("FACETKIT_UPDATE_GOLDEN") == 1;
    const QDir dir(QStringLiteral(FACETKIT_GOLDEN_DIR));
    for (const auto& c : cases) {
        QImage img = blank(c.w, c.h);
        std::int16_t b = 0;
        // Sunken rings use ProfileSine and raised ones ProfileCosine, as in the lighting tests.
        DrawBevel(img, b, Face, c.shape, c.sunken ? ProfileSine : ProfileCosine, c.sunken, false);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        if (update) {
            QDir().mkpath(dir.path());
            ASSERT_TRUE(img.save(path));
            continue;
        }
        // A loaded PNG may come back in another format; converting it to RGB32 makes the
        // comparison one of pixels.
        const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(golden.isNull()) << c.file;
        EXPECT_EQ(img, golden) << c.file;
    }
}

// ---------------------------------------------------------------- offsets

TEST(ParseOffset, NormalisesValidTextsAndReportsInvalidOnes)
{
    // Missing parts default to 0, and halves round to even: 1.5 gives 2 and 2.5 gives 2. 40000
    // lies outside the -32768 to 32767 range.
    const struct {
        const char* in;
        const char* text;
        bool ok;
        int x, y;
        const char* messageHead;
    } cases[] = {
        {"3,4", "(3,4)", true, 3, 4, nullptr},
        {"", "(0,0)", true, 0, 0, nullptr},
        {",5", "(0,5)", true, 0, 5, nullptr},
        {"(7)", "(7,0)", true, 7, 0, nullptr},
        {"(2,", "(2,0)", true, 2, 0, nullptr},
        {" ( 1 , 2 ) ", "(1,2)", true, 1, 2, nullptr},
        {"(1.5,2.5)", "(2,2)", true, 2, 2, nullptr},
        {"(-32768,32767)", "(-32768,32767)", true, -32768, 32767, nullptr},
        {"(a,1)", "(a,1)", false, 0, 0, "NON-NUMERIC CARTESIAN CO-ORDINATES."},
        {"(1,2,3)", "(1,2,3)", false, 0, 0, "NON-NUMERIC CARTESIAN CO-ORDINATES."},
        {"(40000,0)", "(40000,0)", false, 0, 0, "INVALID CARTESIAN CO-ORDINATES VALUES."},
        {"()", "(,0)", false, 0, 0, "INVALID CARTESIAN CO-ORDINATES FORMAT."},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.in);
        std::int16_t x = 0, y = 0;
        // ParseOffset rewrites text in place: valid input becomes "(x,y)", invalid input stays as
        // typed, except "()", which becomes "(,0)".
        const OffsetResult parsed = ParseOffset(text, x, y);
        EXPECT_EQ(bool(parsed), c.ok) << c.in;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.in;
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.in;
            EXPECT_EQ(y, c.y) << c.in;
            EXPECT_TRUE(parsed.message.isEmpty()) << c.in;
        } else {
            // On failure only the heading is checked, since each message goes on with the format
            // help text.
            EXPECT_TRUE(parsed.message.startsWith(QString::fromLatin1(c.messageHead))) << c.in;
        }
    }
    // The caller shows the message: a modal warning with its own title.
    QList<host::MessageRequest> shown;
    // The interceptor records the request and answers Ok instead of opening a modal box.
    host::setMessageInterceptor([&](const host::MessageRequest& r) {
        shown.append(r);
        return QMessageBox::Ok;
    });
    showOffsetMessage(offsetRangeMessage(), nullptr);
    // The interceptor is cleared at once, because the lambda holds a reference to shown, a local
    // of this test.
    host::setMessageInterceptor({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, offsetRangeMessage());
    EXPECT_EQ(shown[0].title, QStringLiteral("Cartesian Co-ordinates Validation"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(offsetFormatMessage(),
              QStringLiteral("INVALID CARTESIAN CO-ORDINATES FORMAT.\r\n\r\nCo-ordinates must be in the format\r\n"
                             "\"(x,y)\" where x and y are Integers\r\nin the range -32768 to +32767."));
}

TEST(DrawBevel, ControlsPast32767PixelsKeepAllFourEdges)
{
    // Limits and offsets used to be cut to 16 bits: past 32,767 pixels the
    // scan limit wrapped (70000 - 1 became 4463) or went negative, and the
    // bevel vanished in part or whole.
    const struct {
        Shape shape;
        int w, h;
    } cases[] = {
        {Shape::Rectangular, 32767, 10},      {Shape::Rectangular, 32768, 10},  {Shape::Rectangular, 40000, 10},
        {Shape::Rectangular, 70000, 30},      {Shape::Rectangular, 100000, 10}, {Shape::Capsule, 40000, 40},
        {Shape::RoundedRectangle, 70000, 30}, {Shape::Rectangular, 12, 40000},
    };
    for (const auto& c : cases) {
        QImage img = blank(c.w, c.h);
        std::int16_t b = 0;
        // The height is automatic each time; top and left must come out brighter than the face
        // grey 192, and bottom and right darker.
        DrawBevel(img, b, Face, c.shape, ProfileCosine, false, false);
        const QRgb face = qRgb(192, 192, 192);
        const int cx = c.w / 2, cy = c.h / 2;
        const auto where = testing::Message() << int(c.shape) << " " << c.w << "x" << c.h;
        EXPECT_GT(qGray(img.pixel(cx, 0)), 192) << where << " top";
        EXPECT_GT(qGray(img.pixel(0, cy)), 192) << where << " left";
        EXPECT_LT(qGray(img.pixel(cx, c.h - 1)), 192) << where << " bottom";
        EXPECT_LT(qGray(img.pixel(c.w - 1, cy)), 192) << where << " right";
        // The face is checked only when the centre lies outside the ring on both axes.
        if (c.w > 2 * b + 2 && c.h > 2 * b + 2) {
            EXPECT_EQ(img.pixel(cx, cy), face) << where << " face";
        }
    }
}

TEST(DrawBevel, CornersMeasureFromTheirOwnCentres)
{
    // A circle 100 wide and 30 high: R 50, so the bottom centre (cyB = -21)
    // lies above the top one (cyT = 50). (50, 0) falls to the bottom-right
    // corner, whose offsets are x - cxR = 1 and y - cyB = 21: inside the
    // inner radius 38, so the ratio clamps to 0 and the pixel keeps the base.
    const struct {
        int x, y;
        QRgb colour;
    } cases[] = {
        {50, 0, qRgb(192, 192, 192)},
        {55, 0, qRgb(192, 192, 192)},
    };
    QImage img = blank(100, 30);
    std::int16_t b = 0;
    DrawBevel(img, b, Face, Shape::Circular, ProfileCosine, false, false);
    EXPECT_EQ(b, 13);
    // (55, 0) gives offsets 6 and 21, about 21.8 from the corner centre, so it also lies inside
    // radius 38 and keeps the base colour.
    for (const auto& c : cases)
        EXPECT_EQ(img.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}
