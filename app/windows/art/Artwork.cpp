/*
 * Paints the program's pictures with QPainter into new QImages: a gradient banner with text
 * running upward, an icon drawn on a 32-unit grid and scaled to any size, and the frames of two
 * meshing gears. The gears are drawn only in the GearColours entries, with antialiasing off, so
 * that gearPalette() can name every pixel of every frame by its index. Each call draws from
 * scratch and nothing is kept between calls.
 */
#include "app/windows/art/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace tessivane::art {

namespace {

// Banner
constexpr QRgb BannerTop = qRgb(18, 28, 86);
constexpr QRgb BannerBottom = qRgb(64, 92, 196);
constexpr QRgb BannerText = qRgb(255, 255, 255);
constexpr QRgb BannerStrip = qRgb(196, 206, 240);
constexpr int BannerTextPixels = 15;
constexpr int BannerStripCount = 4;

// Icon, designed on a 32-pixel grid and scaled.
constexpr double IconGrid = 32.0;
constexpr QRgb PaperColour = qRgb(255, 255, 255);
constexpr QRgb PaperEdge = qRgb(120, 120, 130);
constexpr QRgb PaperLines = qRgb(150, 170, 210);
constexpr QRgb BodyColour = qRgb(46, 62, 120);
constexpr QRgb BodyEdge = qRgb(20, 26, 60);
constexpr QRgb SlotColour = qRgb(12, 14, 30);
constexpr QRgb LampColour = qRgb(80, 220, 90);

// Gears
enum GearColour { Background, Outline, Steel, SteelLight, Blue, BlueLight, Hub, GearColourCount };
// Ordered as the GearColour enum, so an enum value is also the pixel's index in gearPalette() and
// in a GIF built from it.
constexpr QRgb GearColours[GearColourCount] = {
    qRgb(255, 255, 255), qRgb(52, 54, 66),    qRgb(150, 156, 168), qRgb(206, 210, 220),
    qRgb(58, 96, 188),   qRgb(128, 164, 232), qRgb(34, 36, 46),
};
// Pitch radius is Module × teeth / 2: 19.2 for the big gear and 12.8 for the small one, so their
// centres are 32 apart.
constexpr double Module = 3.2; // pitch radius per tooth
constexpr int BigTeeth = 12;
constexpr int SmallTeeth = 8;
// Over one loop the big gear turns 2 of its 12 teeth, which is 60 degrees and matches its 6 holes.
// The small gear turns 2 of its 8 teeth, which is 90 degrees and matches its 4 holes. So the last
// frame leads seamlessly into the first.
constexpr int BigHoles = 6;   // 60-degree symmetry: two big teeth per loop
constexpr int SmallHoles = 4; // 90-degree symmetry: the small gear's share of the loop
constexpr int TeethPerLoop = 2;
// With the 32-pixel centre distance along -30 degrees, the small gear's centre lands near (57.7,
// 20). The big gear's tips reach about 7.9–52.1 across and the small gear's reach up to about
// 73.4, all inside the 85×65 frame.
constexpr QPointF BigCentre(30.0, 36.0);
constexpr double MeshDirection = -M_PI / 6.0; // from the big gear's centre to the small one's

struct Gear {
    QPointF centre;
    int teeth;
    double angle;
    int holes;
    QRgb fill;
    QRgb light;
};

double pitchRadius(int teeth) { return Module * teeth / 2.0; }

// A gear outline: trapezoid teeth between the root and the tip circle.
QPolygonF gearOutline(const Gear& g)
{
    const double rp = pitchRadius(g.teeth);
    const double tip = rp + 0.9 * Module;
    const double root = rp - Module;
    const double pitch = 2.0 * M_PI / g.teeth;
    QPolygonF poly;
    // Maps a radius and an angle around the gear's centre to a point; angles grow clockwise on
    // screen, because y points down.
    auto at = [&](double r, double a) { return g.centre + QPointF(r * std::cos(a), r * std::sin(a)); };
    for (int k = 0; k < g.teeth; ++k) {
        // Each tooth adds five points: the root at the middle of the preceding gap, the root at
        // the tooth's flank, two tip corners 0.16 pitch either side of the centre, and the root on
        // the far flank. The next tooth's first point closes the gap, so the points form one
        // closed outline. For 12 teeth the pitch is 30 degrees and the flat tip spans 9.6 degrees.
        const double c = g.angle + k * pitch;
        poly << at(root, c - pitch / 2.0) << at(root, c - 0.3 * pitch) << at(tip, c - 0.16 * pitch)
             << at(tip, c + 0.16 * pitch) << at(root, c + 0.3 * pitch);
    }
    return poly;
}

void drawGear(QPainter& p, const Gear& g)
{
    const double rp = pitchRadius(g.teeth);
    p.setPen(QColor(GearColours[Outline]));
    p.setBrush(QColor(g.fill));
    p.drawPolygon(gearOutline(g));
    // A lighter rim ring and holes that turn with the gear.
    p.setBrush(QColor(g.light));
    // The ring sits 1.8 modules inside the pitch circle: 13.44 for the big gear and 7.04 for the
    // small one. The hole orbit and hole size are fractions of it, so both gears keep the same
    // proportions.
    const double ring = rp - 1.8 * Module;
    p.drawEllipse(g.centre, ring, ring);
    p.setBrush(QColor(GearColours[Background]));
    const double holeOrbit = ring * 0.6;
    const double holeRadius = ring * 0.22;
    // The holes are placed from g.angle, so they visibly turn from frame to frame along with the
    // teeth.
    for (int k = 0; k < g.holes; ++k) {
        const double a = g.angle + k * 2.0 * M_PI / g.holes;
        p.drawEllipse(g.centre + QPointF(holeOrbit * std::cos(a), holeOrbit * std::sin(a)), holeRadius, holeRadius);
    }
    p.setBrush(QColor(GearColours[Hub]));
    p.drawEllipse(g.centre, ring * 0.25, ring * 0.25);
}

} // namespace

QImage banner(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient grad(0, 0, 0, size.height());
    grad.setColorAt(0.0, QColor(BannerTop));
    grad.setColorAt(1.0, QColor(BannerBottom));
    p.fillRect(img.rect(), grad);

    // Strips of a torn sheet falling near the foot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(BannerStrip));
    // The width is split into nine equal slots and the strips fill the odd ones, leaving gaps
    // between them. For example, a width of 90 gives 10-pixel strips at x = 10, 30, 50 and 70. The
    // minimum of 2 keeps narrow banners visible.
    const int stripWidth = std::max(2, size.width() / (2 * BannerStripCount + 1));
    for (int i = 0; i < BannerStripCount; ++i) {
        const int x = stripWidth * (2 * i + 1);
        // Alternate strips are longer by a thirtieth of the height, and all of them end a fortieth
        // of the height above the bottom.
        const int length = size.height() / 10 + (i % 2) * size.height() / 30;
        p.drawRect(x, size.height() - length - size.height() / 40, stripWidth, length);
    }

    // The name, bottom to top.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(BannerTextPixels);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    p.setFont(f);
    p.setPen(QColor(BannerText));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // After moving the origin to the horizontal centre at 80% of the height and rotating by -90
    // degrees, the box's x axis points up the banner. Left-aligned text therefore starts at that
    // height and runs upward for at most three quarters of the height.
    p.translate(size.width() / 2.0, size.height() * 0.8);
    p.rotate(-90);
    const QRectF textBox(0, -size.width() / 2.0, size.height() * 0.75, size.width());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TESSIVANE"));
    return img;
}

QImage icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // From here on, every coordinate is in 32-unit grid space, whatever the pixel size.
    p.scale(size / IconGrid, size / IconGrid);

    // Strips coming out underneath.
    p.setPen(QPen(QColor(PaperEdge), 0.6));
    p.setBrush(QColor(PaperColour));
    const double stripLengths[] = {8.5, 6.5, 9.0, 7.0, 8.0};
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(8.5 + i * 3.2, 20.0, 2.2, stripLengths[i]));

    // The sheet going in, with lines of text.
    p.drawRect(QRectF(8.0, 2.0, 16.0, 14.0));
    p.setPen(QPen(QColor(PaperLines), 1.0));
    // The fourth line stops short, like the end of a paragraph.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(10.5, 5.0 + i * 2.6), QPointF(i == 3 ? 17.0 : 21.5, 5.0 + i * 2.6));

    // The shredder.
    p.setPen(QPen(QColor(BodyEdge), 1.0));
    p.setBrush(QColor(BodyColour));
    // The body is drawn after the strips and the sheet, so it covers both. The strips, which start
    // at y 20, then appear to come out from under it.
    p.drawRoundedRect(QRectF(3.0, 12.5, 26.0, 9.0), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(SlotColour));
    p.drawRect(QRectF(6.5, 14.5, 19.0, 1.6));
    p.setBrush(QColor(LampColour));
    p.drawEllipse(QPointF(25.0, 18.8), 1.3, 1.3);
    return img;
}

QVector<QRgb> gearPalette() { return QVector<QRgb>(std::begin(GearColours), std::end(GearColours)); }

QList<QImage> gearFrames()
{
    // A centre distance equal to the sum of the pitch radii makes the pitch circles touch, which
    // is what lets the teeth interleave.
    const double distance = pitchRadius(BigTeeth) + pitchRadius(SmallTeeth);
    const QPointF smallCentre =
        BigCentre + QPointF(distance * std::cos(MeshDirection), distance * std::sin(MeshDirection));
    const double bigPitch = 2.0 * M_PI / BigTeeth;
    const double smallPitch = 2.0 * M_PI / SmallTeeth;
    const double ratio = static_cast<double>(BigTeeth) / SmallTeeth;

    QList<QImage> frames;
    for (int f = 0; f < GearFrameCount; ++f) {
        // The big gear has a tooth on the line of centres where the small
        // one has a gap; over the loop the big gear turns TeethPerLoop teeth.
        const double a1 = MeshDirection + f * TeethPerLoop * bigPitch / GearFrameCount;
        // The small gear turns the opposite way, 1.5 times as far, as the tooth ratio requires.
        // The added π points it back at the big gear, and subtracting half a pitch puts a gap
        // there. For frame 0: -30 + 180 - 22.5 = 127.5 degrees; each later frame takes 3.75
        // degrees off.
        const double a2 = -(a1 - MeshDirection) * ratio + MeshDirection + M_PI - smallPitch / 2.0;
        QImage img(GearFrameWidth, GearFrameHeight, QImage::Format_RGB32);
        img.fill(GearColours[Background]);
        QPainter p(&img);
        // Without antialiasing, edges get no blended colours, so every pixel keeps one of the
        // palette entries.
        p.setRenderHint(QPainter::Antialiasing, false);
        drawGear(p, {BigCentre, BigTeeth, a1, BigHoles, GearColours[Steel], GearColours[SteelLight]});
        drawGear(p, {smallCentre, SmallTeeth, a2, SmallHoles, GearColours[Blue], GearColours[BlueLight]});
        p.end();
        frames << img;
    }
    return frames;
}

} // namespace tessivane::art
