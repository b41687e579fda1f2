// The software centres' entry (AppStream), as the build writes it: valid,
// named after the desktop entry, with this version among its releases and a
// screenshot of the size the shipped picture has.

#include "PackagingTestSupport.h"

#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString Metainfo = QStringLiteral(BUILD_FOLDER "/packaging/tessivane.metainfo.xml");
const QString Screenshot = QStringLiteral(PACKAGING_SOURCE "/screenshots/main.png");

// The first element of that name: its text and its attributes.
struct Element {
    QString text;
    QXmlStreamAttributes attributes;
    bool found = false;
};

Element firstElement(const QString& path, const QString& name)
{
    QFile f(path);
    Element e;
    if (!f.open(QIODevice::ReadOnly))
        return e;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name) {
            e.attributes = xml.attributes();
            e.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            e.found = true;
            break;
        }
    return e;
}

} // namespace

TEST(MetainfoTest, IsValidAndNamedAfterTheDesktopEntry)
{
    if (!haveTool(QStringLiteral("appstreamcli")))
        GTEST_SKIP() << "appstreamcli is not installed (scripts/setup package installs it)";
    // The id is the desktop entry's name, which is not a reverse domain name:
    // the validator's one remark, kept as information (see docs/manual.md).
    const Outcome valid = runTool(QStringLiteral("appstreamcli"),
                                  {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                                   QStringLiteral("--override=cid-desktopapp-is-not-rdns=info"), Metainfo});
    EXPECT_EQ(valid.status, 0) << valid.output.toStdString();
    EXPECT_FALSE(valid.output.contains("\nW:") || valid.output.startsWith("W:")) << valid.output.toStdString();

    EXPECT_EQ(firstElement(Metainfo, QStringLiteral("id")).text, QStringLiteral("tessivane"));
    EXPECT_EQ(firstElement(Metainfo, QStringLiteral("launchable")).text, QStringLiteral("tessivane.desktop"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(PACKAGING_SOURCE "/tessivane.desktop.in")));
}

TEST(MetainfoTest, ListsThisReleaseAndTheShippedScreenshot)
{
    const Element release = firstElement(Metainfo, QStringLiteral("release"));
    ASSERT_TRUE(release.found);
    EXPECT_EQ(release.attributes.value(QStringLiteral("version")).toString(), QStringLiteral(TESSIVANE_VERSION));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"))
                    .match(release.attributes.value(QStringLiteral("date")))
                    .hasMatch())
        << release.attributes.value(QStringLiteral("date")).toString().toStdString();

    const QImage picture(Screenshot);
    ASSERT_FALSE(picture.isNull()) << "the screenshot is shipped in packaging/screenshots";
    const Element image = firstElement(Metainfo, QStringLiteral("image"));
    ASSERT_TRUE(image.found);
    EXPECT_EQ(image.attributes.value(QStringLiteral("width")).toInt(), picture.width());
    EXPECT_EQ(image.attributes.value(QStringLiteral("height")).toInt(), picture.height());
    EXPECT_TRUE(image.text.startsWith(QStringLiteral("https://"))) << image.text.toStdString();
    EXPECT_TRUE(image.text.endsWith(QStringLiteral("/screenshots/main.png"))) << image.text.toStdString();
}
