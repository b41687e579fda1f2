// Removals made durable a folder's batch at a time: one flush covers every
// removal done before it began, and a flush that failed is told to every
// removal it was to cover, even when a later flush succeeds.

#include "shred/system/descriptors.h"
#include "shred/run/folderflushes.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessivane;
using namespace treehelpers;

namespace {

struct Folder {
    Fd fd;
    ItemIdentity identity;
};

Folder openFolder(const std::string& path)
{
    Folder f{Fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), {}};
    struct stat st {};
    if (f.fd && ::fstat(f.fd.get(), &st) == 0)
        f.identity = IdentityOf(st);
    return f;
}

// A descriptor whose flush fails (a pipe cannot be synced).
struct FailingFlush {
    int ends[2] = {-1, -1};
    FailingFlush() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
    ~FailingFlush()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int fd() const { return ends[0]; }
};

class FolderFlushesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        makeDir(tempPath(tmp) + "/a");
        makeDir(tempPath(tmp) + "/b");
        a = openFolder(tempPath(tmp) + "/a");
        b = openFolder(tempPath(tmp) + "/b");
        ASSERT_TRUE(a.fd && b.fd);
    }

    QTemporaryDir tmp;
    Folder a, b;
    FolderFlushes flushes;
};

TEST_F(FolderFlushesTest, OneFlushCoversEveryRemovalOfTheFolderDoneBeforeIt)
{
    const std::uint64_t first = flushes.Removed();
    const std::uint64_t second = flushes.Removed();
    const std::uint64_t third = flushes.Removed();
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, second), "");
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, first), "");
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, third), "");
    EXPECT_EQ(flushes.Flushes(), 1u);
    // A removal after that flush began needs one of its own.
    const std::uint64_t later = flushes.Removed();
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, later), "");
    EXPECT_EQ(flushes.Flushes(), 2u);
    // Another folder's flush covers nothing of the first folder, nor the reverse.
    const std::uint64_t inB = flushes.Removed();
    EXPECT_EQ(flushes.Durable(b.fd.get(), b.identity, inB), "");
    EXPECT_EQ(flushes.Flushes(), 3u);
    const std::uint64_t inA = flushes.Removed();
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, inA), "");
    EXPECT_EQ(flushes.Flushes(), 4u);
}

TEST_F(FolderFlushesTest, AFailedFlushIsToldToEveryRemovalItWasToCover)
{
    const FailingFlush failing;
    const std::uint64_t before = flushes.Removed();
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, before), "");
    const std::uint64_t first = flushes.Removed();
    const std::uint64_t second = flushes.Removed();
    const std::uint64_t third = flushes.Removed();
    const std::string why = flushes.Durable(failing.fd(), a.identity, second);
    EXPECT_EQ(why.rfind("cannot sync the folder: ", 0), 0u) << why;
    // The batch's other removals hear the same, though the folder's own
    // descriptor would flush now without an error: what the failed flush
    // could not write may never be written.
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, first), why);
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, third), why);
    EXPECT_EQ(flushes.Flushes(), 2u);
    // The removal flushed before the failure, and one after it, are durable.
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, before), "");
    const std::uint64_t after = flushes.Removed();
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, after), "");
    EXPECT_EQ(flushes.Durable(a.fd.get(), a.identity, second), why);
}

} // namespace
