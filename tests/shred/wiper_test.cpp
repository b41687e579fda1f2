/*
 * Tests the file wiper: the pass schedule it builds, and what WipeFile does to large, empty,
 * linked, special, missing and immutable items. A fixture gives each test its own temporary folder
 * and records every progress percentage the wiper reports. wipeError turns a thrown WipeError into
 * its description, so refusals are compared as plain text. Tests that need a device node or the
 * immutable flag skip when the folder cannot provide one.
 */
#include "shred/wipe/edcrypt.h"
#include "shred/system/errors.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tessivane;
using namespace treehelpers;

namespace {

class WiperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tempPath(tmp);
        // The handler is set before any wipe, so the very first report (0 for a file with data, a
        // lone 100 for an empty one) is recorded.
        wiper.setProgressHandler([this](int p) { percents.push_back(p); });
    }

    // Returns "(no error)" when WipeFile returns normally, so an expected refusal that never came
    // shows up as a readable mismatch.
    std::string wipeError(const std::string& path, int passes = 8)
    {
        try {
            wiper.WipeFile(path, passes);
        } catch (const WipeError& e) {
            return e.description();
        }
        return "(no error)";
    }

    QTemporaryDir tmp;
    std::string root;
    EDCrypt wiper;
    std::vector<int> percents;
};

// A random pass carries no bytes; a pattern pass carries the three bytes it repeats.
WipePass randomPass() { return {true, {}}; }

WipePass pattern(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return {false, {a, b, c}}; }

} // namespace

TEST(PassSchedule, RandomFirstAndLastPatternsBetween)
{
    EXPECT_EQ(
        EDCrypt::PassSchedule(8),
        (std::vector<WipePass>{randomPass(), pattern(0, 0, 0), pattern(0xFF, 0xFF, 0xFF), pattern(0x55, 0x55, 0x55),
                               randomPass(), pattern(0xAA, 0xAA, 0xAA), pattern(0x92, 0x49, 0x24), randomPass()}));
    // For every count from 1 to 50 the schedule has exactly n passes and begins and ends with a
    // random one; at n = 1 the single pass is both.
    for (int n = 1; n <= 50; ++n) {
        const auto s = EDCrypt::PassSchedule(n);
        ASSERT_EQ(s.size(), std::size_t(n));
        EXPECT_TRUE(s.front().random && s.back().random) << n;
    }
}

TEST_F(WiperTest, OverwritesThenRemovesAndReportsEachNewPerCent)
{
    const std::string path = root + "/victim.txt";
    // 7 << 20 is 7 MiB, enough for at least three reports: 0, at least one in between, then 100.
    writeFile(path, std::string(7 << 20, 'v')); // more than two buffers
    wiper.WipeFile(path, 8);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(entryCount(root), 0); // no renamed leftover
    ASSERT_GE(percents.size(), 3u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    // Each report must be strictly higher than the last, so no percentage is told twice.
    for (std::size_t i = 1; i < percents.size(); ++i)
        EXPECT_LT(percents[i - 1], percents[i]);
}

TEST_F(WiperTest, EmptyFileIsRemoved)
{
    writeFile(root + "/empty", "");
    wiper.WipeFile(root + "/empty", 8);
    EXPECT_FALSE(exists(root + "/empty"));
    // An empty file has nothing to overwrite, so 100 is its only report.
    EXPECT_EQ(percents, std::vector<int>{100});
}

TEST_F(WiperTest, ItemsWithoutDataAreUnlinkedNeverOpened)
{
    writeFile(root + "/target", "target");
    ::symlink((root + "/target").c_str(), (root + "/link").c_str());
    ::mkfifo((root + "/fifo").c_str(), 0600);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock = root + "/sock";
    // bind needs the path to fit in sun_path with room for the terminating zero that the
    // zero-initialised addr supplies.
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::copy(sock.begin(), sock.end(), addr.sun_path);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);

    for (const char* name : {"/link", "/fifo", "/sock"}) {
        wiper.WipeFile(root + name, 8);
        EXPECT_FALSE(exists(root + name)) << name;
    }
    // Wiping the symlink removed only the link; the file it pointed at keeps its content.
    EXPECT_EQ(readFile(root + "/target"), "target");
}

TEST_F(WiperTest, RefusalsLeaveTheItem)
{
    writeFile(root + "/linked", "both names");
    ::link((root + "/linked").c_str(), (root + "/second").c_str());
    makeDir(root + "/folder");
    EXPECT_EQ(wipeError(root + "/linked"),
              "refused: the file has 2 hard links; overwriting it would change files outside the selection");
    // The refused hard-linked file was not overwritten either: its other name still reads the
    // same.
    EXPECT_EQ(readFile(root + "/second"), "both names");
    EXPECT_EQ(wipeError(root + "/folder"), "cannot open for writing: Is a directory");
    EXPECT_EQ(wipeError(root + "/missing"), "cannot examine: No such file or directory");
    EXPECT_EQ(wipeError(root + "/linked", 0), "refused: the pass count must be at least 1");
    EXPECT_TRUE(exists(root + "/linked") && exists(root + "/folder"));

    // Making a device node usually needs privileges, so the rest of the test is skipped when mknod
    // fails.
    if (::mknod((root + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    EXPECT_EQ(wipeError(root + "/null"),
              "refused: the item is a device node; overwriting it would write to the device");
    EXPECT_TRUE(exists(root + "/null"));
}

TEST_F(WiperTest, ImmutableFileFailsAndStays)
{
    writeFile(root + "/fixed", "fixed");
    ImmutableGuard guard(root + "/fixed");
    if (!guard.active())
        GTEST_SKIP() << "the file system under " << root << " has no immutable flag (tmpfs or overlay?)";
    // The open for writing fails, so the content is left as it was.
    EXPECT_EQ(wipeError(root + "/fixed"), "cannot open for writing: Operation not permitted");
    EXPECT_EQ(readFile(root + "/fixed"), "fixed");
}
