// The Debian package: it builds, unpacks into a scratch root, and what it
// installed starts there.

#include "PackagingTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int StartTimeoutMs = 30000;
constexpr int PollMs = 20;

} // namespace

TEST(PackageTest, BuildsUnpacksAndTheInstalledProgramsStart)
{
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "ldd"})
        if (!haveTool(QLatin1String(tool)))
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs what the package needs)";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString out = tmp.filePath(QStringLiteral("out"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Outcome built = [&] {
        QProcess p;
        p.setWorkingDirectory(QStringLiteral(BUILD_FOLDER));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out});
        Outcome o;
        if (p.waitForStarted() && p.waitForFinished(240000))
            o.status = p.exitCode();
        o.output = p.readAll();
        return o;
    }();
    ASSERT_EQ(built.status, 0) << built.output.toStdString();
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << built.output.toStdString();
    const QString deb = QDir(out).filePath(debs.first());

    // Dependencies are Debian's own package names.
    const Outcome depends = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    EXPECT_TRUE(depends.output.contains("libqt6widgets6")) << depends.output.toStdString();
    EXPECT_TRUE(depends.output.contains("fonts-liberation2")) << depends.output.toStdString();

    const QString root = tmp.filePath(QStringLiteral("root"));
    const Outcome unpacked = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
    ASSERT_EQ(unpacked.status, 0) << unpacked.output.toStdString();
    const QString usr = root + QStringLiteral("/usr");

    for (const char* file : {"bin/tessivane", "bin/tessivane-shred", "share/tessivane/gears.gif",
                             "share/tessivane/add-file-manager-actions", "share/applications/tessivane.desktop",
                             "share/icons/hicolor/48x48/apps/tessivane.png",
                             "share/icons/hicolor/scalable/apps/tessivane.svg", "share/man/man1/tessivane.1",
                             "share/man/man1/tessivane-shred.1", "share/nemo/actions/tessivane-shred-file.nemo_action",
                             "share/file-manager/actions/tessivane-shred-folder.desktop"})
        EXPECT_TRUE(QFileInfo::exists(usr + QLatin1Char('/') + QLatin1String(file))) << file;
    for (const char* menu : {"tessivane-shred-file.desktop", "tessivane-shred-folder.desktop"})
        EXPECT_TRUE(QFileInfo(usr + QStringLiteral("/share/kio/servicemenus/") + QLatin1String(menu)).isExecutable())
            << menu;
    EXPECT_FALSE(QFileInfo::exists(usr + QStringLiteral("/bin/gears.gif")));

    // Every library is found, the private ones inside the scratch root.
    for (const char* program : {"tessivane", "tessivane-shred"}) {
        const Outcome ldd = runTool(QStringLiteral("ldd"), {usr + QStringLiteral("/bin/") + QLatin1String(program)});
        EXPECT_EQ(ldd.status, 0) << ldd.output.toStdString();
        EXPECT_FALSE(ldd.output.contains("not found")) << ldd.output.toStdString();
        EXPECT_FALSE(ldd.output.contains(BUILD_FOLDER)) << ldd.output.toStdString();
        if (QLatin1String(program) == QLatin1String("tessivane")) {
            EXPECT_TRUE(ldd.output.contains((usr + QStringLiteral("/bin/../lib/tessivane/libfacetkit.so")).toUtf8()))
                << ldd.output.toStdString();
        }
    }

    // The man pages render without a complaint.
    if (haveTool(QStringLiteral("man"))) {
        for (const char* page : {"tessivane.1", "tessivane-shred.1"}) {
            QProcess man;
            QProcessEnvironment manEnv = env;
            manEnv.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
            man.setProcessEnvironment(manEnv);
            man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                              usr + QStringLiteral("/share/man/man1/") + QLatin1String(page)});
            ASSERT_TRUE(man.waitForFinished());
            EXPECT_EQ(man.exitCode(), 0) << page;
            EXPECT_TRUE(man.readAllStandardOutput().contains("tessivane")) << page;
            EXPECT_EQ(man.readAllStandardError(), QByteArray()) << page;
        }
    }

    const Outcome version = runTool(usr + QStringLiteral("/bin/tessivane-shred"), {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "tessivane-shred (Tessivane) " TESSIVANE_VERSION "\n");

    // The program starts offscreen: it gets as far as writing its first-use
    // record, which it does while loading its main window.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(usr + QStringLiteral("/bin/tessivane"), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString firstUse = tmp.filePath(QStringLiteral("config/tessivane/first-use"));
    QDeadlineTimer deadline(StartTimeoutMs);
    while (!QFileInfo::exists(firstUse) && program.state() == QProcess::Running && !deadline.hasExpired())
        program.waitForFinished(PollMs);
    const bool started = QFileInfo::exists(firstUse) && program.state() == QProcess::Running;
    program.terminate();
    program.waitForFinished();
    EXPECT_TRUE(started) << program.readAll().toStdString();

    // Without a display it says so instead of aborting.
    QProcessEnvironment bare = env;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        bare.remove(QLatin1String(name));
    const Outcome headless = runTool(usr + QStringLiteral("/bin/tessivane"), {}, bare);
    EXPECT_EQ(headless.status, 1);
    EXPECT_TRUE(headless.output.contains("there is no display to show the window on")) << headless.output.toStdString();
}
