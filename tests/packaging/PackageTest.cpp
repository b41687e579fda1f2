// The Debian package: it builds, unpacks into a scratch root, and what it
// installed starts there.

#include "PackagingTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

constexpr int StartTimeoutMs = 30000;
constexpr int PollMs = 20;
constexpr int LintianTimeoutMs = 240000;
const QString TestMaintainer = QStringLiteral("Package Test <package-test@tessivane.invalid>");

// lintian's findings of one severity: the lines "E: package: tag ...".
QStringList lintianFindings(const QByteArray& report, char severity)
{
    QStringList found;
    for (const QByteArray& line : report.split('\n'))
        if (line.startsWith(QByteArray(1, severity) + ": "))
            found << QString::fromUtf8(line);
    return found;
}

QByteArray unzipped(const QString& path)
{
    return runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), path}).output;
}

} // namespace

TEST(PackageTest, BuildsUnpacksAndTheInstalledProgramsStart)
{
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "ldd", "lintian", "gzip"})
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
        // The maintainer is the builder's to set; this one is the test's.
        p.start(QStringLiteral("cpack"),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out, QStringLiteral("-D"),
                 QStringLiteral("CPACK_DEBIAN_PACKAGE_MAINTAINER=") + TestMaintainer});
        Outcome o;
        if (p.waitForStarted() && p.waitForFinished(240000))
            o.status = p.exitCode();
        o.output = p.readAll();
        return o;
    }();
    ASSERT_EQ(built.status, 0) << built.output.toStdString();
    // The program's package, the control libraries' and the development one.
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
    ASSERT_EQ(debs.size(), 3) << built.output.toStdString();
    const auto named = [&](const QString& package) {
        const QStringList found = debs.filter(QRegularExpression(
            QStringLiteral("^%1_%2_[a-z0-9]+\\.deb$").arg(QRegularExpression::escape(package), QStringLiteral(TESSIVANE_VERSION))));
        return found.size() == 1 ? QDir(out).filePath(found.first()) : QString();
    };
    const QString deb = named(QStringLiteral("tessivane"));
    const QString libraries = named(QStringLiteral("libtessivane-host" TESSIVANE_VERSION_MAJOR));
    const QString development = named(QStringLiteral("libtessivane-controls-dev"));
    ASSERT_FALSE(deb.isEmpty() || libraries.isEmpty() || development.isEmpty()) << debs.join(' ').toStdString();

    // What a distribution's reviewer runs first: lintian finds no error in
    // any of them. Its warnings are shown here and justified in docs/manual.md.
    for (const QString& package : {deb, libraries, development}) {
        const Outcome lintian = runTool(QStringLiteral("lintian"),
                                        {QStringLiteral("--no-tag-display-limit"), QStringLiteral("--display-info"), package},
                                        env, LintianTimeoutMs);
        ASSERT_NE(lintian.status, -1) << lintian.output.toStdString();
        std::cout << "lintian " << QFileInfo(package).fileName().toStdString() << ":\n" << lintian.output.toStdString();
        EXPECT_EQ(lintianFindings(lintian.output, 'E'), QStringList()) << lintian.output.toStdString();
        // The libraries' packages are clean of warnings too.
        if (package != deb) {
            EXPECT_EQ(lintianFindings(lintian.output, 'W'), QStringList()) << lintian.output.toStdString();
        }
    }

    const Outcome maintainer =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Maintainer")});
    EXPECT_EQ(maintainer.output.trimmed(), TestMaintainer.toUtf8());

    // Dependencies are Debian's own package names.
    const Outcome depends = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    EXPECT_TRUE(depends.output.contains("libqt6widgets6")) << depends.output.toStdString();
    // The control libraries come from their own package, of the same version.
    EXPECT_TRUE(depends.output.contains("libtessivane-host" TESSIVANE_VERSION_MAJOR " (= " TESSIVANE_VERSION ")"))
        << depends.output.toStdString();
    // And the faces the fonts resolve to, which no library names.
    for (const char* face : {"fonts-liberation2", "fonts-dejavu-core", "fonts-wine"})
        EXPECT_TRUE(depends.output.contains(face)) << face << " in " << depends.output.toStdString();
    // Under a Wayland session without X the windows need the toolkit's Wayland plugin.
    const Outcome recommends =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Recommends")});
    EXPECT_TRUE(recommends.output.contains("qt6-wayland")) << recommends.output.toStdString();
    // The toolkit's own buttons and dialogs in the user's language.
    EXPECT_TRUE(recommends.output.contains("qt6-translations-l10n")) << recommends.output.toStdString();

    // The program's package with the libraries' beside it, as installing it
    // brings them; the development package on its own.
    const QString root = tmp.filePath(QStringLiteral("root"));
    for (const QString& package : {deb, libraries}) {
        const Outcome unpacked = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root});
        ASSERT_EQ(unpacked.status, 0) << unpacked.output.toStdString();
    }
    const QString usr = root + QStringLiteral("/usr");
    const QString devRoot = tmp.filePath(QStringLiteral("dev"));
    const Outcome devUnpacked = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), development, devRoot});
    ASSERT_EQ(devUnpacked.status, 0) << devUnpacked.output.toStdString();
    const QString devUsr = devRoot + QStringLiteral("/usr");

    // The libraries' package: the versioned libraries and their SONAME
    // links, no development links; the development package: those links,
    // headers, CMake and pkg-config files, the Designer plugin.
    const QString multiarch = QStringLiteral("/lib/" LIBRARY_ARCHITECTURE "/");
    for (const char* name : {"libtessivane_host", "libfacetkit", "liblabelctl", "libsliderctl"}) {
        const QString base = QLatin1String(name) + QStringLiteral(".so");
        EXPECT_TRUE(QFileInfo(usr + multiarch + base + QStringLiteral("." TESSIVANE_VERSION)).isFile()) << name;
        EXPECT_EQ(QFileInfo(usr + multiarch + base + QStringLiteral("." TESSIVANE_VERSION_MAJOR)).symLinkTarget(),
                  usr + multiarch + base + QStringLiteral("." TESSIVANE_VERSION))
            << name;
        EXPECT_FALSE(QFileInfo(usr + multiarch + base).isSymLink()) << name;
        EXPECT_TRUE(QFileInfo(devUsr + multiarch + base).isSymLink()) << name;
    }
    // Each package has its own synopsis.
    for (const auto& [package, synopsis] :
         {std::pair{deb, "delete files and folders for good"}, std::pair{libraries, "Tessivane's control libraries"},
          std::pair{development, "development files of Tessivane's control libraries"}}) {
        const Outcome description =
            runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Description")});
        EXPECT_TRUE(description.output.startsWith(synopsis)) << description.output.toStdString();
    }
    const Outcome shlibs = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), libraries, QStringLiteral("shlibs")});
    EXPECT_TRUE(shlibs.output.contains("libfacetkit " TESSIVANE_VERSION_MAJOR " libtessivane-host" TESSIVANE_VERSION_MAJOR))
        << shlibs.output.toStdString();
    const Outcome triggers = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), libraries, QStringLiteral("triggers")});
    EXPECT_TRUE(triggers.output.contains("activate-noawait ldconfig")) << triggers.output.toStdString();
    for (const char* file :
         {"include/facetkit/qelBUTTON.h", "include/facetkit/facetkit_export.h", "include/labelctl/rkLABEL.h",
          "include/sliderctl/rkSLIDER.h", "include/tessivane-host/host/HostedControl.h",
          "lib/" LIBRARY_ARCHITECTURE "/cmake/Facetkit/FacetkitConfig.cmake",
          "lib/" LIBRARY_ARCHITECTURE "/cmake/rkLABELCTL/rkLABELCTLConfigVersion.cmake",
          "lib/" LIBRARY_ARCHITECTURE "/cmake/rkSLIDERCTL/rkSLIDERCTLTargets.cmake",
          "lib/" LIBRARY_ARCHITECTURE "/cmake/TessivaneHost/TessivaneHostConfig.cmake",
          "lib/" LIBRARY_ARCHITECTURE "/pkgconfig/facetkit.pc",
          "lib/" LIBRARY_ARCHITECTURE "/qt6/plugins/designer/libtessivane_designer.so",
          "share/doc/libtessivane-controls-dev/copyright"})
        EXPECT_TRUE(QFileInfo::exists(devUsr + QLatin1Char('/') + QLatin1String(file))) << file;
    QFile pc(devUsr + QStringLiteral("/lib/" LIBRARY_ARCHITECTURE "/pkgconfig/facetkit.pc"));
    ASSERT_TRUE(pc.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pc.readAll().startsWith("prefix=/usr\n"));

    for (const char* file :
         {"bin/tessivane", "bin/tessivane-shred", "share/tessivane/gears.gif",
          "share/tessivane/add-file-manager-actions", "share/applications/tessivane.desktop",
          "share/icons/hicolor/48x48/apps/tessivane.png", "share/icons/hicolor/scalable/apps/tessivane.svg",
          "share/man/man1/tessivane.1.gz", "share/man/man1/tessivane-shred.1.gz",
          "share/nemo/actions/tessivane-shred-file.nemo_action",
          "share/file-manager/actions/tessivane-shred-folder.desktop", "share/doc/tessivane/copyright",
          "share/doc/tessivane/changelog.gz", "share/metainfo/tessivane.metainfo.xml",
          "share/locale/de/LC_MESSAGES/tessivane.mo"})
        EXPECT_TRUE(QFileInfo::exists(usr + QLatin1Char('/') + QLatin1String(file))) << file;
    for (const char* file : {"share/man/man1/tessivane.1", "share/man/man1/tessivane-shred.1"})
        EXPECT_FALSE(QFileInfo::exists(usr + QLatin1Char('/') + QLatin1String(file))) << file << " is not compressed";

    // The copyright file in Debian's machine-readable form; the licence is
    // the system's own copy.
    QFile copyright(usr + QStringLiteral("/share/doc/tessivane/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QByteArray copyrightText = copyright.readAll();
    EXPECT_TRUE(
        copyrightText.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        << copyrightText.toStdString();
    for (const char* field : {"\nUpstream-Name: Tessivane\n", "\nFiles: *\n", "\nLicense: GPL-3.0-or-later\n",
                              "/usr/share/common-licenses/GPL-3"})
        EXPECT_TRUE(copyrightText.contains(field)) << field;
    EXPECT_FALSE(copyrightText.contains('@')) << "a placeholder was left unfilled";
    // The changelog's latest entry is this version.
    EXPECT_TRUE(unzipped(usr + QStringLiteral("/share/doc/tessivane/changelog.gz"))
                    .startsWith("tessivane (" TESSIVANE_VERSION ") "));

    // The menu's launcher: its first start offers the help, in the data folder.
    const KeyFile desktop = readKeyFile(usr + QStringLiteral("/share/applications/tessivane.desktop"));
    EXPECT_EQ(desktop.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Exec")),
              QStringLiteral("tessivane firstrun %F"));
    EXPECT_EQ(desktop.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Path")),
              QStringLiteral("/usr/share/tessivane"));
    // The windows' class, so that the window manager groups them under the entry.
    EXPECT_EQ(desktop.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("StartupWMClass")),
              QStringLiteral("Tessivane"));

    // The software centres' entry and the desktop entry it names agree, as
    // the validator reads them together from the installed tree.
    if (haveTool(QStringLiteral("appstreamcli"))) {
        const Outcome tree = runTool(QStringLiteral("appstreamcli"),
                                     {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                      QStringLiteral("--override=cid-desktopapp-is-not-rdns=info"), root});
        EXPECT_EQ(tree.status, 0) << tree.output.toStdString();
    }

    // Removing the package says how to remove the per-user actions.
    const Outcome postrm = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), deb, QStringLiteral("postrm")});
    EXPECT_TRUE(postrm.output.contains("add-file-manager-actions --remove")) << postrm.output.toStdString();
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
            EXPECT_TRUE(ldd.output.contains((usr + QStringLiteral("/bin/../lib/tessivane/libtessivane_controls.so")).toUtf8()))
                << ldd.output.toStdString();
            EXPECT_TRUE(ldd.output.contains(
                (usr + QStringLiteral("/bin/../lib/" LIBRARY_ARCHITECTURE "/libfacetkit.so." TESSIVANE_VERSION_MAJOR)).toUtf8()))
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
            man.start(QStringLiteral("man"),
                      {QStringLiteral("--warnings"), QStringLiteral("-l"),
                       usr + QStringLiteral("/share/man/man1/") + QLatin1String(page) + QStringLiteral(".gz")});
            ASSERT_TRUE(man.waitForFinished());
            EXPECT_EQ(man.exitCode(), 0) << page;
            EXPECT_TRUE(man.readAllStandardOutput().contains("tessivane")) << page;
            EXPECT_EQ(man.readAllStandardError(), QByteArray()) << page;
        }
    }

    const Outcome version = runTool(usr + QStringLiteral("/bin/tessivane-shred"), {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.startsWith("tessivane-shred (Tessivane) " TESSIVANE_VERSION "\nCopyright (C) "))
        << version.output.toStdString();
    EXPECT_TRUE(version.output.contains("\nLicense GPLv3+: GNU GPL version 3 or later"))
        << version.output.toStdString();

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
