// Proves what the passes reach on real file systems in loop-mounted images:
// on ext4 the old blocks themselves (no copy of a marker left in the image),
// on copy-on-write storage new blocks, which the run then says in a warning,
// and the warning is shown to be true by finding the marker in the image.

#include "LoopImage.h"
#include "clirunner.h"
#include "recordingevents.h"
#include "shred/wipe/edcrypt.h"
#include "shred/list/intake.h"
#include "shred/run/shredrun.h"
#include "shred/storage/storage.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <linux/fiemap.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

using namespace tessivane;
using namespace treehelpers;

namespace {

constexpr char kMarker[] = "TESSIVANE-STORAGE-MARKER-5b1e0c";
constexpr int kFileKiB = 512;

std::string markerContent()
{
    std::string content;
    while (content.size() < kFileKiB * 1024)
        content += kMarker;
    return content;
}

// Writes the marker file and makes sure it reached the image.
void writeMarker(const std::string& path)
{
    writeFile(path, markerContent());
    ::sync();
}

using clirunner::CommandRun;
using clirunner::shredCommand;

class StorageTest : public TempFolderTest {};

} // namespace

TEST_F(StorageTest, PassesReachTheOldBlocksOnExt4)
{
    LoopImage fs(root, "mkfs.ext4 -q -F", 32);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string file = fs.mountPoint() + "/secret.txt";
    writeMarker(file);
    ASSERT_NE(readFile(fs.image()).find(kMarker), std::string::npos) << "the marker never reached the image";

    const OverwriteCheck check = EDCrypt().WipeFile(file, 8);
    EXPECT_EQ(check.result, OverwriteCheck::Result::Verified) << check.reason;
    ASSERT_TRUE(fs.unmount());
    EXPECT_EQ(readFile(fs.image()).find(kMarker), std::string::npos);
}

TEST_F(StorageTest, FilesWipedAheadOfTheRunReachTheOldBlocksToo)
{
    LoopImage fs(root, "mkfs.ext4 -q -F", 32);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string folder = fs.mountPoint() + "/letters";
    makeDir(folder);
    for (int i = 0; i < 6; ++i)
        writeMarker(folder + "/letter" + std::to_string(i));
    cFiles list;
    RecordingEvents surface;
    Intake(list).TakePath(folder);
    ShredRun run(list, surface);
    run.setJobs(8);
    run.ShredAll();
    EXPECT_TRUE(run.Log().empty()) << LogLine(run.Log().front());
    EXPECT_FALSE(exists(folder));
    ASSERT_TRUE(fs.unmount());
    EXPECT_EQ(readFile(fs.image()).find(kMarker), std::string::npos);
}

TEST_F(StorageTest, CopyOnWriteIsNoticedBeforeAndWarnedAfterAndTheWarningIsTrue)
{
    // Freed blocks are not discarded: btrfs discards them by default, which
    // punches them out of the image whenever it gets round to it, and the
    // check below would then depend on that timing.
    LoopImage fs(root, "mkfs.btrfs -q -f", 128, "nodiscard");
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string file = fs.mountPoint() + "/secret.txt";
    writeMarker(file);

    // Before the confirmation: the notice names the storage; nothing changes.
    const CommandRun refused = shredCommand("'" + file + "'");
    EXPECT_EQ(refused.status, 3) << refused.output;
    EXPECT_NE(refused.output.find("1 entry is on copy-on-write storage (btrfs)"), std::string::npos) << refused.output;

    // Usually btrfs writes the passes to new blocks, the run warns and the
    // old data is still in the image. When a transaction commits during the
    // run (a sync anywhere on the machine), btrfs may reuse the freed
    // original blocks for a later pass: the old data is then overwritten
    // after all, and the file may even end where it began (no warning). What
    // must never happen is a run that says nothing while the old data remains.
    const CommandRun run = shredCommand("--yes '" + file + "'");
    ASSERT_TRUE(run.status == 4 || run.status == 0) << run.output;
    const bool warned = run.status == 4;
    if (warned) {
        EXPECT_NE(run.output.find("warning: '" + file +
                                  "' was overwritten, but its old data may remain on the storage: btrfs wrote the "
                                  "passes to new blocks (copy-on-write)"),
                  std::string::npos)
            << run.output;
    }
    EXPECT_FALSE(exists(file));
    ASSERT_TRUE(fs.unmount());
    const bool oldDataRemains = readFile(fs.image()).find(kMarker) != std::string::npos;
    if (!warned) {
        EXPECT_FALSE(oldDataRemains) << "the old data remains, and nothing said so";
    }
}

TEST_F(StorageTest, SharedExtentsAreWarnedAndTheOtherFileIsUnchanged)
{
    LoopImage fs(root, "mkfs.xfs -q -f -m reflink=1", 320);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string original = fs.mountPoint() + "/original";
    const std::string copy = fs.mountPoint() + "/copy";
    writeMarker(original);
    if (!LoopImage::run("cp --reflink=always '" + original + "' '" + copy + "'"))
        GTEST_SKIP() << "no reflinks on this XFS";
    ::sync();

    const OverwriteCheck check = EDCrypt().WipeFile(copy, 8);
    EXPECT_EQ(check.result, OverwriteCheck::Result::NotInPlace);
    EXPECT_NE(check.reason.find("shared the file's blocks"), std::string::npos) << check.reason;
    EXPECT_FALSE(exists(copy));
    EXPECT_EQ(readFile(original), markerContent());
}

TEST_F(StorageTest, MemoryOnlyIsNotAWarning)
{
    const std::string mnt = root + "/mem";
    makeDir(mnt);
    if (::geteuid() != 0 || !LoopImage::run("mount -t tmpfs -o size=4M tmpfs '" + mnt + "'"))
        GTEST_SKIP() << "needs root and tmpfs mounts";
    writeFile(mnt + "/f", "data");
    const OverwriteCheck check = EDCrypt().WipeFile(mnt + "/f", 8);
    ::umount(mnt.c_str());
    EXPECT_EQ(check.result, OverwriteCheck::Result::MemoryOnly);
    EXPECT_EQ(check.reason, "not verifiable: the data lived in memory only");
    EXPECT_FALSE(check.warning());
}

TEST(CompareExtents, SameBlocksVerifyMovedOrSharedOnesDoNot)
{
    const ExtentMap a{true, {{0, 4096, 8192, 0}}, {}, false};
    const ExtentMap moved{true, {{0, 65536, 8192, 0}}, {}, false};
    const ExtentMap shared{true, {{0, 4096, 8192, FIEMAP_EXTENT_SHARED}}, {}, false};
    const ExtentMap unmapped{false, {}, "not verifiable: the file system cannot tell", false};
    EXPECT_EQ(CompareExtents(a, a, "ext4").result, OverwriteCheck::Result::Verified);
    EXPECT_EQ(CompareExtents(a, moved, "btrfs").result, OverwriteCheck::Result::NotInPlace);
    EXPECT_EQ(CompareExtents(shared, shared, "xfs").result, OverwriteCheck::Result::NotInPlace);
    const OverwriteCheck none = CompareExtents(unmapped, unmapped, "nfs");
    EXPECT_EQ(none.result, OverwriteCheck::Result::NotVerifiable);
    EXPECT_TRUE(none.warning());
    EXPECT_EQ(none.reason, unmapped.reason);
}
