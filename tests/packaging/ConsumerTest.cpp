// The control libraries as another program meets them: installed into a
// scratch prefix (the libraries and the development files only), their
// files where a build looks for them, and the example under examples/
// configured, built and run against that prefix alone. A header left out of
// the install or a symbol left unexported fails here.

#include "PackagingTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int BuildTimeoutMs = 540000;

Outcome install(const QString& prefix, const char* component)
{
    return runTool(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER),
                                             QStringLiteral("--prefix"), prefix, QStringLiteral("--component"),
                                             QLatin1String(component)});
}

} // namespace

TEST(ConsumerTest, TheInstalledLibrariesBuildAndRunTheExample)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString prefix = tmp.filePath(QStringLiteral("prefix"));
    for (const char* component : {"libraries", "development"}) {
        const Outcome installed = install(prefix, component);
        ASSERT_EQ(installed.status, 0) << component << "\n" << installed.output.toStdString();
    }

    // What the prefix holds: versioned libraries with their SONAME links,
    // the development links, headers, CMake packages, pkg-config files and
    // the Designer plugin.
    const QString lib = prefix + QStringLiteral("/" INSTALL_LIBDIR "/");
    for (const char* name : {"libtessivane_host", "libfacetkit", "liblabelctl", "libsliderctl"}) {
        const QString base = lib + QLatin1String(name) + QStringLiteral(".so");
        EXPECT_TRUE(QFileInfo(base + QStringLiteral("." TESSIVANE_VERSION)).isFile()) << name;
        EXPECT_EQ(QFileInfo(base + QStringLiteral("." TESSIVANE_VERSION_MAJOR)).symLinkTarget(),
                  base + QStringLiteral("." TESSIVANE_VERSION))
            << name;
        EXPECT_EQ(QFileInfo(base).symLinkTarget(), base + QStringLiteral("." TESSIVANE_VERSION_MAJOR)) << name;
        const Outcome soname = runTool(QStringLiteral("objdump"), {QStringLiteral("-p"), base});
        EXPECT_TRUE(soname.output.contains(QByteArray("SONAME               ") + name + ".so." TESSIVANE_VERSION_MAJOR))
            << soname.output.toStdString();
    }
    for (const char* header :
         {"facetkit/qelBUTTON.h", "facetkit/qelNUMERIC.h", "facetkit/qelWHEEL.h", "facetkit/Register.h",
          "facetkit/facetkit_export.h", "labelctl/rkLABEL.h", "labelctl/CaptionPage.h", "labelctl/AboutPage.h",
          "labelctl/labelctl_export.h", "sliderctl/rkSLIDER.h", "sliderctl/sliderctl_export.h",
          "tessivane-host/host/HostedControl.h", "tessivane-host/host/PropertyTable.h",
          "tessivane-host/host/host_export.h"})
        EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/include/") + QLatin1String(header))) << header;
    for (const char* package : {"Facetkit", "rkLABELCTL", "rkSLIDERCTL", "TessivaneHost"}) {
        const QString dir = lib + QStringLiteral("cmake/") + QLatin1String(package) + QLatin1Char('/');
        for (const char* suffix : {"Config.cmake", "ConfigVersion.cmake", "Targets.cmake"})
            EXPECT_TRUE(QFileInfo::exists(dir + QLatin1String(package) + QLatin1String(suffix))) << package << suffix;
    }
    EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/" DESIGNER_PLUGIN_DIR "/libtessivane_designer.so")));
    // The program's own files are not part of these components.
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/bin/tessivane")));

    // pkg-config reads the installed files with the prefix they were installed under.
    if (haveTool(QStringLiteral("pkg-config"))) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PKG_CONFIG_PATH"), lib + QStringLiteral("pkgconfig"));
        for (const char* module : {"facetkit", "rklabelctl", "rksliderctl"}) {
            const Outcome flags = runTool(QStringLiteral("pkg-config"),
                                          {QStringLiteral("--cflags"), QStringLiteral("--libs"), QLatin1String(module)}, env);
            EXPECT_EQ(flags.status, 0) << module << flags.output.toStdString();
            EXPECT_TRUE(flags.output.contains(("-I" + prefix + "/include/tessivane-host").toUtf8()))
                << flags.output.toStdString();
            EXPECT_TRUE(flags.output.contains("-ltessivane_host")) << flags.output.toStdString();
        }
        const Outcome version =
            runTool(QStringLiteral("pkg-config"), {QStringLiteral("--modversion"), QStringLiteral("facetkit")}, env);
        EXPECT_EQ(version.output.trimmed(), QByteArray(TESSIVANE_VERSION));
    }

    // The example, as a program of its own, finds the libraries through
    // find_package in the prefix, and nothing of the build tree.
    const QString build = tmp.filePath(QStringLiteral("example"));
    QStringList configure = {QStringLiteral("-S"), QStringLiteral(EXAMPLE_SOURCE), QStringLiteral("-B"), build,
                             QStringLiteral("-DCMAKE_PREFIX_PATH=") + prefix,
                             QStringLiteral("-DCMAKE_BUILD_TYPE=RelWithDebInfo")};
    if (haveTool(QStringLiteral("ninja")))
        configure << QStringLiteral("-G") << QStringLiteral("Ninja");
    const Outcome configured = runTool(QStringLiteral("cmake"), configure);
    ASSERT_EQ(configured.status, 0) << configured.output.toStdString();
    const Outcome built = runTool(QStringLiteral("cmake"), {QStringLiteral("--build"), build},
                                  QProcessEnvironment::systemEnvironment(), BuildTimeoutMs);
    ASSERT_EQ(built.status, 0) << built.output.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString program = build + QStringLiteral("/controls_example");
    const Outcome ldd = runTool(QStringLiteral("ldd"), {program}, env);
    EXPECT_TRUE(ldd.output.contains((lib + QStringLiteral("libfacetkit.so.") + TESSIVANE_VERSION_MAJOR).toUtf8()))
        << ldd.output.toStdString();
    EXPECT_FALSE(ldd.output.contains(BUILD_FOLDER)) << ldd.output.toStdString();
    const Outcome ran = runTool(program, {QStringLiteral("--check")}, env);
    EXPECT_EQ(ran.status, 0) << ran.output.toStdString();
    EXPECT_TRUE(ran.output.contains("6 passed, 0 failed")) << ran.output.toStdString();
}
