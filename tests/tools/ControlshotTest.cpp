/*
 * Runs the controlshot tool as a child process and checks its exit status, its printed output and
 * the PNG files it writes. The arguments name either a control's class id with a pixel size,
 * --window with a window name, or --pages with a class id. These are followed by Name=value
 * assignments, --print with property names, and -o with the output file. The run helper collects
 * the exit code and both output streams.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// A run that does not exit normally reports status -1, so a crash never passes for the 0 or 2 the
// tests expect.
Result run(const QStringList& args)
{
    QProcess p;
    // CONTROLSHOT is a macro supplied at build time that holds the tool's path.
    p.start(QStringLiteral(CONTROLSHOT), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Controlshot, RendersAControlAppliesSettersAndPrints)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("label.png"));
    const Result r = run({QStringLiteral("rkLABELCTL.rkLABEL"), QStringLiteral("5x5"), QStringLiteral("Caption=  x  "),
                          QStringLiteral("BackColor=0x000000FF"), QStringLiteral("--print"), QStringLiteral("Caption"),
                          QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("-o"), png});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The setter trims; the label's 150-twip minimum makes it 10 x 10 pixels.
    EXPECT_EQ(r.out, QStringLiteral("Caption=x\nWidth=10\nHeight=10\n"));
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    // 150 twips at 15 per pixel gives the 10 pixels printed above.
    EXPECT_EQ(img.size(), QSize(10, 10));
    EXPECT_EQ(img.pixelColor(9, 9), QColor(255, 0, 0)) << "BackColor 0x000000FF is pure red";
}

TEST(Controlshot, ErrorsExitWithStatusTwo)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("x.png"));
    // Each case must fail with status 2 and a message. The cases are: an unknown class, an unknown
    // property, a value that is not a number, a size not written as WxH, an unknown window, an
    // unknown control or property on a window, an unqualified property on a window, errors raised
    // by a control, and no arguments at all.
    const QStringList cases[] = {
        {QStringLiteral("Nobody.NOTHING"), QStringLiteral("10x10"), QStringLiteral("-o"), png},
        {QStringLiteral("rkSLIDERCTL.rkSLIDER"), QStringLiteral("100x20"), QStringLiteral("Colour=1"),
         QStringLiteral("-o"), png},
        {QStringLiteral("rkSLIDERCTL.rkSLIDER"), QStringLiteral("100x20"), QStringLiteral("Value=lots"),
         QStringLiteral("-o"), png},
        {QStringLiteral("rkSLIDERCTL.rkSLIDER"), QStringLiteral("wide"), QStringLiteral("-o"), png},
        {QStringLiteral("--window"), QStringLiteral("frmNowhere"), QStringLiteral("-o"), png},
        {QStringLiteral("--window"), QStringLiteral("frmHelp"), QStringLiteral("Nobody.CurrTab=1"),
         QStringLiteral("-o"), png},
        {QStringLiteral("--window"), QStringLiteral("frmHelp"), QStringLiteral("C1Tab1.Nothing=1"),
         QStringLiteral("-o"), png},
        {QStringLiteral("--window"), QStringLiteral("frmHelp"), QStringLiteral("CurrTab=1"), QStringLiteral("-o"), png},
        // An error the control raises: reported, not an abort.
        {QStringLiteral("Tessivane.McImageList"), QStringLiteral("100x50"), QStringLiteral("--print"),
         QStringLiteral("Image")},
        {QStringLiteral("Tessivane.McImageList"), QStringLiteral("100x50"), QStringLiteral("MoveImageTo=1"),
         QStringLiteral("-o"), png},
        {},
    };
    for (const QStringList& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Every case that names an output file uses this same path, so any failing run that leaves a
    // file behind fails this check.
    EXPECT_FALSE(QFile::exists(png));
}

TEST(Controlshot, RendersAWindowWithItsControlsSet)
{
    QTemporaryDir dir;
    QImage tabs[2];
    for (int t = 0; t < 2; ++t) {
        const QString png = dir.filePath(QStringLiteral("help%1.png").arg(t));
        const Result r = run({QStringLiteral("--window"), QStringLiteral("frmHelp"),
                              QStringLiteral("C1Tab1.CurrTab=%1").arg(t * 2), QStringLiteral("-o"), png});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        tabs[t] = QImage(png);
        ASSERT_FALSE(tabs[t].isNull());
    }
    // 7605 x 6135 twips; the About page shows its blue where the first tab is white.
    EXPECT_EQ(tabs[0].size(), QSize(507, 409));
    // The sums are in twips and divided by 15: 685 / 15 gives x 45, and 2495 / 15 gives y 166.
    const QPoint onPage((480 + 15 + 90 + 100) / 15, (60 + 345 + 90 + 2000) / 15);
    EXPECT_EQ(tabs[0].pixelColor(onPage), QColor(Qt::white));
    EXPECT_EQ(tabs[1].pixelColor(onPage), QColor(54, 106, 179));
}

TEST(Controlshot, RendersPropertyPagesOneUnderAnother)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("pages.png"));
    const Result r = run({QStringLiteral("--pages"), QStringLiteral("rkLABELCTL.rkLABEL"), QStringLiteral("-o"), png});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    // Two pages of 5925 x 3495 twips (395 x 233 pixels) each, with the tabs and buttons.
    EXPECT_GE(img.width(), 395);
    EXPECT_GE(img.height(), 2 * 233);

    // A class with no property pages and an unknown class both fail with status 2 and write no
    // file.
    for (const QString& classId : {QStringLiteral("rkSLIDERCTL.rkSLIDER"), QStringLiteral("Nobody.NOTHING")}) {
        const Result none = run({QStringLiteral("--pages"), classId, QStringLiteral("-o"), png + QLatin1Char('x')});
        EXPECT_EQ(none.status, 2) << classId.toStdString();
        EXPECT_FALSE(QFile::exists(png + QLatin1Char('x')));
    }
}

TEST(Controlshot, NumberedPropertiesTakeAndPrintTheirNames)
{
    QTemporaryDir dir;
    const struct {
        const char* classId;
        const char* size;
        const char* other;
        const char* byName;
        const char* byNumber;
        const char* printed;
    } cases[] = {
        {"Facetkit.qelBUTTON", "80x30", "Caption=Hi", "Appearance=Capsule", "Appearance=3", "Appearance=3 (Capsule)\n"},
        {"Facetkit.qelBUTTON", "80x30", "Caption=Hi", "CaptionJustify=BottomRight", "CaptionJustify=8",
         "CaptionJustify=8 (BottomRight)\n"},
        {"Tessivane.AdvProgressBar", "120x20", "Value=40", "Style=Gradient", "Style=3", "Style=3 (Gradient)\n"},
        {"Facetkit.qelNUMERIC", "160x50", "Value=12.5", "ActiveFormat=Scientific", "ActiveFormat=2",
         "ActiveFormat=2 (Scientific)\n"},
    };
    // Each enumerated property is set once by its member name and once by its number. Both runs
    // must print the number followed by the name in brackets, and must render identical images.
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.byName);
        const QString property = name.left(name.indexOf(QLatin1Char('=')));
        QImage shots[2];
        int i = 0;
        for (const char* assignment : {c.byName, c.byNumber}) {
            const QString png = dir.filePath(QStringLiteral("shot%1.png").arg(i));
            const Result r =
                run({QString::fromLatin1(c.classId), QString::fromLatin1(c.size), QString::fromLatin1(c.other),
                     QString::fromLatin1(assignment), QStringLiteral("--print"), property, QStringLiteral("-o"), png});
            ASSERT_EQ(r.status, 0) << assignment << r.err.toStdString();
            EXPECT_EQ(r.out, QString::fromLatin1(c.printed)) << assignment;
            shots[i++] = QImage(png);
        }
        EXPECT_EQ(shots[0], shots[1]) << c.byName;
    }
    const Result bad =
        run({QStringLiteral("Facetkit.qelBUTTON"), QStringLiteral("80x30"), QStringLiteral("Appearance=Oval"),
             QStringLiteral("-o"), dir.filePath(QStringLiteral("bad.png"))});
    EXPECT_EQ(bad.status, 2);
    // An unknown member name is rejected, and the error message names the enumeration type eShape.
    EXPECT_TRUE(bad.err.contains(QLatin1String("eShape"))) << bad.err.toStdString();
}
