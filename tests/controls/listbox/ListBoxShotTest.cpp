#include "app/controls/listbox/FileSystemModes.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The list as a reviewer renders it with controlshot: the picker's settings,
// the home folder and the drives of this machine, the first row current.
TEST(ListBoxShot, ThePickersListShowsTheDrivesWithTheFirstRowShaded)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("drives.png"));
    QProcess p;
    p.start(QStringLiteral(CONTROLSHOT),
            {QStringLiteral("Tessivane.McListBox"), QStringLiteral("274x246"), QStringLiteral("Mode=5"),
             QStringLiteral("ShowIcon=true"), QStringLiteral("FullRowSelect=true"), QStringLiteral("SelectionStyle=0"),
             QStringLiteral("SelGradient=3"), QStringLiteral("SelColor=0xC0C0C0"),
             QStringLiteral("SelGradientCol=0xE0E0E0"), QStringLiteral("BorderStyle=131072"),
             QStringLiteral("ForeColor=0"), QStringLiteral("SelForeColor=0"), QStringLiteral("ListIndex=0"),
             QStringLiteral("--print"), QStringLiteral("ListCount"), QStringLiteral("Text"), QStringLiteral("-o"),
             png});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList rows = appcontrols::listbox::topRows();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("ListCount=%1\nText=%2\n").arg(rows.size()).arg(rows.first()));

    const QImage img(png);
    ASSERT_EQ(img.size(), QSize(274, 246));
    // A single-line border and a static edge: the client area starts at (2, 2).
    // The current row's band starts one pixel down in the gradient's start colour
    // and shades towards the selection colour.
    const int x = 200;
    EXPECT_EQ(img.pixelColor(x, 2 + 1), QColor(0xE0, 0xE0, 0xE0));
    const QColor lower = img.pixelColor(x, 2 + 18);
    EXPECT_LT(lower.red(), 0xE0);
    EXPECT_GE(lower.red(), 0xC0);
    // The drive's label is written in black on the band.
    int dark = 0;
    for (int y = 3; y < 22; ++y)
        for (int xx = 30; xx < 150; ++xx)
            dark += img.pixelColor(xx, y).lightness() < 80;
    EXPECT_GT(dark, 20);
}

// Name order and the case-blind filter as a reviewer sees them: the files of
// a folder matching *.txt, whatever the case of their names, by name.
TEST(ListBoxShot, FilesAreListedByNameAndTheFilterIgnoresCase)
{
    QTemporaryDir dir;
    for (const char* name : {"b.TXT", "file10.txt", "a.txt", "file9.Txt", "C.txt", "d.md"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList expected = {"a.txt", "b.TXT", "C.txt", "file9.Txt", "file10.txt"};
    for (int row = 0; row < expected.size(); ++row) {
        QProcess p;
        p.start(QStringLiteral(CONTROLSHOT),
                {QStringLiteral("Tessivane.McListBox"), QStringLiteral("200x200"), QStringLiteral("Mode=3"),
                 QStringLiteral("Path=") + dir.path(), QStringLiteral("Filter=*.txt"),
                 QStringLiteral("ListIndex=%1").arg(row), QStringLiteral("--print"), QStringLiteral("ListCount"),
                 QStringLiteral("Text")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
                  QStringLiteral("ListCount=5\nText=%1\n").arg(expected[row]));
    }
}

// On a screen scaled by 2 the rows' icons keep their size and place: the
// list is drawn in logical pixels, so the scaled picture is the unscaled
// one twice as large, icons included, not a half-size icon off its place.
TEST(ListBoxShot, IconsKeepTheirSizeOnAScaledScreen)
{
    constexpr int Scale = 2;
    QTemporaryDir dir;
    const auto render = [&](int scale) {
        const QString png = dir.filePath(QStringLiteral("scaled%1.png").arg(scale));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CONTROLSHOT),
                {QStringLiteral("Tessivane.McListBox"), QStringLiteral("274x120"), QStringLiteral("Mode=5"),
                 QStringLiteral("ShowIcon=true"), QStringLiteral("BorderStyle=131072"), QStringLiteral("-o"), png});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = render(1);
    const QImage scaled = render(Scale);
    ASSERT_EQ(scaled.size(), plain.size() * Scale);
    const QImage back = scaled.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The icon column, left of the text, inside the border (which is drawn
    // in screen pixels, thinner on the scaled screen).
    constexpr int Border = 3;
    int differ = 0;
    int all = 0;
    for (int y = Border; y < plain.height() - Border; ++y)
        for (int x = Border; x < 24; ++x, ++all)
            differ += std::abs(back.pixelColor(x, y).lightness() - plain.pixelColor(x, y).lightness()) > 48;
    EXPECT_LT(differ, all / 50) << differ << " of " << all << " pixels";
}
