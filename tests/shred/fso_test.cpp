/*
 * Tests FileSystemObject against a temporary tree: a folder F holding a plain file, a dot-file, a
 * subfolder, links to a file, to a folder and to nothing, and a FIFO, beside an "outside" folder
 * the links point into. The tests check that existence checks and listings treat every link as a
 * file, that failures raise FileSystemError with the system message, that clearing attributes
 * touches only the named entry, and that paths come back absolute without trailing separators.
 */
#include "shred/errors.h"
#include "shred/filesystemobject.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace tessivane;
using namespace treehelpers;

namespace {

class FileSystemObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below hangs off the temporary directory, so a failed creation stops the test
        // before anything is written.
        ASSERT_TRUE(tmp.isValid());
        root = tempPath(tmp);
        // The link targets live outside F so a test can tell whether an operation on a link
        // reached its target.
        outside = root + "/outside";
        makeDir(outside);
        writeFile(outside + "/secret", "outside");
        makeDir(root + "/F");
        writeFile(root + "/F/plain", "x");
        writeFile(root + "/F/.hidden", "x");
        makeDir(root + "/F/sub");
        ::symlink((outside + "/secret").c_str(), (root + "/F/linkfile").c_str());
        ::symlink(outside.c_str(), (root + "/F/linkdir").c_str());
        ::symlink((root + "/nowhere").c_str(), (root + "/F/dangling").c_str());
        ::mkfifo((root + "/F/fifo").c_str(), 0644);
    }

    QTemporaryDir tmp;
    std::string root, outside;
    FileSystemObject fs;
};

// Expected answers for one entry name: what FolderExists and FileExists should each report.
struct Kind {
    const char* name;
    bool folder;
    bool file;
};

} // namespace

TEST_F(FileSystemObjectTest, ExistenceNeverFollowsLinks)
{
    // "linkdir/" still counts as a file, so a trailing slash does not make the check follow the
    // link, while "sub/" stays a folder.
    const Kind kinds[] = {
        {"plain", false, true},   {".hidden", false, true},  {"sub", true, false},  {"linkfile", false, true},
        {"linkdir", false, true}, {"dangling", false, true}, {"fifo", false, true}, {"missing", false, false},
        {"sub/", true, false},    {"linkdir/", false, true},
    };
    for (const Kind& k : kinds) {
        const std::string p = root + "/F/" + k.name;
        EXPECT_EQ(fs.FolderExists(p), k.folder) << k.name;
        EXPECT_EQ(fs.FileExists(p), k.file) << k.name;
    }
}

TEST_F(FileSystemObjectTest, ListingShowsLinksAsFilesAndAllHiddenItems)
{
    const FolderContents c = fs.GetFolder(root + "/F/").Contents();
    ASSERT_EQ(c.subFolders.size(), 1u);
    EXPECT_EQ(c.subFolders[0].Path(), root + "/F/sub");
    std::vector<std::string> files;
    for (const File& f : c.files)
        files.push_back(f.Path().substr(root.size() + 3));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".hidden", "dangling", "fifo", "linkdir", "linkfile", "plain"}));
}

TEST_F(FileSystemObjectTest, FailuresCarryTheSystemMessage)
{
    try {
        fs.GetFolder(root + "/missing");
        FAIL() << "no error";
    } catch (const FileSystemError& e) {
        // description() carries the system's text for the failure, here the message for a missing
        // entry.
        EXPECT_EQ(e.description(), "No such file or directory");
    }
    // A link to a folder is treated as a file, so GetFolder rejects it while GetFile below accepts
    // it.
    EXPECT_THROW(fs.GetFolder(root + "/F/linkdir"), FileSystemError);
    EXPECT_THROW(fs.GetFolder(root + "/F/plain"), FileSystemError);
    EXPECT_THROW(fs.GetFile(root + "/F/sub"), FileSystemError);
    EXPECT_NO_THROW(fs.GetFile(root + "/F/linkdir"));
}

TEST_F(FileSystemObjectTest, ClearingAttributesGivesOwnerAccessAndLeavesLinkTargets)
{
    ::chmod((root + "/F/plain").c_str(), 0444);
    ::chmod((root + "/F/sub").c_str(), 0);
    ::chmod((outside + "/secret").c_str(), 0444);
    EXPECT_TRUE(fs.GetFile(root + "/F/plain").Attributes() & kReadOnly);
    EXPECT_TRUE(fs.GetFile(root + "/F/.hidden").Attributes() & kHidden);

    // Clearing with 0 gives the owner access: the 0444 file becomes 0644 and the 0 folder becomes
    // 0700, while the link's target keeps its 0444.
    fs.GetFile(root + "/F/plain").setAttributes(0);
    fs.GetFolder(root + "/F/sub").setAttributes(0);
    fs.GetFile(root + "/F/linkfile").setAttributes(0);

    struct stat st {};
    ::stat((root + "/F/plain").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::stat((root + "/F/sub").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::stat((outside + "/secret").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(FileSystemObjectTest, PathsAreFullAndWithoutTrailingSeparators)
{
    // The doubled separator, the "." component and the trailing slash all disappear.
    EXPECT_EQ(fs.GetFolder(root + "//F/./").Path(), root + "/F");
    const std::string cwd = FullPath(".");
    // The relative path resolves against the working directory, which is restored afterwards so
    // later tests see the old one.
    ASSERT_EQ(::chdir(root.c_str()), 0);
    EXPECT_EQ(fs.GetFile("F/plain").Path(), root + "/F/plain");
    ::chdir(cwd.c_str());
    EXPECT_EQ(FullPath("/"), "/");
}

TEST(FileSystemObject, DrivesStartWithRoot)
{
    const auto drives = FileSystemObject().Drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    // Root must appear exactly once, and first.
    EXPECT_EQ(std::count(drives.begin(), drives.end(), "/"), 1);
}
