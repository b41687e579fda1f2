// The desktop entry and every file manager's command: each is in its file
// manager's own format, and each, expanded as its file manager expands it,
// hands the program exactly the selected paths, one argument each.

#include "PackagingTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString Source = QStringLiteral(PACKAGING_SOURCE);
const QString FileCommand = QStringLiteral("Shred File");
const QString FolderCommand = QStringLiteral("Shred Folder And Contents");

// Paths that break naive quoting: blanks, both quotes, what a shell would
// expand, a backslash, a line break, a field code, and names that look like
// options (as a file manager hands over names relative to the folder).
QStringList awkwardPaths(const QString& folder)
{
    return {folder + QStringLiteral("/with blank.txt"),
            folder + QStringLiteral("/it's \"quoted\""),
            folder + QStringLiteral("/$HOME and `id` $(id) ${PATH}"),
            folder + QStringLiteral("/back\\slash; *glob?"),
            folder + QStringLiteral("/line\nbreak\tand tab"),
            folder + QStringLiteral("/100% %F %f"),
            QStringLiteral("-reverse"),
            QStringLiteral("--help"),
            QStringLiteral("-style=windows")};
}

// A desktop entry's Exec (the program's entry, Dolphin's service menus): the
// line is split into arguments by its own rules, and %F stands for one
// argument per path.
QStringList desktopExec(const QString& exec, const QStringList& paths)
{
    QStringList args;
    for (const QString& token : exec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("%F"))
            args += paths;
        else
            args += token;
    }
    return args;
}

// Nemo (with Quote=single), Caja's actions and Thunar: each path of %F is
// quoted for the shell's rules, single quotes closed and escaped, and the
// line is then split by those rules.
QString shellQuoted(QString path)
{
    return QLatin1Char('\'') + path.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QString quotedExec(QString exec, const QStringList& paths)
{
    QStringList quoted;
    for (const QString& p : paths)
        quoted += shellQuoted(p);
    return exec.replace(QStringLiteral("%F"), quoted.join(QLatin1Char(' ')));
}

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        bin = tmp.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // "tessivane" on the PATH is the recorder.
        ASSERT_TRUE(QFile::link(QStringLiteral(ARGV_RECORDER), bin + QStringLiteral("/tessivane")));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("TESSIVANE_ARGV_RECORD"), record());
        env.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        paths = awkwardPaths(tmp.filePath(QStringLiteral("files")));
    }

    QString record() const { return tmp.filePath(QStringLiteral("argv")); }

    // The arguments the program was given, one per NUL-terminated field.
    QStringList recorded() const
    {
        QFile f(record());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<the program did not run>")};
        QStringList args;
        const QByteArray all = f.readAll();
        for (qsizetype start = 0; start < all.size();) {
            const qsizetype end = all.indexOf('\0', start);
            args += QString::fromUtf8(all.mid(start, end - start));
            start = end + 1;
        }
        QFile::remove(record());
        return args;
    }

    // Starts the program as a desktop entry's launcher does: no shell.
    QStringList launchDesktopExec(const QString& exec)
    {
        QStringList args = desktopExec(exec, paths);
        const QString program = QStandardPaths::findExecutable(args.takeFirst(), {bin});
        const Outcome o = runTool(program, args, env);
        EXPECT_EQ(o.status, 0) << o.output.toStdString();
        return recorded();
    }
    // Starts the program from a line split by the shell's quoting rules.
    QStringList launchQuotedExec(const QString& exec)
    {
        const Outcome o = runTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), quotedExec(exec, paths)}, env);
        EXPECT_EQ(o.status, 0) << o.output.toStdString();
        return recorded();
    }

    QTemporaryDir tmp;
    QString bin;
    QProcessEnvironment env;
    QStringList paths;
};

} // namespace

TEST_F(FileManagerTest, DesktopEntryIsValidAndNeverAnOpener)
{
    // As installed under /usr.
    QFile source(Source + QStringLiteral("/tessivane.desktop.in"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString entry = tmp.filePath(QStringLiteral("tessivane.desktop"));
    QFile installed(entry);
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write(source.readAll().replace("@TESSIVANE_FULL_DATADIR@", "/usr/share/tessivane"));
    installed.close();
    const KeyFile f = readKeyFile(entry);
    const auto& group = f.value(QStringLiteral("Desktop Entry"));
    // A MimeType line would offer a shredder under "Open With" for every file.
    EXPECT_FALSE(group.contains(QStringLiteral("MimeType")));
    // The menu's first start offers the help; files dropped on the launcher
    // follow the word, each one argument.
    EXPECT_EQ(group.value(QStringLiteral("Exec")), QStringLiteral("tessivane firstrun %F"));
    EXPECT_EQ(launchDesktopExec(group.value(QStringLiteral("Exec"))), QStringList{QStringLiteral("firstrun")} + paths);
    // It starts in the program's own data folder, where the word names
    // nothing, never in a folder of the user's.
    EXPECT_EQ(group.value(QStringLiteral("Path")), QStringLiteral("/usr/share/tessivane"));

    if (!haveTool(QStringLiteral("desktop-file-validate")))
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup installs desktop-file-utils)";
    const Outcome v = runTool(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(v.status, 0) << v.output.toStdString();
    EXPECT_TRUE(v.output.isEmpty()) << v.output.toStdString();
}

TEST_F(FileManagerTest, DolphinServiceMenusSplitTheirMimeTypes)
{
    const struct {
        const char* file;
        const char* action;
        QString name;
        const char* mimeType;
    } menus[] = {
        {"tessivane-shred-file.desktop", "ShredFile", FileCommand, "all/allfiles;"},
        {"tessivane-shred-folder.desktop", "ShredFolder", FolderCommand, "inode/directory;"},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.file);
        const KeyFile f = readKeyFile(Source + QStringLiteral("/dolphin/") + QLatin1String(m.file));
        const auto& entry = f.value(QStringLiteral("Desktop Entry"));
        EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Service"));
        EXPECT_EQ(entry.value(QStringLiteral("X-KDE-ServiceTypes")), QStringLiteral("KonqPopupMenu/Plugin"));
        EXPECT_EQ(entry.value(QStringLiteral("MimeType")), QLatin1String(m.mimeType));
        EXPECT_EQ(entry.value(QStringLiteral("Actions")), QLatin1String(m.action) + QLatin1Char(';'));
        const auto& action = f.value(QStringLiteral("Desktop Action ") + QLatin1String(m.action));
        EXPECT_EQ(action.value(QStringLiteral("Name")), m.name);
        EXPECT_EQ(launchDesktopExec(action.value(QStringLiteral("Exec"))), paths);
    }
}

TEST_F(FileManagerTest, NemoActionsQuoteEachPath)
{
    const struct {
        const char* file;
        QString name;
        const char* extensions;
    } actions[] = {
        {"tessivane-shred-file.nemo_action", FileCommand, "nodirs;"},
        {"tessivane-shred-folder.nemo_action", FolderCommand, "dir;"},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.file);
        const auto group =
            readKeyFile(Source + QStringLiteral("/nemo/") + QLatin1String(a.file)).value(QStringLiteral("Nemo Action"));
        EXPECT_EQ(group.value(QStringLiteral("Name")), a.name);
        EXPECT_EQ(group.value(QStringLiteral("Extensions")), QLatin1String(a.extensions));
        EXPECT_EQ(group.value(QStringLiteral("Selection")), QStringLiteral("NotNone"));
        // Without it Nemo escapes blanks only, and a quote in a name would break the line.
        EXPECT_EQ(group.value(QStringLiteral("Quote")), QStringLiteral("single"));
        EXPECT_EQ(launchQuotedExec(group.value(QStringLiteral("Exec"))), paths);
    }
}

TEST_F(FileManagerTest, CajaActionsUseTheActionFormatsKeys)
{
    const struct {
        const char* file;
        QString name;
        const char* profile;
        const char* mimeTypes;
    } actions[] = {
        {"tessivane-shred-file.desktop", FileCommand, "files", "all/allfiles;"},
        {"tessivane-shred-folder.desktop", FolderCommand, "folders", "inode/directory;"},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.file);
        const KeyFile f = readKeyFile(Source + QStringLiteral("/caja/") + QLatin1String(a.file));
        const auto& entry = f.value(QStringLiteral("Desktop Entry"));
        EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Action"));
        EXPECT_EQ(entry.value(QStringLiteral("Name")), a.name);
        EXPECT_EQ(entry.value(QStringLiteral("Profiles")), QLatin1String(a.profile) + QLatin1Char(';'));
        const auto& profile = f.value(QStringLiteral("X-Action-Profile ") + QLatin1String(a.profile));
        // Keys are case-sensitive; the format has no MimetypeIsAll.
        EXPECT_EQ(profile.value(QStringLiteral("MimeTypes")), QLatin1String(a.mimeTypes));
        for (const auto& groupKeys : f)
            for (const QString& key : groupKeys.keys())
                EXPECT_TRUE(key == QLatin1String("MimeTypes") ||
                            !key.contains(QStringLiteral("mimetype"), Qt::CaseInsensitive))
                    << key.toStdString();
        EXPECT_EQ(profile.value(QStringLiteral("SelectionCount")), QStringLiteral(">0"));
        EXPECT_EQ(launchQuotedExec(profile.value(QStringLiteral("Exec"))), paths);
    }
}

TEST_F(FileManagerTest, NautilusScriptsAndThunarActionsFromTheUserHelper)
{
    const Outcome helper = runTool(Source + QStringLiteral("/add-file-manager-actions"), {}, env);
    ASSERT_EQ(helper.status, 0) << helper.output.toStdString();
    const QString home = env.value(QStringLiteral("HOME"));

    // Nautilus hands the selection to a script as its arguments.
    for (const QString& name : {FileCommand, FolderCommand}) {
        SCOPED_TRACE(name.toStdString());
        const QString script = home + QStringLiteral("/.local/share/nautilus/scripts/") + name;
        ASSERT_TRUE(QFileInfo(script).isExecutable());
        const Outcome o = runTool(script, paths, env);
        EXPECT_EQ(o.status, 0) << o.output.toStdString();
        EXPECT_EQ(recorded(), paths);
    }

    // Thunar: the command of each of our actions, %F quoted path by path.
    QFile uca(home + QStringLiteral("/.config/Thunar/uca.xml"));
    ASSERT_TRUE(uca.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&uca);
    QMap<QString, QString> commands; // name -> command
    QMap<QString, bool> forFolders;
    QString name;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            name = xml.readElementText();
        else if (xml.name() == QLatin1String("command"))
            commands[name] = xml.readElementText();
        else if (xml.name() == QLatin1String("directories"))
            forFolders[name] = true;
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(commands.keys(), (QStringList{FileCommand, FolderCommand}));
    EXPECT_FALSE(forFolders.value(FileCommand));
    EXPECT_TRUE(forFolders.value(FolderCommand));
    for (const QString& command : commands)
        EXPECT_EQ(launchQuotedExec(command), paths);
}
