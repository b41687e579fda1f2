// Writes the program's pictures: the banners, the icon and the help
// window's examples into the given folder (they are compiled into the
// program), the gears animation to the given file (it ships with the
// program's data), and, when a third folder is given, the icon at the icon
// theme's usual sizes under it (NxN/apps/tessivane.png, as the hicolor theme
// lays them out).
//
//   tessivane_artgen ART_FOLDER GEARS_GIF [ICON_THEME_FOLDER]

#include "app/windows/art/Artwork.h"
#include "app/windows/art/GifWriter.h"
#include "app/windows/art/HelpArtwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {
constexpr int BannerWidth = 29;   // 435 twips
constexpr int BannerHeight = 330; // 4950 twips
constexpr int IconPixels = 64;
constexpr int ThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool writeThemeIcons(const QString& folder)
{
    bool ok = true;
    for (const int size : ThemeIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        ok = QDir().mkpath(dir) && tessivane::art::icon(size).save(dir + QStringLiteral("/tessivane.png")) && ok;
    }
    return ok;
}
// The help window's pictures, at the sizes its layout gives them (twips / 15).
constexpr QSize HelpBanner(29, 410);
constexpr int SmallIconPixels = 32;
constexpr QSize FileMenu(192, 119);
constexpr QSize FolderMenu(241, 136);
constexpr QSize Drop(407, 85);
constexpr QSize AboutHeading(258, 111);
constexpr QRgb AboutBackground = qRgb(54, 106, 179);
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the banner's lettering
    if (argc < 3) {
        std::fprintf(stderr, "usage: tessivane_artgen ART_FOLDER GEARS_GIF [ICON_THEME_FOLDER]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = tessivane::art::banner(QSize(BannerWidth, BannerHeight)).save(dir.filePath(QStringLiteral("banner.png")));
    ok = tessivane::art::icon(IconPixels).save(dir.filePath(QStringLiteral("icon.png"))) && ok;
    auto save = [&](const QImage& img, const char* name) { ok = img.save(dir.filePath(QLatin1String(name))) && ok; };
    save(tessivane::art::banner(HelpBanner), "helpbanner.png");
    save(tessivane::art::icon(SmallIconPixels), "icon32.png");
    save(tessivane::art::contextMenuExample(FileMenu, false), "menu-file.png");
    save(tessivane::art::contextMenuExample(FolderMenu, true), "menu-folder.png");
    save(tessivane::art::dropExample(Drop), "drop.png");
    save(tessivane::art::aboutHeading(AboutHeading, AboutBackground), "about.png");
    if (argc > 3)
        ok = writeThemeIcons(QString::fromLocal8Bit(argv[3])) && ok;
    QFile gif(QString::fromLocal8Bit(argv[2]));
    ok = gif.open(QIODevice::WriteOnly) &&
         gif.write(tessivane::gif::encodeAnimation(tessivane::art::gearFrames(), tessivane::art::gearPalette(),
                                                   tessivane::art::GearFrameDelayCs)) > 0 &&
         ok;
    if (!ok) {
        std::fprintf(stderr, "tessivane_artgen: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
