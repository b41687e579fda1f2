// The free-space wipe on real file systems in loop-mounted images: the old
// data of removed files is gone from the image afterwards, the free space is
// back, nothing else changed, and every way out removes the fill.

#include "LoopImage.h"
#include "clirunner.h"
#include "shred/freespace/freespace.h"
#include "shred/freespace/freespacestate.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <set>
#include <sstream>
#include <string>

using namespace clirunner;
using namespace tessivane;
using namespace treehelpers;

namespace {

constexpr char kMarker[] = "TESSIVANE-FREE-SPACE-MARKER-7c41e";
constexpr std::size_t kMarkerRecords = 200000;
// Small enough that the passes of a shred do not come round to the old
// blocks again on the small image: the old data stays, as the warning says.
constexpr std::size_t kShreddedMarkerRecords = 16000;
// ext4 fits in 64 MiB. btrfs keeps data and metadata apart only from
// 109 MiB up; below that it mixes them, and its metadata reserve then keeps
// a part of the data's space out of any writer's reach.
constexpr int kExt4MiB = 64;
constexpr int kBtrfsMiB = 110;
constexpr int kXfsMiB = 320;
// The free space after the wipe may differ by the folder blocks the fill
// folder's name cost in its parent.
constexpr std::uint64_t kFreeSlackBlocks = 16;
// Freed blocks are not discarded: a discard would punch them out of the
// image and hide whether the fill reached them (btrfs discards by default).
constexpr char kKeepFreedBlocks[] = "nodiscard";

std::string markerContent(std::size_t records = kMarkerRecords)
{
    std::string content;
    content.reserve(records * (sizeof kMarker - 1));
    for (std::size_t i = 0; i < records; ++i)
        content += kMarker;
    return content;
}

std::size_t markersIn(const std::string& image)
{
    const std::string bytes = readFile(image);
    std::size_t n = 0;
    for (std::size_t at = bytes.find(kMarker); at != std::string::npos; at = bytes.find(kMarker, at + 1))
        ++n;
    return n;
}

struct FreeSpace {
    std::uint64_t bytes = 0;
    std::uint64_t block = 0;
};

FreeSpace freeSpace(const std::string& folder)
{
    struct statvfs v {};
    ::statvfs(folder.c_str(), &v);
    return {static_cast<std::uint64_t>(v.f_bfree) * v.f_frsize, static_cast<std::uint64_t>(v.f_frsize)};
}

// The clusters ext4 keeps back from every writer, as its setting says.
std::string reserveOf(const std::string& mountPoint)
{
    struct stat st {};
    if (::stat(mountPoint.c_str(), &st) != 0)
        return {};
    char link[4096];
    const std::string sys = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    const ssize_t n = ::readlink(sys.c_str(), link, sizeof link - 1);
    if (n <= 0)
        return {};
    const std::string name = std::string(link, static_cast<std::size_t>(n)).substr(std::string(link, n).rfind('/') + 1);
    std::string value = readFile("/sys/fs/ext4/" + name + "/reserved_clusters");
    value.erase(value.find_last_not_of('\n') + 1);
    return value;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

bool holdsFillFolder(const std::string& folder)
{
    for (const std::string& name : namesIn(folder))
        if (name.rfind(kFillFolderPrefix, 0) == 0)
            return true;
    return false;
}

// Files that must come through the wipe unchanged.
void writeKeptFiles(const std::string& folder)
{
    makeDir(folder);
    makeDir(folder + "/sub");
    writeFile(folder + "/letter.txt", "keep me");
    writeFile(folder + "/sub/photo.raw", std::string(300000, 'p'));
    writeFile(folder + "/sub/empty", "");
}

class FreeSpaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tempPath(tmp);
        state = root + "/state";
        // The wipe records its fill under the user's state folder: here, a
        // temporary one (the children started below inherit it).
        if (const char* before = std::getenv("XDG_STATE_HOME"))
            savedState = before;
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    void TearDown() override
    {
        if (savedState)
            ::setenv("XDG_STATE_HOME", savedState->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    std::string stateFile() const { return state + "/tessivane/free-space"; }

    QTemporaryDir tmp;
    std::string root, state;
    std::optional<std::string> savedState;
};

// The wipe on an ext4 image of its own, mounted at `mnt`: should a refusal
// fail, only the image fills. `before` is its free space at the start.
class FreeSpaceExt4Test : public FreeSpaceTest {
protected:
    void SetUp() override
    {
        FreeSpaceTest::SetUp();
        fs.emplace(root, "mkfs.ext4 -q -F", kExt4MiB);
        if (!fs->ok())
            GTEST_SKIP() << fs->why();
        mnt = fs->mountPoint();
        before = freeSpace(mnt);
        reserve = reserveOf(mnt);
    }

    std::optional<LoopImage> fs;
    std::string mnt;
    FreeSpace before;
    std::string reserve; // the file system's own reserve, given back on every way out
};

struct ImageCase {
    const char* name;
    const char* mkfs;
    int megabytes;
    int status; // btrfs has snapshots to name; ext4's reserve is reached as root
};

class FreeSpaceImageTest : public FreeSpaceTest, public ::testing::WithParamInterface<ImageCase> {};

} // namespace

TEST_P(FreeSpaceImageTest, OldDataOfRemovedFilesIsGoneAndNothingElseChanged)
{
    const ImageCase& c = GetParam();
    LoopImage fs(root, c.mkfs, c.megabytes, kKeepFreedBlocks);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string mnt = fs.mountPoint();
    writeKeptFiles(mnt + "/kept");
    writeFile(mnt + "/secret", markerContent());
    ::sync();
    ASSERT_EQ(std::remove((mnt + "/secret").c_str()), 0); // removed, not shredded
    ::sync();
    ASSERT_GT(markersIn(fs.image()), 0U) << "the marker never reached the image";
    const auto keptBefore = snapshot(mnt + "/kept");
    const auto namesBefore = namesIn(mnt);
    const FreeSpace before = freeSpace(mnt);

    const Outcome run = runPiped({"--yes", "--free-space", mnt});
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find("tessivane-shred: filled "), std::string::npos) << run.output;

    const FreeSpace after = freeSpace(mnt);
    const std::uint64_t slack = kFreeSlackBlocks * before.block;
    EXPECT_LE(after.bytes, before.bytes + slack);
    EXPECT_GE(after.bytes + slack, before.bytes);
    EXPECT_EQ(snapshot(mnt + "/kept"), keptBefore);
    EXPECT_EQ(namesIn(mnt), namesBefore);
    EXPECT_TRUE(fillrecords::Read(stateFile()).empty());
    ASSERT_TRUE(fs.unmount());
    EXPECT_EQ(markersIn(fs.image()), 0U) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Table, FreeSpaceImageTest,
                         ::testing::Values(ImageCase{"ext4", "mkfs.ext4 -q -F", kExt4MiB, 0},
                                           ImageCase{"btrfs", "mkfs.btrfs -q -f", kBtrfsMiB, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeSpaceTest, OnBtrfsTheOldDataAShredWarnedAboutIsGoneAfterTheWipe)
{
    LoopImage fs(root, "mkfs.btrfs -q -f", kBtrfsMiB, kKeepFreedBlocks);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string file = fs.mountPoint() + "/secret";
    writeFile(file, markerContent(kShreddedMarkerRecords));
    ::sync();
    const Outcome shred = runPiped({"--yes", file});
    ::sync();
    ASSERT_TRUE(shred.status == 4 || shred.status == 0) << shred.output;
    if (markersIn(fs.image()) == 0) {
        // A transaction committed during the shred (a sync elsewhere) let
        // btrfs reuse the original blocks for a later pass: nothing old is
        // left for the wipe to reach this time.
        GTEST_SKIP() << "btrfs overwrote the old blocks during the shred; nothing was left for the wipe";
    }
    ASSERT_EQ(shred.status, 4) << "the old data remains, and nothing said so\n" << shred.output;
    ASSERT_NE(shred.output.find("old data may remain on the storage"), std::string::npos) << shred.output;

    const Outcome wipe = runPiped({"--yes", "--free-space", fs.mountPoint()});
    EXPECT_EQ(wipe.status, 4) << wipe.output;
    EXPECT_NE(wipe.output.find("snapshots"), std::string::npos) << wipe.output;
    ASSERT_TRUE(fs.unmount());
    EXPECT_EQ(markersIn(fs.image()), 0U) << wipe.output;
}

namespace {

// A start of the front end (one that shreds a file of the test's own): it
// removes what earlier wipes left behind, or says why not.
Outcome startAgain(const std::string& root)
{
    writeFile(root + "/listed", "x");
    return runPiped({"--yes", root + "/listed"});
}

} // namespace

// Stop signals halfway through the fill: the fill is removed first, and a
// second signal waits for that instead of leaving the file system full.
class FreeSpaceSignalTest : public FreeSpaceExt4Test, public ::testing::WithParamInterface<StopSignalCase> {};

TEST_P(FreeSpaceSignalTest, InterruptedHalfwayTheFillIsRemovedAndTheSpaceIsBack)
{
    const StopSignalCase& c = GetParam();
    int master = -1;
    const pid_t pid = startOnTerminal({"--yes", "--free-space", mnt}, master, c.ignoredAtStart);
    ASSERT_GT(pid, 0);
    // The signals once the progress line shows the fill half done.
    std::string output = readUntilPercent(master, 50, 99);
    ASSERT_TRUE(somePercentBetween(output, 50, 99)) << output;
    const int status = stopWith(c.sent, pid, master, output);
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(std::string("tessivane-shred: interrupted by ") + c.name + " after "), std::string::npos)
        << output;
    EXPECT_NE(output.find("the fill was removed and the free space is back"), std::string::npos) << output;
    EXPECT_FALSE(holdsFillFolder(mnt));
    const FreeSpace after = freeSpace(mnt);
    EXPECT_GE(after.bytes + kFreeSlackBlocks * before.block, before.bytes);
    EXPECT_TRUE(fillrecords::Read(stateFile()).empty());
    EXPECT_EQ(reserveOf(mnt), reserve);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeSpaceSignalTest,
                         ::testing::Values(StopSignalCase{{SIGINT}, 0, 130, "SIGINT"},
                                           StopSignalCase{{SIGTERM}, 0, 143, "SIGTERM"},
                                           StopSignalCase{{SIGHUP}, 0, 129, "SIGHUP"},
                                           // Ctrl-C pressed twice: the second waits for the removal.
                                           StopSignalCase{{SIGINT, SIGINT, SIGTERM}, 0, 130, "SIGINT"},
                                           // Under nohup a hang-up goes unnoticed; Ctrl-C still stops.
                                           StopSignalCase{{SIGHUP, SIGINT}, SIGHUP, 130, "SIGINT"}));

namespace {

// Whether the process no longer has `signal` pending (taken by it), polled
// for up to a few seconds.
bool signalTaken(pid_t pid, int signal)
{
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    for (int look = 0; look < 500; ++look) {
        std::istringstream in(readFile(status));
        bool pending = false;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0)
                pending = pending || (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1U);
        if (!pending)
            return true;
        ::usleep(10000);
    }
    return false;
}

} // namespace

// SIGTERM, then Ctrl-C while the fill is removed: the line names the first.
TEST_F(FreeSpaceExt4Test, TheFirstOfTwoStopSignalsIsTheOneNamed)
{
    int master = -1;
    const pid_t pid = startOnTerminal({"--yes", "--free-space", mnt}, master);
    ASSERT_GT(pid, 0);
    std::string output = readUntilPercent(master, 30, 99);
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(signalTaken(pid, SIGTERM));
    const int status = stopWith({SIGINT}, pid, master, output);
    EXPECT_EQ(status, 143) << output;
    EXPECT_NE(output.find("tessivane-shred: interrupted by SIGTERM after "), std::string::npos) << output;
    EXPECT_FALSE(holdsFillFolder(mnt));
}

TEST_F(FreeSpaceExt4Test, AFillLeftByAKilledWipeIsRemovedAtTheNextStart)
{
    int master = -1;
    const pid_t pid = startOnTerminal({"--yes", "--free-space", mnt}, master);
    ASSERT_GT(pid, 0);
    ASSERT_NE(readUntil(master, "%"), "");
    ::kill(pid, SIGKILL); // no chance to clean up
    drain(master);
    ::close(master);
    waitFor(pid);
    ASSERT_TRUE(holdsFillFolder(mnt));
    ASSERT_EQ(fillrecords::Read(stateFile()).size(), 1U);

    // A dry run changes nothing: it says what the next start will do.
    writeFile(root + "/listed", "x");
    const Outcome dry = runPiped({"--dry-run", root + "/listed"});
    EXPECT_EQ(dry.status, 0) << dry.output;
    EXPECT_NE(dry.output.find("is removed at the next start that is not a dry run"), std::string::npos) << dry.output;
    EXPECT_TRUE(holdsFillFolder(mnt));
    EXPECT_EQ(fillrecords::Read(stateFile()).size(), 1U);

    // Any other start of the front end.
    const Outcome next = startAgain(root);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("removed the free-space fill '"), std::string::npos) << next.output;
    EXPECT_FALSE(holdsFillFolder(mnt));
    EXPECT_TRUE(fillrecords::Read(stateFile()).empty());
    EXPECT_GE(freeSpace(mnt).bytes + kFreeSlackBlocks * before.block, before.bytes);
}

namespace {

// Whether `mnt` is mounted from a loop device: the wipes below run in the
// engine itself, with no refusal of the front end in between.
bool onLoopDevice(const std::string& mnt)
{
    return shell("findmnt -n -o SOURCE '" + mnt + "'").output.rfind("/dev/loop", 0) == 0;
}

// Pauses the wipe at its first progress; counts what comes while paused.
struct PausingFill : FreeSpaceEvents {
    FreeSpaceWipe* wipe = nullptr;
    std::atomic<int> told{0};
    std::atomic<std::uint64_t> writtenAtPause{0};
    std::atomic<bool> letGo{false};
    std::atomic<int> whilePaused{0};
    std::stop_source* stopAtThird = nullptr;
    void Progress(const FreeSpaceProgress& progress) override
    {
        if (told++ == 0) {
            writtenAtPause = progress.written;
            wipe->SetPaused(true);
            return;
        }
        if (!letGo)
            ++whilePaused;
        if (stopAtThird && told == 3)
            stopAtThird->request_stop();
    }
};

bool eventually(const std::function<bool()>& ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// Paused after its first buffer, the wipe writes nothing until let go, then
// goes on; a stop is seen at the very next look and removes the fill.
TEST_F(FreeSpaceExt4Test, APausedWipeWritesNothingUntilLetGoAndAStopEndsItAtTheNextLook)
{
    ASSERT_TRUE(onLoopDevice(mnt));
    FreeSpaceWipe wipe(mnt, stateFile());
    ASSERT_FALSE(wipe.Plan().refused) << wipe.Plan().reason;
    std::stop_source stop;
    PausingFill events;
    events.wipe = &wipe;
    events.stopAtThird = &stop;
    auto run = std::async(std::launch::async, [&] { return wipe.Run(stop.get_token(), events); });
    ASSERT_TRUE(eventually([&] { return events.told > 0; }));
    // Held: looked at from outside, nothing more is told.
    EXPECT_TRUE(holdsFillFolder(mnt));
    EXPECT_EQ(events.told, 1);
    events.letGo = true;
    wipe.SetPaused(false);
    const FreeSpaceOutcome out = run.get();
    EXPECT_EQ(events.whilePaused, 0);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(events.told, 3); // no buffer after the one that saw the stop
    EXPECT_TRUE(out.removalError.empty()) << out.removalError;
    EXPECT_FALSE(holdsFillFolder(mnt));
    EXPECT_TRUE(fillrecords::Read(stateFile()).empty());
    EXPECT_GE(freeSpace(mnt).bytes + kFreeSlackBlocks * before.block, before.bytes);
}

TEST_F(FreeSpaceExt4Test, AStopReachesAPausedWipeAtOnceAndTheFillIsRemoved)
{
    ASSERT_TRUE(onLoopDevice(mnt));
    FreeSpaceWipe wipe(mnt, stateFile());
    ASSERT_FALSE(wipe.Plan().refused) << wipe.Plan().reason;
    std::stop_source stop;
    PausingFill events;
    events.wipe = &wipe;
    auto run = std::async(std::launch::async, [&] { return wipe.Run(stop.get_token(), events); });
    ASSERT_TRUE(eventually([&] { return events.told > 0; }));
    stop.request_stop();
    const FreeSpaceOutcome out = run.get();
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(events.told, 1);
    EXPECT_EQ(out.written, events.writtenAtPause.load());
    EXPECT_TRUE(out.removalError.empty()) << out.removalError;
    EXPECT_FALSE(holdsFillFolder(mnt));
    EXPECT_TRUE(fillrecords::Read(stateFile()).empty());
    EXPECT_EQ(reserveOf(mnt), reserve);
}

TEST_F(FreeSpaceTest, OnlyMarkedFillFoldersInTheChosenFolderAreTakenWithoutARecord)
{
    // A fill whose record was lost (another state folder) is found by its
    // marker in the folder that is wiped; a folder that only looks like one
    // is left alone, and so is a fill a running wipe still holds.
    const std::string dir = root + "/dir";
    makeDir(dir);
    const OpenFolder open = OpenFolderByPath(dir, FolderAccess::AsItIs);
    Keystream random;
    FillFolder held = FillFolder::Create(open, dir, random);
    const std::string lookalike = dir + "/" + kFillFolderPrefix + "notours";
    makeDir(lookalike);
    writeFile(lookalike + "/f1", "someone's file");
    // As a crash leaves one: the marker and fill files, nobody holding it.
    const std::string crashed = dir + "/" + kFillFolderPrefix + "crashed";
    makeDir(crashed);
    writeFile(crashed + "/" + kFillMarkerName,
              "Tessivane free-space fill: random data that fills the free space for a moment.\n");
    writeFile(crashed + "/f1", "fill");
    writeFile(crashed + "/s1", "fill");

    const std::vector<LeftoverFill> removed = RemoveLeftoverFills(stateFile(), dir);
    ASSERT_EQ(removed.size(), 1U);
    EXPECT_EQ(removed[0].path, crashed);
    EXPECT_TRUE(removed[0].removed) << removed[0].reason;
    EXPECT_FALSE(exists(crashed));
    EXPECT_EQ(readFile(lookalike + "/f1"), "someone's file");
    EXPECT_TRUE(exists(held.path()));
    EXPECT_EQ(held.Remove(), "");
    EXPECT_FALSE(exists(held.path()));
}

struct RefusalCase {
    const char* name;
    const char* mount; // made before the run ('%P' is the place), or nullptr
    bool immutable;
    int status;
    const char* says;
};

class FreeSpaceRefusalTest : public FreeSpaceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FreeSpaceRefusalTest, RefusesWhatItCannotHonestlyDoAndChangesNothing)
{
    const RefusalCase& c = GetParam();
    // A folder the user may not write in lies on an image of its own:
    // should the refusal fail, only the image fills.
    std::optional<LoopImage> image;
    if (c.immutable) {
        makeDir(root + "/img");
        image.emplace(root + "/img", "mkfs.ext4 -q -F", kExt4MiB);
        if (!image->ok())
            GTEST_SKIP() << image->why();
    }
    const std::string place = (image ? image->mountPoint() : root) + "/place";
    makeDir(place);
    bool mounted = false;
    if (c.mount) {
        std::string command = c.mount;
        for (std::size_t at; (at = command.find("%P")) != std::string::npos;)
            command.replace(at, 2, place);
        if (::geteuid() != 0 || !LoopImage::run(command))
            GTEST_SKIP() << "needs root and " << c.mount;
        mounted = true;
    }
    std::optional<ImmutableGuard> locked;
    if (c.immutable) {
        locked.emplace(place);
        if (!locked->active())
            GTEST_SKIP() << "no immutable flag here";
    }
    const std::string target = std::string(c.name) == "missing" ? place + "/gone" : place;
    const Outcome run = runPiped({"--yes", "--free-space", target});
    locked.reset();
    const std::set<std::string> names = namesIn(place);
    if (mounted)
        ::umount2(place.c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(names, (std::set<std::string>{".", ".."}));
    EXPECT_FALSE(exists(stateFile()));
}

// A file is not a folder to fill. Without --yes and without a terminal, so
// that a missing refusal would stop at the question.
TEST_F(FreeSpaceTest, AFileIsRefusedAsNotAFolder)
{
    writeFile(root + "/file", "x");
    const Outcome run = runPiped({"--free-space=" + root + "/file"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("is not a folder"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("replaced since it was listed"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(root + "/file"), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreeSpaceRefusalTest,
    ::testing::Values(
        RefusalCase{"tmpfs", "mount -t tmpfs -o size=4M tmpfs '%P'", false, 2,
                    "is on tmpfs, which lives in memory: there is no free space on storage to wipe"},
        RefusalCase{"readonly", "mount --bind -o ro '%P' '%P'", false, 2, "is on a read-only file system"},
        RefusalCase{"immutable", nullptr, true, 2, "cannot be written in"},
        RefusalCase{"missing", nullptr, false, 1, "cannot be opened as a folder: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeSpaceExt4Test, NothingIsFilledWithoutAYesOrWithPathsOrOnADryRun)
{
    const std::set<std::string> names = namesIn(mnt);
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> typed; // on a terminal, else piped
        int status;
        const char* says;
    } cases[] = {
        {{"--dry-run", "--free-space", mnt}, std::nullopt, 0, "MiB to fill with random data"},
        {{"--free-space", mnt, mnt + "/x"}, std::nullopt, 2, "--free-space takes no PATH"},
        {{"--yes", "--report", root + "/r.json", "--free-space", mnt}, std::nullopt, 2, "--free-space writes no --report"},
        {{"--yes", "--log=" + root + "/l.txt", "--free-space", mnt}, std::nullopt, 2, "--free-space writes no --log"},
        {{"--free-space", mnt}, std::nullopt, 3, "no terminal to confirm on; nothing was changed"},
        {{"--free-space", mnt}, std::string("Yes please\n"), 3, "not confirmed; nothing was changed"},
        {{"--free-space", mnt}, std::string(""), 3, "not confirmed; nothing was changed"}, // Ctrl-D
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.typed ? "typed '" + *c.typed + "'" : "piped"));
        const Outcome run = c.typed ? runOnTerminal(c.args, *c.typed + (c.typed->empty() ? "\x04" : ""))
                                    : runPiped(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(namesIn(mnt), names);
        EXPECT_EQ(freeSpace(mnt).bytes, before.bytes);
        EXPECT_FALSE(exists(root + "/r.json"));
        EXPECT_FALSE(exists(root + "/l.txt"));
    }
}

namespace {

// The fill folders directly inside a folder.
std::vector<std::string> fillFoldersIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& name : namesIn(folder))
        if (name.rfind(kFillFolderPrefix, 0) == 0)
            out.push_back(folder + "/" + name);
    return out;
}



struct FaultCase {
    const char* call;
    const char* when; // strace's count: "3" the third call, "3+" every call from the third on
    int status;       // of the wipe with the fault
    const char* says;
};

class FreeSpaceFaultTest : public FreeSpaceExt4Test, public ::testing::WithParamInterface<FaultCase> {};

} // namespace

// A system call of the wipe fails once (or from some point on) with an I/O
// error: the wipe says so and fails; a fill it could not remove keeps its
// marker and its record, and the next start removes it; nothing is ever
// left unmarked or unrecorded.
TEST_P(FreeSpaceFaultTest, AFailingCallNeverLeavesAFillBehindForGood)
{
    const FaultCase& c = GetParam();
    if (!haveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/setup test)";
    const Outcome run = runShredWithFault(c.call, c.when, {"--yes", "--free-space", mnt});
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("every free block"), std::string::npos) << run.output;
    const std::vector<std::string> left = fillFoldersIn(mnt);
    const std::vector<fillrecords::Entry> records = fillrecords::Read(stateFile());
    for (const std::string& fill : left) {
        EXPECT_TRUE(exists(fill + "/" + kFillMarkerName)) << fill << " was left without its marker\n" << run.output;
        EXPECT_NE(run.output.find("the fill could not be removed: "), std::string::npos) << run.output;
    }
    EXPECT_EQ(records.size(), left.size()) << run.output;
    EXPECT_EQ(reserveOf(mnt), reserve) << run.output;
    if (left.empty()) {
        EXPECT_EQ(run.output.find("the fill remains"), std::string::npos) << run.output;
    }

    const Outcome next = startAgain(root);
    EXPECT_EQ(next.status, 0) << next.output;
    if (!left.empty()) {
        EXPECT_NE(next.output.find("removed the free-space fill '" + left.front() + "'"), std::string::npos)
            << next.output;
    }
    EXPECT_TRUE(fillFoldersIn(mnt).empty()) << next.output;
    EXPECT_TRUE(fillrecords::Read(stateFile()).empty()) << next.output;
    EXPECT_GE(freeSpace(mnt).bytes + kFreeSlackBlocks * before.block, before.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreeSpaceFaultTest,
    ::testing::Values(
        // The removal cannot list the fill folder: once, then every time.
        FaultCase{"getdents64", "3", 1, "the fill could not be removed: cannot list the fill folder"},
        FaultCase{"getdents64", "4", 1, "the fill could not be removed: cannot list the fill folder"},
        FaultCase{"getdents64", "3+", 1, "the fill could not be removed: cannot list the fill folder"},
        // The removal cannot remove a fill file, or anything at all.
        FaultCase{"unlinkat", "2", 1, "the fill could not be removed: cannot remove the fill file"},
        FaultCase{"unlinkat", "1+", 1, "the fill could not be removed: cannot remove the fill file"},
        // The fill folder cannot be opened once made, the marker not made,
        // the first fill file not made.
        FaultCase{"openat2", "1", 1, "cannot open the fill folder"},
        FaultCase{"openat2", "2", 1, "cannot mark the fill folder"},
        FaultCase{"openat2", "3", 1, "cannot make a fill file"},
        // The storage does not take the fill's data: a failure, not "full"
        // (the first flush is the record's).
        FaultCase{"fdatasync", "2", 1, "the free-space wipe failed: cannot flush the fill to storage"},
        FaultCase{"syncfs", "1", 1, "the free-space wipe failed: cannot flush the fill to storage"},
        // Writes fail while the reserve is lowered for the last blocks.
        FaultCase{"pwrite64", "20+", 1, "the free-space wipe failed: cannot write the fill"}),
    [](const auto& info) {
        std::string when = info.param.when;
        if (when.back() == '+')
            when = when.substr(0, when.size() - 1) + "on";
        return std::string(info.param.call) + "_" + when;
    });

#ifdef FAULT_SHIM
namespace {

// A failing call on the reserve's own setting, the nth of its kind there.
struct ReserveFaultCase {
    const char* call;
    int at; // 1: while the reserve is lowered, 2: while it is given back
};

class FreeSpaceReserveFaultTest : public FreeSpaceExt4Test,
                                  public ::testing::WithParamInterface<ReserveFaultCase> {};

} // namespace

// Lowering or giving back ext4's reserve fails: the reserve is back as it
// was by the end of the run, or the run says it is not and the next start
// gives it back; the fill is gone either way.
TEST_P(FreeSpaceReserveFaultTest, TheReserveIsBackAfterEveryFault)
{
    const ReserveFaultCase& c = GetParam();
    if (::geteuid() != 0 || reserve.empty() || reserve == "0")
        GTEST_SKIP() << "only root lowers ext4's reserve";
    const Outcome run = runShredWithShim(c.call, "reserved_clusters", c.at, EIO, {"--yes", "--free-space", mnt});
    EXPECT_NE(run.status, 134) << run.output;
    EXPECT_TRUE(fillFoldersIn(mnt).empty()) << run.output;
    if (reserveOf(mnt) != reserve) {
        EXPECT_NE(run.output.find("warning: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("reserve"), std::string::npos) << run.output;
        EXPECT_NE(run.status, 0) << run.output;
    }
    const Outcome next = startAgain(root);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(reserveOf(mnt), reserve) << run.output << next.output;
}

INSTANTIATE_TEST_SUITE_P(Table, FreeSpaceReserveFaultTest,
                         ::testing::Values(ReserveFaultCase{"openat", 1}, ReserveFaultCase{"write", 1},
                                           ReserveFaultCase{"openat", 2}, ReserveFaultCase{"write", 2}),
                         [](const auto& info) {
                             return std::string(info.param.call) + "_" + std::to_string(info.param.at);
                         });
#endif

// A wipe killed halfway leaves its fill; the disk is then unmounted and
// comes back on another device number at another place. Starts in between
// say the fill is pending and keep its record; the first start after the
// disk is back removes it there.
TEST_F(FreeSpaceExt4Test, AFillIsRemovedWhenItsDiskComesBackElsewhere)
{
    int master = -1;
    const pid_t pid = startOnTerminal({"--yes", "--free-space", mnt}, master);
    ASSERT_GT(pid, 0);
    ASSERT_NE(readUntil(master, "%"), "");
    ::kill(pid, SIGKILL);
    drain(master);
    ::close(master);
    waitFor(pid);
    ASSERT_EQ(fillFoldersIn(mnt).size(), 1U);
    const std::string fillName = fillFoldersIn(mnt).front().substr(mnt.size());
    ASSERT_TRUE(fs->unmount());

    for (int start = 0; start < 2; ++start) {
        const Outcome away = startAgain(root);
        EXPECT_EQ(away.status, 0) << away.output;
        EXPECT_NE(away.output.find("is still pending: its disk is not mounted here now"), std::string::npos)
            << away.output;
        EXPECT_EQ(fillrecords::Read(stateFile()).size(), 1U) << away.output;
    }

    // The loop device it had is taken by another image meanwhile.
    const std::string other = root + "/other.img";
    ASSERT_TRUE(LoopImage::run("truncate -s 1M '" + other + "'"));
    const std::string taken = root + "/taken";
    ASSERT_EQ(std::system(("losetup --find --show '" + other + "' > '" + taken + "'").c_str()), 0);
    std::string otherDevice = readFile(taken);
    otherDevice.erase(otherDevice.find_last_not_of('\n') + 1);
    const std::string elsewhere = root + "/elsewhere";
    makeDir(elsewhere);
    {
        ScopedMount back("-o loop '" + fs->image() + "'", elsewhere);
        ASSERT_TRUE(back.ok());
        struct stat now {};
        ASSERT_EQ(::stat(elsewhere.c_str(), &now), 0);
        ASSERT_TRUE(exists(elsewhere + fillName));
        const Outcome home = startAgain(root);
        EXPECT_EQ(home.status, 0) << home.output;
        EXPECT_NE(home.output.find("removed the free-space fill '" + elsewhere + fillName + "'"), std::string::npos)
            << home.output;
        EXPECT_FALSE(exists(elsewhere + fillName));
        EXPECT_TRUE(fillrecords::Read(stateFile()).empty());
        EXPECT_GE(freeSpace(elsewhere).bytes + kFreeSlackBlocks * before.block, before.bytes);
    }
    LoopImage::run("losetup -d '" + otherDevice + "'");
}

// Where no record of a fill can be kept, no fill is made: cut short, it
// would be forgotten and keep the space.
TEST_F(FreeSpaceExt4Test, AWipeWhoseFillCannotBeRecordedIsRefusedBeforeAnythingIsMade)
{
    const struct {
        const char* name;
        std::function<void(const std::string& tessivaneState)> make;
    } cases[] = {
        {"the state folder is a file", [](const std::string& s) { writeFile(s, "not a folder"); }},
        {"the state file is a FIFO",
         [](const std::string& s) {
             makeDir(s);
             ::mkfifo((s + "/free-space").c_str(), 0600);
         }},
        {"the state file is a folder", [](const std::string& s) { makeDir(s); makeDir(s + "/free-space"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string here = state + "/tessivane";
        LoopImage::run("rm -rf '" + state + "'");
        makeDir(state);
        c.make(here);
        const Outcome run = runPiped({"--yes", "--free-space", mnt});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot record the fill in '" + stateFile() + "'"), std::string::npos) << run.output;
        EXPECT_TRUE(fillFoldersIn(mnt).empty());
        EXPECT_EQ(freeSpace(mnt).bytes, before.bytes);
    }
}

// The first line and the question name the file system filled, its device
// and its mount point; a folder where a disk is not mounted (an empty mount
// point) shows as a folder of the file system above it.
TEST_F(FreeSpaceExt4Test, TheLineAndTheQuestionNameTheDeviceAndTheMountPoint)
{
    const Outcome planned = runPiped({"--dry-run", "--free-space", mnt});
    EXPECT_EQ(planned.status, 0) << planned.output;
    EXPECT_NE(planned.output.find("tessivane-shred: the free space of '" + mnt + "' (ext4 on /dev/loop"),
              std::string::npos)
        << planned.output;
    EXPECT_NE(planned.output.find(", mounted at '" + mnt + "'): "), std::string::npos) << planned.output;
    EXPECT_EQ(planned.output.find("is not a mount point"), std::string::npos) << planned.output;

    const Outcome asked = runOnTerminal({"--free-space", mnt}, "no\n");
    EXPECT_EQ(asked.status, 3) << asked.output;
    EXPECT_NE(asked.output.find("Type yes to fill the free space of ext4 on /dev/loop"), std::string::npos)
        << asked.output;

    // Unmounted: the same path is a plain folder of the file system above.
    ASSERT_TRUE(fs->unmount());
    const Outcome bare = runPiped({"--dry-run", "--free-space", mnt});
    EXPECT_EQ(bare.status, 0) << bare.output;
    EXPECT_NE(bare.output.find("note: '" + mnt + "' is not a mount point: the file system filled is the one mounted at '"),
              std::string::npos)
        << bare.output;
    EXPECT_EQ(bare.output.find("mounted at '" + mnt + "'"), std::string::npos) << bare.output;
}

struct SmallFilesCase {
    const char* name;
    const char* mkfs;
    const char* options;
    int megabytes;
    int status;         // xfs keeps a small reserve of its own
    bool everyBlock;    // says every free block was reached
};

class FreeSpaceSmallFilesTest : public FreeSpaceTest, public ::testing::WithParamInterface<SmallFilesCase> {};

// Many small letters removed with plain rm lie where ext4 keeps its
// reserve as often as anywhere, and their names stay in the journal's old
// copies of the folder: run as root, the wipe takes every free block, the
// reserve included (and gives it back), then pushes the journal round.
// Neither a letter nor its name is left anywhere on the image.
TEST_P(FreeSpaceSmallFilesTest, EveryRemovedSmallFileAndItsNameIsGoneFromTheImage)
{
    const SmallFilesCase& c = GetParam();
    LoopImage fs(root, c.mkfs, c.megabytes, c.options);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string mnt = fs.mountPoint();
    constexpr int kLetters = 24;
    for (int i = 0; i < kLetters; ++i)
        writeFile(mnt + "/SECRET-NAME-" + std::to_string(100 + i), "LETTER-MARK-" + std::to_string(100 + i) + std::string(200, '.'));
    ::sync();
    for (int i = 0; i < kLetters; ++i)
        ASSERT_EQ(std::remove((mnt + "/SECRET-NAME-" + std::to_string(100 + i)).c_str()), 0);
    ::sync();
    const std::string bytesBefore = readFile(fs.image());
    ASSERT_NE(bytesBefore.find("LETTER-MARK-"), std::string::npos);
    const std::string reserve = reserveOf(mnt);

    const Outcome run = runPiped({"--yes", "--free-space", mnt});
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_EQ(run.output.find("every free block the file system counted was reached") != std::string::npos,
              c.everyBlock)
        << run.output;
    EXPECT_NE(run.output.find("through the file system's journal"), std::string::npos) << run.output;
    EXPECT_EQ(reserveOf(mnt), reserve);
    EXPECT_FALSE(exists(FreeSpaceWipe::ReserveRecordFile(stateFile())) &&
                 !readFile(FreeSpaceWipe::ReserveRecordFile(stateFile())).empty());
    ASSERT_TRUE(fs.unmount());
    const std::string bytes = readFile(fs.image());
    std::vector<int> left;
    std::vector<int> names;
    for (int i = 0; i < kLetters; ++i) {
        if (bytes.find("LETTER-MARK-" + std::to_string(100 + i)) != std::string::npos)
            left.push_back(i);
        if (bytes.find("SECRET-NAME-" + std::to_string(100 + i)) != std::string::npos)
            names.push_back(i);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " of " << kLetters << " letters remain\n" << run.output;
    EXPECT_TRUE(names.empty()) << names.size() << " of " << kLetters << " names remain\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Table, FreeSpaceSmallFilesTest,
                         ::testing::Values(SmallFilesCase{"ext4_4k", "mkfs.ext4 -q -F -b 4096", "", kExt4MiB, 0, true},
                                           SmallFilesCase{"ext4_1k", "mkfs.ext4 -q -F -b 1024", "", kExt4MiB, 0, true},
                                           SmallFilesCase{"ext4_4k_data_journal", "mkfs.ext4 -q -F -b 4096",
                                                          "data=journal", kExt4MiB, 0, true},
                                           // xfs's smallest image (its log is then its smallest too).
                                           SmallFilesCase{"xfs", "mkfs.xfs -q -f", "", kXfsMiB, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wipe killed while the reserve was lowered leaves its value recorded: the
// next start gives it back.
TEST_F(FreeSpaceExt4Test, AReserveLeftLoweredIsGivenBackAtTheNextStart)
{
    if (reserve.empty() || reserve == "0")
        GTEST_SKIP() << "no ext4 reserve setting here";
    struct stat st {};
    ASSERT_EQ(::stat(mnt.c_str(), &st), 0);
    const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    char link[4096];
    const ssize_t n = ::readlink(("/sys/dev/block/" + device).c_str(), link, sizeof link - 1);
    ASSERT_GT(n, 0);
    const std::string name = std::string(link, static_cast<std::size_t>(n)).substr(std::string(link, n).rfind('/') + 1);
    const std::string setting = "/sys/fs/ext4/" + name + "/reserved_clusters";
    // As the killed wipe left it.
    makeDir(state);
    makeDir(state + "/tessivane");
    writeFile(FreeSpaceWipe::ReserveRecordFile(stateFile()), setting + " " + device + " " + reserve + "\n");
    writeFile(setting, "0");
    ASSERT_EQ(reserveOf(mnt), "0");

    const Outcome next = startAgain(root);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("gave back the reserve a free-space wipe left lowered"), std::string::npos)
        << next.output;
    EXPECT_EQ(reserveOf(mnt), reserve);
    EXPECT_EQ(readFile(FreeSpaceWipe::ReserveRecordFile(stateFile())), "");
}

TEST(ReadableBytes, ShowsSizesInBinaryUnits)
{
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"}, {1, "1 byte"}, {1023, "1023 bytes"}, {1536, "1.5 KiB"},
                 {std::uint64_t(52) << 20, "52 MiB"}, {(std::uint64_t(3) << 30) + (std::uint64_t(1) << 29), "3.5 GiB"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadableBytes(c.bytes), c.text) << c.bytes;
}

TEST(DescribeProgress, BytesOfTheTargetSpeedAndTimeLeft)
{
    FreeSpaceProgress p;
    p.written = std::uint64_t(25) << 20;
    p.target = std::uint64_t(50) << 20;
    EXPECT_EQ(DescribeProgress(p), "25 MiB of 50 MiB (50%)");
    p.bytesPerSecond = double(std::uint64_t(100) << 20);
    p.secondsLeft = 3725;
    EXPECT_EQ(DescribeProgress(p), "25 MiB of 50 MiB (50%), 100 MiB/s, 1:02:05 left");
    p.written = p.target + 1;
    EXPECT_EQ(PercentWritten(p), 100);
}
