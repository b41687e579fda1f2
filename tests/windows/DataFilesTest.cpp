#include "WindowsTestSupport.h"

#include "app/windows/DataFiles.h"

using namespace tessivane::windows;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST_F(WindowsTest, DataFilesComeFromTheInstalledFolderElseFromBesideTheProgram)
{
    const QString root = tmp.path();
    const QString program = root + QStringLiteral("/usr/bin");
    const QString installed = QDir::cleanPath(program + QStringLiteral("/" TESSIVANE_DATA_FROM_BIN "/gears.gif"));
    const QString beside = program + QStringLiteral("/gears.gif");
    ASSERT_TRUE(installed.startsWith(root + QStringLiteral("/usr/share/"))) << installed.toStdString();

    // Neither: the installed path, the one worth naming.
    EXPECT_EQ(DataFilePath(program, QStringLiteral("gears.gif")), installed);
    // The build tree keeps its data beside the program.
    touch(beside);
    EXPECT_EQ(DataFilePath(program, QStringLiteral("gears.gif")), beside);
    // Installed data wins.
    touch(installed);
    EXPECT_EQ(DataFilePath(program, QStringLiteral("gears.gif")), installed);
}
