// The per-user helper for Nautilus and Thunar merges into what the user has
// and never overwrites it.

#include "PackagingTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The script under test, run from the source tree; PACKAGING_SOURCE must be a string literal
// defined at build time so the two literals join.
const QString Helper = QStringLiteral(PACKAGING_SOURCE "/add-file-manager-actions");

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first so a test can place a file under XDG folders that do not exist
// yet; a failed ASSERT here leaves only this helper, and the test goes on.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class UserHelperTest : public ::testing::Test {
protected:
    // HOME and both XDG folders point into the temporary folder, so the helper only sees and
    // writes files made by the test; uca and scripts are where it writes for Thunar and for
    // Nautilus under those XDG folders.
    void SetUp() override
    {
        // Stops before any path is built on a temporary folder that could not be made.
        ASSERT_TRUE(tmp.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        // The helper follows the XDG folders when they are set.
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        uca = tmp.filePath(QStringLiteral("config/Thunar/uca.xml"));
        // The trailing slash lets a test append a script name directly.
        scripts = tmp.filePath(QStringLiteral("data/nautilus/scripts/"));
    }
    // Each run gets this fixture's environment and the default timeout of runTool.
    Outcome helper(const QStringList& args = {}) { return runTool(Helper, args, env); }

    // Removed with its contents when the fixture ends, so each test starts with no home, data or
    // config files.
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QString uca, scripts;
};

// What the user had: one action of their own, written as Thunar writes it.
const QByteArray UsersActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal Here</name>\n"
    "\t<unique-id>1600000000000000-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action</description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "</actions>\n";

} // namespace

TEST_F(UserHelperTest, MergesIntoTheUsersActionsOnceAndKeepsTheirs)
{
    write(uca, UsersActions);
    // Owner-only mode, so the test can check that the merge keeps the file's permissions.
    QFile::setPermissions(uca, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const Outcome first = helper();
    ASSERT_EQ(first.status, 0) << first.output.toStdString();
    const QByteArray merged = contents(uca);
    // Every byte of theirs, in order, with ours before the closing tag.
    const qsizetype close = UsersActions.lastIndexOf("</actions>");
    // close is where the user's closing tag starts; every byte before it must open the merged file
    // unchanged, so the added actions can only come after theirs.
    EXPECT_TRUE(merged.startsWith(UsersActions.left(close))) << merged.toStdString();
    EXPECT_TRUE(merged.endsWith("</actions>\n")) << merged.toStdString();
    EXPECT_EQ(merged.count("<unique-id>tessivane-shred-file</unique-id>"), 1);
    EXPECT_EQ(merged.count("<unique-id>tessivane-shred-folder</unique-id>"), 1);
    // Three actions: the user's one and the two added ones.
    EXPECT_EQ(merged.count("<action>"), 3);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(uca).constData(), &st), 0);
    // The 0777 mask drops the file-type bits and compares only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Again: nothing changes.
    const Outcome second = helper();
    EXPECT_EQ(second.status, 0) << second.output.toStdString();
    // Byte for byte the same after the second run: the merge is not repeated.
    EXPECT_EQ(contents(uca), merged);
    EXPECT_TRUE(second.output.contains("already there")) << second.output.toStdString();
    // Nothing is left behind beside it.
    EXPECT_EQ(QDir(QFileInfo(uca).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("uca.xml")});
}

TEST_F(UserHelperTest, AScriptOfTheSameNameThatIsNotOursIsLeftAlone)
{
    const QByteArray theirs = "#!/bin/sh\necho their own shredder\n";
    write(scripts + QStringLiteral("Shred File"), theirs);
    const Outcome o = helper();
    // Status 1 reports that something was skipped, while the run still goes on with the rest.
    EXPECT_EQ(o.status, 1) << o.output.toStdString();
    EXPECT_TRUE(o.output.contains("is not ours; left as it is")) << o.output.toStdString();
    EXPECT_EQ(contents(scripts + QStringLiteral("Shred File")), theirs);
    // The rest is still added.
    EXPECT_TRUE(QFileInfo(scripts + QStringLiteral("Shred Folder And Contents")).isExecutable());
    EXPECT_TRUE(contents(uca).contains("<name>Shred File</name>"));
}

TEST_F(UserHelperTest, AnActionsFileWithoutAnActionsListIsLeftAlone)
{
    const QByteArray odd = "this is not Thunar's file\n";
    write(uca, odd);
    const Outcome o = helper();
    // A file without an actions list also ends with status 1 and is not rewritten.
    EXPECT_EQ(o.status, 1) << o.output.toStdString();
    EXPECT_EQ(contents(uca), odd);
}

TEST_F(UserHelperTest, RemoveTakesAwayOnlyWhatItAdded)
{
    write(uca, UsersActions);
    QFile::setPermissions(uca, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray theirScript = "#!/bin/sh\necho their own\n";
    write(scripts + QStringLiteral("Their Script"), theirScript);
    // Install first, so the removal below has something of its own to take away.
    ASSERT_EQ(helper().status, 0);
    ASSERT_TRUE(QFileInfo::exists(scripts + QStringLiteral("Shred File")));

    const Outcome removed = helper({QStringLiteral("--remove")});
    EXPECT_EQ(removed.status, 0) << removed.output.toStdString();
    // Their actions file byte for byte, with its permissions; their script.
    EXPECT_EQ(contents(uca), UsersActions);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(uca).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the user's script is left in the scripts folder; both added scripts are gone.
    EXPECT_EQ(QDir(scripts).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Their Script")});
    EXPECT_EQ(contents(scripts + QStringLiteral("Their Script")), theirScript);
    // No backup or temporary file is left beside uca.xml.
    EXPECT_EQ(QDir(QFileInfo(uca).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("uca.xml")});

    // Again: nothing to do, nothing changes.
    const Outcome again = helper({QStringLiteral("--remove")});
    // A removal with nothing of its own left still succeeds and changes nothing.
    EXPECT_EQ(again.status, 0) << again.output.toStdString();
    EXPECT_EQ(contents(uca), UsersActions);
}

TEST_F(UserHelperTest, RemoveLeavesAScriptOfTheSameNameThatIsNotOurs)
{
    const QByteArray theirs = "#!/bin/sh\necho their own shredder\n";
    write(scripts + QStringLiteral("Shred File"), theirs);
    const Outcome o = helper({QStringLiteral("--remove")});
    // The removal also refuses to delete a same-named script it did not write, and reports that
    // with status 1.
    EXPECT_EQ(o.status, 1) << o.output.toStdString();
    EXPECT_TRUE(o.output.contains("is not ours; left as it is")) << o.output.toStdString();
    EXPECT_EQ(contents(scripts + QStringLiteral("Shred File")), theirs);
}

TEST_F(UserHelperTest, AnUnknownArgumentIsAUsageError)
{
    const Outcome o = helper({QStringLiteral("--bogus")});
    // Status 2 marks a usage error.
    EXPECT_EQ(o.status, 2) << o.output.toStdString();
    EXPECT_TRUE(o.output.contains("Usage: add-file-manager-actions [--remove]")) << o.output.toStdString();
    // No actions file is created, so the argument is checked before anything is written.
    EXPECT_FALSE(QFileInfo::exists(uca));
}
