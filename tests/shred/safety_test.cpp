// A run reaches only what was chosen: items swapped during a run, other file
// systems inside a chosen folder, protected paths, permissions, sparse files,
// crowded folders and deep trees.

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/list/intake.h"
#include "shred/list/protectedpaths.h"
#include "shred/run/shredrun.h"
#include "treefixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

using namespace tessivane;
using namespace treehelpers;

namespace {

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Beside the shared tree: X, a chosen folder listed before A, and a secret
// outside that must survive every case byte for byte.
class SafetyTest : public TreeFixture {
public:
    void SetUp() override
    {
        TreeFixture::SetUp();
        X = root + "/X";
        makeDir(X);
        writeFile(X + "/x1", std::string(20000, 'x'));
        writeFile(outside + "/secret", secret);
    }

    // One at a time: the swaps happen at moments of the run's own thread.
    void run() { TreeFixture::run(1); }

    std::string X;
    const std::string secret = std::string(70000, 's');
};

struct SwapCase {
    const char* name;
    // Changes the tree once the run reaches the moment; returns the path
    // whose content must survive and that content.
    std::function<void(SafetyTest&)> arrange;
    const char* expectedInLog;
    friend void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }
};

class SwapTest : public SafetyTest, public ::testing::WithParamInterface<SwapCase> {};

void moveAway(const std::string& from, const std::string& to)
{
    ASSERT_EQ(::rename(from.c_str(), to.c_str()), 0) << from;
}

} // namespace

// X is listed first; while X's file is wiped (or, for the file cases, while
// A's own file is), an item of A is replaced. Whatever stands there then is
// left alone, and the log says so.
TEST_P(SwapTest, ReplacedItemsAreLeftAloneAndLogged)
{
    take(X);
    take(A);
    GetParam().arrange(*this);
    run();
    EXPECT_EQ(readFile(outside + "/secret"), secret);
    EXPECT_NE(allLines().find(GetParam().expectedInLog), std::string::npos) << allLines();
}

// A file with two chosen names; one of them is traded for a name outside
// the selection, before the file's turn or between two of its passes: the
// count of links is the same, but a name outside now shows the file, which
// is left alone from that moment.
class HardLinkTradeTest : public SafetyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HardLinkTradeTest, AChosenNameTradedForOneOutsideStopsTheWipe)
{
    const bool duringThePasses = GetParam();
    const std::string h1 = A + "/h1", h2 = A + "/h2", outsideName = outside + "/c";
    writeFile(h1, "CHOSEN");
    ASSERT_EQ(::link(h1.c_str(), h2.c_str()), 0);
    take(X);
    take(h1);
    take(h2);
    const auto trade = [&] {
        ASSERT_EQ(::unlink(h2.c_str()), 0);
        ASSERT_EQ(::link(h1.c_str(), outsideName.c_str()), 0);
    };
    if (duringThePasses) {
        surface.onPercent = [&, traded = false](const std::string& item, int percent) mutable {
            if (item == h1 && percent > 0 && !traded) {
                traded = true;
                trade();
            }
        };
    } else {
        surface.onItem = [&](const std::string& item) {
            if (item == X + "/x1")
                trade();
        };
    }
    run();
    // Before its turn nothing was written; during the passes, nothing more.
    EXPECT_EQ(readFile(outsideName) == "CHOSEN", !duringThePasses);
    EXPECT_EQ(readFile(outsideName).size(), 6U);
    EXPECT_NE(allLines().find("only 1 of them are chosen names now"), std::string::npos) << allLines();
    if (duringThePasses) {
        EXPECT_NE(allLines().find("left partly overwritten"), std::string::npos) << allLines();
    }
}

// A file chosen by its only name that gains a name outside during its
// passes: the wipe stops before the next pass and never empties it.
TEST_F(SafetyTest, AFileThatGainsANameOutsideDuringItsPassesStopsTheWipe)
{
    const std::string a1 = A + "/a1", outsideName = outside + "/c";
    take(a1);
    surface.onPercent = [&, linked = false](const std::string& item, int percent) mutable {
        if (item == a1 && percent > 0 && !linked) {
            linked = true;
            ASSERT_EQ(::link(a1.c_str(), outsideName.c_str()), 0);
        }
    };
    run();
    EXPECT_TRUE(exists(a1));
    EXPECT_EQ(readFile(outsideName).size(), readFile(a1).size());
    EXPECT_FALSE(readFile(outsideName).empty());
    EXPECT_NE(allLines().find("only 1 of them are chosen names now"), std::string::npos) << allLines();
    EXPECT_NE(allLines().find("left partly overwritten"), std::string::npos) << allLines();
}

INSTANTIATE_TEST_SUITE_P(Moments, HardLinkTradeTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "DuringThePasses" : "BeforeItsTurn"); });

INSTANTIATE_TEST_SUITE_P(
    Table, SwapTest,
    ::testing::Values(SwapCase{"FolderBecomesLinkToOutside",
                               [](SafetyTest& t) {
                                   t.surface.onItem = [&t](const std::string& item) {
                                       if (item == t.X + "/x1") {
                                           moveAway(t.A + "/B", t.root + "/B.moved");
                                           ::symlink(t.outside.c_str(), (t.A + "/B").c_str());
                                       }
                                   };
                               },
                               "by a symbolic link"},
                      SwapCase{"ChosenRootBecomesLink",
                               [](SafetyTest& t) {
                                   t.surface.onItem = [&t](const std::string& item) {
                                       if (item == t.X + "/x1") {
                                           moveAway(t.A, t.root + "/A.moved");
                                           ::symlink(t.outside.c_str(), t.A.c_str());
                                       }
                                   };
                               },
                               "by a symbolic link"},
                      SwapCase{"FileBecomesAnotherFileDuringItsWipe",
                               [](SafetyTest& t) {
                                   t.surface.onPercent = [&t](const std::string& item, int percent) {
                                       if (item == t.A + "/a1" && percent == 0) {
                                           moveAway(t.A + "/a1", t.root + "/a1.original");
                                           ASSERT_EQ(::link((t.outside + "/secret").c_str(), (t.A + "/a1").c_str()), 0);
                                       }
                                   };
                               },
                               "Error attempting to delete file '"},
                      SwapCase{"FileBecomesFolderDuringItsWipe",
                               [](SafetyTest& t) {
                                   t.surface.onPercent = [&t](const std::string& item, int percent) {
                                       if (item == t.A + "/a1" && percent == 0) {
                                           moveAway(t.A + "/a1", t.root + "/a1.original");
                                           makeDir(t.A + "/a1");
                                           writeFile(t.A + "/a1/inner", "inner");
                                       }
                                   };
                               },
                               "was replaced during its wipe"},
                      SwapCase{"FileReplacedBeforeItsTurn",
                               [](SafetyTest& t) {
                                   t.surface.onItem = [&t](const std::string& item) {
                                       if (item == t.X + "/x1") {
                                           moveAway(t.A + "/a1", t.root + "/a1.original");
                                           ASSERT_EQ(::link((t.outside + "/secret").c_str(), (t.A + "/a1").c_str()), 0);
                                       }
                                   };
                               },
                               "replaced since it was listed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafetyTest, FileSwappedDuringItsWipeIsPutBack)
{
    take(A);
    surface.onPercent = [&](const std::string& item, int percent) {
        if (item == A + "/a1" && percent == 0) {
            moveAway(A + "/a1", root + "/a1.original");
            writeFile(A + "/a1", "someone else's");
        }
    };
    run();
    // The other file keeps its name and content; the overwritten one is
    // reported, not silently left behind.
    EXPECT_EQ(readFile(A + "/a1"), "someone else's");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], records::file(A + "/a1",
                                    "cannot rename: the item was replaced during its wipe; the other item "
                                    "was put back and left alone"));
    EXPECT_TRUE(exists(A));
}

TEST_F(SafetyTest, ReadOnlyHardLinkedFileKeepsItsMode)
{
    ASSERT_EQ(::link((A + "/a1").c_str(), (outside + "/a1-link").c_str()), 0);
    ::chmod((A + "/a1").c_str(), 0444);
    take(A);
    run();
    EXPECT_EQ(modeOf(A + "/a1"), 0444u);
    EXPECT_EQ(modeOf(outside + "/a1-link"), 0444u);
    EXPECT_EQ(readFile(outside + "/a1-link"), kA1);
    EXPECT_NE(allLines().find("hard links"), std::string::npos);
}

TEST_F(SafetyTest, FolderThatCannotBeRemovedHasALine)
{
    makeDir(A + "/E");
    take(A);
    ImmutableGuard guard(A + "/E");
    if (!guard.active())
        GTEST_SKIP() << "no immutable flag on " << root;
    run();
    // At E's own entry only (A's walk does not try it again); A stays
    // because of E, which has its line, so A gets none.
    ASSERT_EQ(log.size(), 1u) << allLines();
    EXPECT_EQ(log[0].kind, ItemKind::Folder);
    EXPECT_EQ(log[0].path, A + "/E");
    EXPECT_EQ(log[0].reason.rfind("cannot remove the folder: ", 0), 0u) << allLines();
    EXPECT_TRUE(exists(A + "/E"));
    EXPECT_FALSE(exists(A + "/a1"));
}

TEST_F(SafetyTest, EveryOneCharacterNameTakenStillShreds)
{
    const std::string names = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string F = root + "/F";
    makeDir(F);
    for (const char c : names)
        writeFile(F + "/" + c, std::string(1, c));
    take(F);
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_FALSE(exists(F));
}

TEST_F(SafetyTest, TreeDeeperThanAPathCanBeIsShredded)
{
    // 200 levels of 40-character names: paths of about 8,200 bytes, built
    // one level at a time since no single path could name the bottom.
    const std::string level(40, 'd');
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::mkdirat(fd, "deep", 0755), 0);
    int at = ::openat(fd, "deep", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(::mkdirat(at, level.c_str(), 0755), 0);
        const int next = ::openat(at, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
    }
    const int file = ::openat(at, "bottom", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(file, "bottom", 6), 6);
    ::close(file);
    ::close(at);

    take(root + "/deep");
    EXPECT_EQ(list.Count(), 202u);
    EXPECT_GT(list.Item(1).File().size(), 8000u);
    run();
    EXPECT_TRUE(log.empty()) << allLines().substr(0, 400);
    EXPECT_FALSE(exists(root + "/deep"));
}

TEST_F(SafetyTest, SparseFileCostsItsDataNotItsSize)
{
    // On a 2 MiB file system, a 100 MB file with 8 KiB of data.
    const std::string small = root + "/small";
    makeDir(small);
    ScopedMount mount("-t tmpfs -o size=2M tmpfs", small);
    if (!mount.ok())
        GTEST_SKIP() << "needs root and tmpfs mounts";
    const std::string sparse = small + "/sparse";
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string data(8192, 'D');
        ASSERT_EQ(::pwrite(fd, data.data(), data.size(), 50'000'000), 8192);
        ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
        ::close(fd);
    }
    struct statvfs before {};
    ::statvfs(small.c_str(), &before);
    surface.percents.clear();
    take(sparse);
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_FALSE(exists(sparse));
    struct statvfs after {};
    ::statvfs(small.c_str(), &after);
    EXPECT_GE(after.f_bavail, before.f_bavail);
}

TEST_F(SafetyTest, AChosenFileOnAMountBesideAChosenFolderIsShredded)
{
    // The mount point holds a chosen file but is not chosen itself: it is
    // reached by its path, not from the folder above A that the run holds open.
    const std::string mnt = root + "/mnt";
    makeDir(mnt);
    ScopedMount mem("-t tmpfs -o size=1M tmpfs", mnt);
    if (!mem.ok())
        GTEST_SKIP() << "needs root and tmpfs mounts";
    writeFile(mnt + "/f", "chosen");
    writeFile(mnt + "/g", "kept");
    take(A);
    take(mnt + "/f");
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_FALSE(exists(A));
    EXPECT_FALSE(exists(mnt + "/f"));
    EXPECT_EQ(readFile(mnt + "/g"), "kept");
    EXPECT_EQ(readFile(outside + "/secret"), secret);
}

TEST_F(SafetyTest, OtherFileSystemsInsideAChosenFolderAreLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for mounts";
    // A bind mount of a folder of the same file system, and a tmpfs.
    makeDir(A + "/bound");
    makeDir(A + "/B/mem");
    ScopedMount bind("--bind '" + outside + "'", A + "/bound");
    ScopedMount mem("-t tmpfs -o size=1M tmpfs", A + "/B/mem");
    if (!bind.ok() || !mem.ok())
        GTEST_SKIP() << "mounts do not work here";
    writeFile(A + "/B/mem/inside", "kept");
    take(A);
    run();
    EXPECT_EQ(readFile(outside + "/secret"), secret);
    EXPECT_EQ(readFile(A + "/B/mem/inside"), "kept");
    EXPECT_TRUE(records::holds(log, ItemKind::Folder, A + "/bound", "another file system")) << allLines();
    EXPECT_TRUE(records::holds(log, ItemKind::Folder, A + "/B/mem", "another file system")) << allLines();
    EXPECT_FALSE(exists(A + "/a1"));
    EXPECT_FALSE(exists(A + "/B/b1"));
}

struct ProtectedCase {
    const char* path; // ROOT stands for the test's temporary folder
    bool refused;
    friend void PrintTo(const ProtectedCase& c, std::ostream* os) { *os << c.path; }
};

class ProtectedPathTest : public SafetyTest, public ::testing::WithParamInterface<ProtectedCase> {};

TEST_P(ProtectedPathTest, RefusedBeforeAnythingIsListed)
{
    ::symlink("/", (root + "/to-root").c_str());
    ::symlink(A.c_str(), (root + "/to-A").c_str());
    std::string path = GetParam().path;
    if (path.rfind("ROOT", 0) == 0)
        path = root + path.substr(4);
    EXPECT_EQ(ProtectedPathReason(path).has_value(), GetParam().refused) << path;
    const TakeResult r = Intake(list).TakePath(path);
    if (GetParam().refused) {
        EXPECT_EQ(r.kind, TakeResult::Kind::Refused);
        EXPECT_EQ(list.Count(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProtectedPathTest,
                         ::testing::Values(ProtectedCase{"/", true}, ProtectedCase{"//", true},
                                           ProtectedCase{"/./", true}, ProtectedCase{"/tmp/..", true},
                                           ProtectedCase{".", true}, ProtectedCase{"..", true},
                                           ProtectedCase{"ROOT/A/.", true}, ProtectedCase{"ROOT/A/..", true},
                                           ProtectedCase{"ROOT/to-root/", true}, ProtectedCase{"/proc", true},
                                           ProtectedCase{"/proc/self/status", true}, ProtectedCase{"/sys/kernel", true},
                                           ProtectedCase{"/dev", true}, ProtectedCase{"ROOT/A", false},
                                           ProtectedCase{"ROOT/A/", false}, ProtectedCase{"ROOT/to-A", false},
                                           ProtectedCase{"ROOT/missing", false}));

TEST_F(SafetyTest, MountPointGivenAsTargetIsRefused)
{
    const std::string mnt = root + "/mnt";
    makeDir(mnt);
    ScopedMount mount("-t tmpfs -o size=1M tmpfs", mnt);
    if (!mount.ok())
        GTEST_SKIP() << "needs root and tmpfs mounts";
    writeFile(mnt + "/inside", "kept");
    EXPECT_EQ(Intake(list).TakePath(mnt).kind, TakeResult::Kind::Refused);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(EscapeControlCharacters, NamesCannotBreakLinesSteerTerminalsOrReorderText)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        // Two names that differ must not look alike.
        {"back\\slash", "back\\\\slash"},
        {"two\\nlines", "two\\\\nlines"},
        // C1 controls: as raw bytes (not UTF-8) and as UTF-8 sequences.
        {"raw\x9b[2J", "raw\\x9B[2J"},
        {"raw\x85", "raw\\x85"},
        {"csi\xc2\x9b[2J", "csi\\xC2\\x9B[2J"},
        {"nel\xc2\x85", "nel\\xC2\\x85"},
        {"end\xc2\x9f", "end\\xC2\\x9F"},
        // The line and paragraph separators.
        {"a\xe2\x80\xa8z", "a\\xE2\\x80\\xA8z"},
        {"a\xe2\x80\xa9z", "a\\xE2\\x80\\xA9z"},
        // Bidirectional embeddings and overrides (U+202A-U+202E) ...
        {"a\xe2\x80\xaaz", "a\\xE2\\x80\\xAAz"},
        {"a\xe2\x80\xabz", "a\\xE2\\x80\\xABz"},
        {"a\xe2\x80\xacz", "a\\xE2\\x80\\xACz"},
        {"a\xe2\x80\xadz", "a\\xE2\\x80\\xADz"},
        {"invoice\xe2\x80\xaetxt.exe", "invoice\\xE2\\x80\\xAEtxt.exe"},
        // ... isolates (U+2066-U+2069) ...
        {"a\xe2\x81\xa6z", "a\\xE2\\x81\\xA6z"},
        {"a\xe2\x81\xa7z", "a\\xE2\\x81\\xA7z"},
        {"a\xe2\x81\xa8z", "a\\xE2\\x81\\xA8z"},
        {"a\xe2\x81\xa9z", "a\\xE2\\x81\\xA9z"},
        // ... and the marks (U+200E, U+200F, U+061C).
        {"a\xe2\x80\x8ez", "a\\xE2\\x80\\x8Ez"},
        {"a\xe2\x80\x8fz", "a\\xE2\\x80\\x8Fz"},
        {"a\xd8\x9cz", "a\\xD8\\x9Cz"},
        // Invisible characters that make two names look the same: the soft
        // hyphen, the zero-width space and the zero-width no-break space.
        {"a\xc2\xadz", "a\\xC2\\xADz"},
        {"a\xe2\x80\x8bz", "a\\xE2\\x80\\x8Bz"},
        {"a\xef\xbb\xbfz", "a\\xEF\\xBB\\xBFz"},
        // Bytes that are not UTF-8, each on its own.
        {"bad\xff\xfe.bin", "bad\\xFF\\xFE.bin"},
        {"cut\xc3", "cut\\xC3"},
        {"\xc0\xaf", "\\xC0\\xAF"},                   // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // above U+10FFFF
        {"latin1 caf\xe9", "latin1 caf\\xE9"},
        // Readable text of any script stays as it is, next to what is escaped.
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xd0\xbf\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xbe", "\xd0\xbf\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xbe"},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",
         "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"\xe6\x96\x87\xe4\xbb\xb6\xf0\x9f\x93\x84", "\xe6\x96\x87\xe4\xbb\xb6\xf0\x9f\x93\x84"},
        {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeControlCharacters(c.name), c.shown) << c.shown;
}

TEST_F(SafetyTest, AFileOnAReadOnlyFileSystemIsLeftWithAReasonInPlainWords)
{
    const std::string ro = root + "/ro";
    makeDir(ro);
    ScopedMount mount("-t tmpfs -o size=1M tmpfs", ro);
    if (!mount.ok())
        GTEST_SKIP() << "needs root and tmpfs mounts";
    writeFile(ro + "/f", "kept");
    ASSERT_TRUE(shell("mount -o remount,ro '" + ro + "'"));
    take(ro + "/f");
    run();
    ASSERT_EQ(surface.failures.size(), 1u) << allLines();
    EXPECT_EQ(surface.failures[0].errnum, EROFS) << allLines();
    EXPECT_EQ(surface.failures[0].cause, Cause::ReadOnlyFileSystem);
    EXPECT_NE(ExplainCause(Cause::ReadOnlyFileSystem).find("read-only"), std::string::npos);
    EXPECT_EQ(readFile(ro + "/f"), "kept");
}
