// The system's own folders and the home folder are never taken in by a slip.

#include "shred/list/cfiles.h"
#include "shred/list/intake.h"
#include "shred/list/protectedpaths.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace tessivane;
using namespace treehelpers;

namespace {

TEST(SystemFoldersTest, OnlyTheTopLevelFoldersOfTheSystemAreSystemFolders)
{
    const struct {
        const char* path;
        bool system;
    } cases[] = {
        {"/bin", true},        {"/boot", true},      {"/dev", true},         {"/etc", true},
        {"/home", true},       {"/lib", true},       {"/lib64", true},       {"/lib32", true},
        {"/media", true},      {"/mnt", true},       {"/opt", true},         {"/proc", true},
        {"/root", true},       {"/run", true},       {"/sbin", true},        {"/srv", true},
        {"/sys", true},        {"/tmp", true},       {"/usr", true},         {"/var", true},
        {"/", false},          {"/etc/hosts", false}, {"/home/ann", false},  {"/usr/local", false},
        {"/tmp/x", false},     {"/library", true},   {"/data", false},       {"/etcetera", false},
        {"etc", false},        {"", false},          {"/varx", false},       {"/var/tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSystemFolderPath(c.path), c.system) << c.path;
}

// The home folder, however it is written, is refused; what is inside it, and
// a folder that only looks like it, are not. A temporary folder stands in
// for the home folder.
class HomeFolderTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        home = root + "/home";
        makeDir(home);
        writeFile(home + "/notes", "n");
        const char* before = std::getenv("HOME");
        savedHome = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override
    {
        if (savedHome)
            ::setenv("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    std::string home;
    std::optional<std::string> savedHome;
};

TEST_F(HomeFolderTest, IsRefusedHoweverWrittenAndItsContentsAreNot)
{
    ::symlink(home.c_str(), (root + "/to-home").c_str());
    for (const std::string& path : {home, home + "/", root + "/./home", root + "/to-home/"}) {
        const auto reason = ProtectedPathReason(path);
        ASSERT_TRUE(reason) << path;
        EXPECT_NE(reason->find("your home folder"), std::string::npos) << *reason;
        EXPECT_FALSE(ProtectedPathReason(path, true)) << path;
    }
    EXPECT_FALSE(ProtectedPathReason(home + "/notes"));
    makeDir(root + "/other");
    EXPECT_FALSE(ProtectedPathReason(root + "/other"));

    // Intake refuses it too, unless it is let through.
    cFiles list;
    Intake intake(list);
    EXPECT_EQ(intake.TakePath(home).kind, TakeResult::Kind::Refused);
    EXPECT_EQ(list.Count(), 0u);
    intake.setAllowSystemFolders(true);
    EXPECT_EQ(intake.TakePath(home).kind, TakeResult::Kind::Taken);
    EXPECT_EQ(list.Count(), 2u);
}

TEST(SystemFoldersTest, TheSystemsFoldersAreRefusedHoweverWritten)
{
    // Only looked at, never shredded: the decision is made before anything
    // is listed.
    for (const char* path : {"/etc", "/etc/", "//etc", "/usr", "/var//", "/tmp"}) {
        const auto reason = SystemFolderReason(path);
        ASSERT_TRUE(reason) << path;
        EXPECT_NE(reason->find("the system's own folder"), std::string::npos) << *reason;
        EXPECT_TRUE(ProtectedPathReason(path)) << path;
    }
    EXPECT_FALSE(SystemFolderReason("/etc/hostname"));
}

} // namespace
