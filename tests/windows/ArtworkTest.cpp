/*
 * Checks that the GIF encoder's output decodes through Qt's own reader to exactly the frames
 * given, that it loops for ever and carries the frame delay, and that the drawn art has the
 * expected sizes, colours and transparency. It also checks that the animated picture control plays
 * a GIF written to disk and shows nothing once pointed at a file that does not exist. Frames go
 * from the art helpers through encodeAnimation and back through QImageReader, so the encoder is
 * judged only by what a standard decoder recovers.
 */
#include "WindowsTestSupport.h"

#include "app/windows/art/Artwork.h"
#include "app/windows/art/GifWriter.h"
#include "app/windows/controls/AnimatedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

using namespace tessivane;

namespace {

// Reads every frame of a GIF back through Qt's own reader.
QList<QImage> decode(QByteArray data)
{
    // The buffer points at the local copy of the bytes, which lives until the read loop is done.
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "gif");
    QList<QImage> frames;
    // read() gives a null image after the last frame or on a decode error, which ends the loop.
    // Each frame is turned into RGB32 so that later comparisons do not depend on the format the
    // reader produces.
    for (QImage img = reader.read(); !img.isNull(); img = reader.read())
        frames << img.convertToFormat(QImage::Format_RGB32);
    return frames;
}

// Picks each pixel from palette with a generator seeded by seed, so the same seed always gives the
// same image; the first case's 211 by 173 gives 36503 unpatterned pixels.
QImage noise(int w, int h, const QVector<QRgb>& palette, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, palette[rng.bounded(static_cast<int>(palette.size()))]);
    return img;
}

} // namespace

TEST(GifWriter, FramesReadBackExactly)
{
    // Noise fills the code table several times over (table resets, every
    // code width); the gears are the real animation.
    const QVector<QRgb> sixteen = [] {
        QVector<QRgb> p;
        for (int i = 0; i < 16; ++i)
            p << qRgb(i * 16, 255 - i * 16, (i * 77) % 256);
        return p;
    }();
    const struct {
        QList<QImage> frames;
        QVector<QRgb> palette;
    } cases[] = {
        {{noise(211, 173, sixteen, 1), noise(211, 173, sixteen, 2)}, sixteen},
        {{noise(40, 30, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 3)}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}},
        {art::gearFrames(), art::gearPalette()},
    };
    for (const auto& c : cases) {
        // Every case uses the gears' delay; only the pixels are compared here.
        const QList<QImage> back = decode(gif::encodeAnimation(c.frames, c.palette, art::GearFrameDelayCs));
        ASSERT_EQ(back.size(), c.frames.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i], c.frames[i].convertToFormat(QImage::Format_RGB32)) << "frame " << i;
    }
}

TEST(GifWriter, AnimationLoopsForEver)
{
    QByteArray data = gif::encodeAnimation(art::gearFrames(), art::gearPalette(), art::GearFrameDelayCs);
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "gif");
    EXPECT_EQ(reader.imageCount(), art::GearFrameCount);
    // QImageReader reports -1 for an animation that repeats for ever.
    EXPECT_EQ(reader.loopCount(), -1);
    reader.read();
    // The delay is stored in hundredths of a second and nextImageDelay reports milliseconds, hence
    // the factor of ten; it has a value only once a frame has been read.
    EXPECT_EQ(reader.nextImageDelay(), art::GearFrameDelayCs * 10);
}

TEST(Artwork, GearFramesUseOnlyTheirPaletteAndMove)
{
    const QList<QImage> frames = art::gearFrames();
    const QVector<QRgb> palette = art::gearPalette();
    ASSERT_EQ(frames.size(), art::GearFrameCount);
    for (const QImage& f : frames) {
        ASSERT_EQ(f.size(), QSize(art::GearFrameWidth, art::GearFrameHeight));
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                ASSERT_TRUE(palette.contains(f.pixel(x, y) | 0xFF000000u));
    }
    // The first two frames differ, so the gears actually move.
    EXPECT_NE(frames[0], frames[1]);
}

TEST(Artwork, BannerAndIconAreDrawn)
{
    const QImage banner = art::banner(QSize(29, 300));
    EXPECT_EQ(banner.size(), QSize(29, 300));
    // Dark at the top, lighter towards the foot, lettering in white.
    EXPECT_LT(qBlue(banner.pixel(1, 1)), qBlue(banner.pixel(1, 200)));
    bool white = false;
    for (int y = 0; y < 300 && !white; ++y)
        for (int x = 0; x < 29 && !white; ++x)
            white = banner.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);

    const QImage icon = art::icon(48);
    EXPECT_EQ(icon.size(), QSize(48, 48));
    // The corner is transparent and the centre opaque: the icon is drawn inside its square, not
    // over all of it.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(24, 24)), 255);
}

TEST_F(WindowsTest, AnimatedPicturePlaysAFileAndShowsNothingWithoutOne)
{
    const QString file = QDir(tmp.path()).filePath(QStringLiteral("gears.gif"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gif::encodeAnimation(art::gearFrames(), art::gearPalette(), art::GearFrameDelayCs));
    f.close();

    windows::AnimatedPicture pic;
    pic.resize(85, 65);
    pic.setFileName(file);
    EXPECT_TRUE(pic.isPlaying());
    const QImage first = pic.currentFrame();
    // waitUntil polls until the shown frame changes, which shows the control advances frames by
    // itself.
    EXPECT_TRUE(waitUntil([&] { return pic.currentFrame() != first; }));

    pic.setFileName(QDir(tmp.path()).filePath(QStringLiteral("missing.gif")));
    EXPECT_FALSE(pic.isPlaying());
    EXPECT_TRUE(pic.currentFrame().isNull());
    const QImage shot = pic.grab().toImage();
    // (40, 30) lies inside the 85 by 65 widget; with no file loaded the test expects plain white
    // there.
    EXPECT_EQ(shot.pixel(40, 30), qRgb(255, 255, 255));
}
