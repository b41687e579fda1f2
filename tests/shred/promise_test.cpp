// Where users really are: items that move during a run, names that overlap,
// hard links, folders whose names cannot go, typed paths through links,
// folders that appear after listing, containers' overlay storage, data
// appended while a file is overwritten, and runs stopped half way. In every
// case what lies outside the selection is unchanged byte for byte, and the
// log says exactly what was not destroyed.

#include "LoopImage.h"
#include "recordingevents.h"
#include "records.h"
#include "shred/wipe/edcrypt.h"
#include "shred/list/intake.h"
#include "shred/run/exitstatus.h"
#include "shred/run/shredrun.h"
#include "shred/storage/storage.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

using namespace tessivane;
using namespace treehelpers;

namespace {

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

using records::file;
using records::folder;

struct RunCase {
    const char* name;
    // Builds the tree under T and returns the paths handed to intake.
    std::function<std::vector<std::string>(const std::string& T)> build;
    // Changes the tree once it is listed (empty: nothing).
    std::function<void(const std::string& T)> afterListing;
    // The log, with T standing for the tree's folder.
    std::function<ErrorLog(const std::string& T)> lines;
    int status;
    // What must hold afterwards (outside data unchanged, items gone or kept).
    std::function<void(const std::string& T)> check;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class RunCaseTest : public ::testing::TestWithParam<RunCase> {};

const std::string kOutside = "outside data " + std::string(5000, 'o');

// A case's log: one line for the file at T + `relative`.
std::function<ErrorLog(const std::string& T)> fileLine(std::string relative, std::string description)
{
    return [=](const std::string& T) { return ErrorLog{file(T + relative, description)}; };
}

ErrorLog noLines(const std::string&) { return {}; }

// A case's check: the outside data at T + `relative` is unchanged.
std::function<void(const std::string& T)> keepsOutsideData(std::string relative)
{
    return [=](const std::string& T) { EXPECT_EQ(readFile(T + relative), kOutside) << relative; };
}

std::vector<RunCase> runCases()
{
    return {
        {"MovedAwayBeforeItsTurn",
         [](const std::string& T) {
             makeDir(T + "/sel");
             makeDir(T + "/elsewhere");
             writeFile(T + "/sel/f1", kOutside);
             writeFile(T + "/sel/f2", "f2");
             return std::vector<std::string>{T + "/sel"};
         },
         [](const std::string& T) { ::rename((T + "/sel/f1").c_str(), (T + "/elsewhere/f1").c_str()); },
         fileLine("/sel/f1", kGoneDescription), 1,
         [](const std::string& T) {
             EXPECT_EQ(readFile(T + "/elsewhere/f1"), kOutside);
             EXPECT_FALSE(exists(T + "/sel"));
         }},
        {"UnderAFolderMovedAway",
         [](const std::string& T) {
             makeDir(T + "/sel");
             makeDir(T + "/sel/D");
             makeDir(T + "/away");
             writeFile(T + "/sel/D/g", kOutside);
             return std::vector<std::string>{T + "/sel"};
         },
         [](const std::string& T) { ::rename((T + "/sel/D").c_str(), (T + "/away/D").c_str()); },
         [](const std::string& T) {
             return ErrorLog{file(T + "/sel/D/g", kGoneDescription), folder(T + "/sel/D", kGoneDescription)};
         },
         1,
         [](const std::string& T) {
             EXPECT_EQ(readFile(T + "/away/D/g"), kOutside);
             EXPECT_FALSE(exists(T + "/sel"));
         }},
        {"OverlappingNames",
         [](const std::string& T) {
             makeDir(T + "/sel");
             writeFile(T + "/sel/f1", "f1");
             writeFile(T + "/sel/f2", "f2");
             writeFile(T + "/g", "g");
             writeFile(T + "/keep", kOutside);
             return std::vector<std::string>{T + "/sel/f1", T + "/sel", T + "/./g", T + "/g", T + "/sel/"};
         },
         {},
         noLines,
         0,
         [](const std::string& T) {
             EXPECT_FALSE(exists(T + "/sel"));
             EXPECT_FALSE(exists(T + "/g"));
             EXPECT_EQ(readFile(T + "/keep"), kOutside);
         }},
        {"HardLinksAllInside",
         [](const std::string& T) {
             makeDir(T + "/sel");
             makeDir(T + "/sel/sub");
             writeFile(T + "/sel/h1", "linked");
             ::link((T + "/sel/h1").c_str(), (T + "/sel/sub/h2").c_str());
             return std::vector<std::string>{T + "/sel"};
         },
         {},
         noLines,
         0,
         [](const std::string& T) { EXPECT_FALSE(exists(T + "/sel")); }},
        {"HardLinkPartlyOutside",
         [](const std::string& T) {
             makeDir(T + "/sel");
             writeFile(T + "/sel/h1", kOutside);
             ::link((T + "/sel/h1").c_str(), (T + "/h2").c_str());
             return std::vector<std::string>{T + "/sel"};
         },
         {},
         fileLine("/sel/h1",
                  "refused: the file has 2 hard links; overwriting it would change files outside the "
                  "selection"),
         1,
         keepsOutsideData("/h2")},
        {"SymlinkedFolderAboveATypedPath",
         [](const std::string& T) {
             makeDir(T + "/real");
             writeFile(T + "/real/h", "h");
             writeFile(T + "/real/keep", kOutside);
             ::symlink((T + "/real").c_str(), (T + "/l").c_str());
             return std::vector<std::string>{T + "/l/h"};
         },
         {},
         noLines,
         0,
         [](const std::string& T) {
             EXPECT_FALSE(exists(T + "/real/h"));
             EXPECT_EQ(readFile(T + "/real/keep"), kOutside);
         }},
        {"FolderMovedInAfterListing",
         [](const std::string& T) {
             makeDir(T + "/sel");
             writeFile(T + "/sel/f", "f");
             makeDir(T + "/newdir");
             makeDir(T + "/newdir/empty");
             ::chmod((T + "/newdir/empty").c_str(), 0500);
             return std::vector<std::string>{T + "/sel"};
         },
         [](const std::string& T) { ::rename((T + "/newdir").c_str(), (T + "/sel/newdir").c_str()); },
         [](const std::string& T) { return ErrorLog{folder(T + "/sel", kNewcomersDescription, 0, 1)}; }, 1,
         [](const std::string& T) {
             EXPECT_TRUE(exists(T + "/sel/newdir/empty"));
             EXPECT_FALSE(exists(T + "/sel/f"));
         }},
        {"AppendOnlyFolder",
         [](const std::string& T) {
             makeDir(T + "/sel");
             makeDir(T + "/sel/ao");
             writeFile(T + "/sel/ao/x", kOutside);
             if (!shell("chattr +a '" + T + "/sel/ao'"))
                 return std::vector<std::string>{}; // no such flag here
             return std::vector<std::string>{T + "/sel"};
         },
         {},
         fileLine("/sel/ao/x",
                  "refused before overwriting: its folder is marked append-only (chattr +a), so its "
                  "name could not be removed; the file was left as it was"),
         1,
         keepsOutsideData("/sel/ao/x")},
    };
}

TEST_P(RunCaseTest, DestroysWhatWasChosenAndSaysWhatWasNot)
{
    const RunCase& c = GetParam();
    // One file at a time, and with small files wiped ahead: the same outcome.
    for (int jobs : {1, ShredRun::kDefaultJobs}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const std::string T = tempPath(tmp);
        const std::vector<std::string> chosen = c.build(T);
        if (chosen.empty())
            GTEST_SKIP() << "the file system under " << T << " cannot make this case";
        cFiles list;
        for (const std::string& path : chosen)
            Intake(list).TakePath(path);
        if (c.afterListing)
            c.afterListing(T);
        RecordingEvents surface;
        ShredRun run(list, surface);
        run.setJobs(jobs);
        const RunSummary summary = run.ShredAll();
        shell("chattr -R -a '" + T + "'");
        EXPECT_EQ(records::keyed(run.Log()), c.lines(T));
        EXPECT_EQ(ExitStatusFor(summary.outcome), c.status);
        c.check(T);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RunCaseTest, ::testing::ValuesIn(runCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemovabilityTest, AnotherUsersFileInAStickyFolderKeepsItsBytes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two other users";
    QTemporaryDir tmp;
    const std::string T = tempPath(tmp);
    ::chmod(T.c_str(), 0755);
    const std::string sticky = T + "/shared";
    makeDir(sticky);
    ::chmod(sticky.c_str(), 01777);
    const std::string file = sticky + "/theirs";
    writeFile(file, kOutside);
    ::chmod(file.c_str(), 0666);
    // The file belongs to one user; the wiper runs as another, who may write
    // the file but not remove its name from the sticky folder.
    constexpr uid_t kOwner = 65534;
    constexpr uid_t kWiper = 65533;
    ASSERT_EQ(::chown(file.c_str(), kOwner, kOwner), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::string result = "shredded";
        if (::setgid(kWiper) != 0 || ::setuid(kWiper) != 0) {
            result = "cannot change user";
        } else {
            try {
                EDCrypt().WipeFile(file, 8);
            } catch (const std::exception& e) {
                result = e.what();
            }
        }
        ::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        result.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(result,
              "refused before overwriting: its folder is sticky and the file belongs to another user, so its "
              "name could not be removed; the file was left as it was");
    EXPECT_EQ(readFile(file), kOutside);
}

TEST(IntakeDedupTest, AnItemIsListedOnceHoweverItIsNamed)
{
    QTemporaryDir tmp;
    const std::string T = tempPath(tmp);
    makeDir(T + "/sel");
    writeFile(T + "/sel/f1", "f1");
    writeFile(T + "/g", "g");
    cFiles list;
    for (const std::string& p : {T + "/sel/f1", T + "/sel", T + "/g", T + "/./g", T + "/sel/./f1"})
        Intake(list).TakePath(p);
    std::vector<std::string> keys;
    for (const cFile& e : list)
        keys.push_back(e.Key());
    // The first mention stays; later ones change nothing.
    EXPECT_EQ(keys, (std::vector<std::string>{T + "/sel/f1", T + "/sel", T + "/g"}));
}

// --- overlay storage (containers) ---------------------------------------------

// An overlay mount made of folders under `root` (root only). The upper layer
// and its work folder go to `upperFs` when given (another file system).
class Overlay {
public:
    explicit Overlay(const std::string& root, const std::string& upperFs = {})
        : m_lower(root + "/lower"), m_merged(root + "/merged")
    {
        const std::string upperRoot = upperFs.empty() ? root : upperFs;
        m_upper = upperRoot + "/upper";
        for (const std::string& d : {m_lower, m_upper, upperRoot + "/work", m_merged})
            makeDir(d);
        m_work = upperRoot + "/work";
    }
    bool mount()
    {
        m_mounted = ::geteuid() == 0 && shell("mount -t overlay overlay -o lowerdir=" + m_lower +
                                              ",upperdir=" + m_upper + ",workdir=" + m_work + " " + m_merged);
        return m_mounted;
    }
    ~Overlay()
    {
        if (m_mounted)
            ::umount2(m_merged.c_str(), MNT_DETACH);
    }
    const std::string& lower() const { return m_lower; }
    const std::string& upper() const { return m_upper; }
    const std::string& merged() const { return m_merged; }

private:
    std::string m_lower, m_upper, m_work, m_merged;
    bool m_mounted = false;
};

constexpr char kSecret[] = "SECRET";

// A container's file from its image: sel/f in the lower layer. Then mounts
// the overlay; false where that cannot be done here.
bool mountOverImageFile(Overlay& ov)
{
    makeDir(ov.lower() + "/sel");
    writeFile(ov.lower() + "/sel/f", kSecret);
    return ov.mount();
}

class OverlayTest : public TempFolderTest {};

ErrorLog shredPaths(const std::vector<std::string>& paths, int jobs = 1)
{
    cFiles list;
    for (const std::string& p : paths)
        Intake(list).TakePath(p);
    RecordingEvents surface;
    ShredRun run(list, surface);
    run.setJobs(jobs);
    run.ShredAll();
    return records::keyed(run.Log());
}

TEST_F(OverlayTest, ALowerLayerFileLosesItsNameAndTheRunSaysItsDataRemains)
{
    Overlay ov(root);
    if (!mountOverImageFile(ov))
        GTEST_SKIP() << "needs root and overlay mounts";
    // A file made in the container lives in the upper layer only.
    writeFile(ov.merged() + "/sel/new", std::string(8192, 'n'));

    const ErrorLog log = shredPaths({ov.merged() + "/sel"});
    EXPECT_EQ(log,
              (ErrorLog{records::warning(ov.merged() + "/sel/f",
                                         "overlay storage: the file lies in a lower layer (an image layer), which "
                                         "cannot be written; its name was removed, but its data remains in that layer",
                                         true)}));
    EXPECT_EQ(OutcomeOf(log), RunOutcome::Warned);
    EXPECT_FALSE(exists(ov.merged() + "/sel"));
    // The truth on the layers: the lower file is as it was; the upper one is gone.
    EXPECT_EQ(readFile(ov.lower() + "/sel/f"), kSecret);
    EXPECT_FALSE(exists(ov.upper() + "/sel/new"));
}

TEST_F(OverlayTest, TheFrontEndEndsWithTheWarningStatus)
{
    Overlay ov(root);
    if (!mountOverImageFile(ov))
        GTEST_SKIP() << "needs root and overlay mounts";
    const std::string command =
        std::string(TESSIVANE_SHRED_BIN) + " --yes '" + ov.merged() + "/sel' </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(readFile(ov.lower() + "/sel/f"), kSecret);
    EXPECT_FALSE(exists(ov.merged() + "/sel"));
}

TEST_F(OverlayTest, TheNoticeNamesOverlayStorage)
{
    Overlay ov(root);
    writeFile(ov.lower() + "/f", "f");
    if (!ov.mount())
        GTEST_SKIP() << "needs root and overlay mounts";
    cFiles list;
    Intake(list).TakePath(ov.merged() + "/f");
    const std::vector<StorageNotice> notice = NoticeForList(list);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].kind, StorageKind::Overlay);
    EXPECT_NE(DescribeNotice(notice[0]).find("overlay storage"), std::string::npos);
}

TEST_F(OverlayTest, AFileBindMountedIntoTheChosenFolderIsNeverOpened)
{
    Overlay ov(root);
    makeDir(ov.lower() + "/sel");
    writeFile(ov.lower() + "/sel/target", "covered");
    writeFile(root + "/outside", kOutside);
    if (!ov.mount())
        GTEST_SKIP() << "needs root and overlay mounts";
    const std::string target = ov.merged() + "/sel/target";
    const ScopedMount bind("--bind '" + root + "/outside'", target);
    if (!bind.ok())
        GTEST_SKIP() << "bind mounts do not work here";

    for (int jobs : {1, ShredRun::kDefaultJobs}) {
        const ErrorLog log = shredPaths({ov.merged() + "/sel"}, jobs);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), file(target, kOtherFileSystemDescription));
        EXPECT_EQ(readFile(root + "/outside"), kOutside);
    }
}

TEST_F(OverlayTest, UpperLayerOnAnotherFileSystemIsStillTheSameFileSystem)
{
    makeDir(root + "/up");
    const ScopedMount upper("-t tmpfs -o size=4M tmpfs", root + "/up");
    if (!upper.ok())
        GTEST_SKIP() << "needs root and tmpfs mounts";
    {
        Overlay ov(root, root + "/up");
        if (!mountOverImageFile(ov))
            GTEST_SKIP() << "overlay mounts do not work here";
        writeFile(ov.merged() + "/sel/new", "new");
        const ErrorLog log = shredPaths({ov.merged() + "/sel"});
        // Warnings only (the lower file's; a tmpfs upper layer cannot map
        // its blocks), and nothing refused as another file system.
        ASSERT_FALSE(log.empty());
        for (const FailureRecord& r : log)
            EXPECT_EQ(r.severity, Severity::Warning) << LogLine(r);
        EXPECT_FALSE(exists(ov.merged() + "/sel"));
        EXPECT_EQ(readFile(ov.lower() + "/sel/f"), kSecret);
    }
}

// --- data appended while a file is overwritten ---------------------------------

constexpr char kAppended[] = "APPENDED-DURING-THE-WIPE-7c41d2";

TEST(AppendedDataTest, IsOverwrittenTooAndNeverReachesTheImage)
{
    QTemporaryDir tmp;
    const std::string root = tempPath(tmp);
    LoopImage image(root, "mkfs.ext4 -q -F", 32);
    if (!image.ok())
        GTEST_SKIP() << image.why();
    const std::string file = image.mountPoint() + "/log";
    writeFile(file, std::string(64 << 10, 'x'));
    ::sync();
    EDCrypt wiper;
    bool appended = false;
    // Another program appends once, during the first pass.
    wiper.setChunkHandler([&] {
        if (appended)
            return;
        appended = true;
        std::string records;
        while (records.size() < (256 << 10))
            records += kAppended;
        std::FILE* f = std::fopen(file.c_str(), "ab");
        std::fwrite(records.data(), 1, records.size(), f);
        std::fclose(f);
        ::sync();
    });
    const OverwriteCheck check = wiper.WipeFile(file, 8);
    EXPECT_FALSE(exists(file));
    EXPECT_EQ(check.result, OverwriteCheck::Result::Verified) << check.reason;
    ASSERT_TRUE(appended);
    ASSERT_TRUE(image.unmount());
    EXPECT_EQ(readFile(image.image()).find(kAppended), std::string::npos) << "appended records survived the wipe";
}

TEST(AppendedDataTest, AFileThatKeepsGrowingIsLeftWithALine)
{
    QTemporaryDir tmp;
    const std::string file = tempPath(tmp) + "/growing";
    writeFile(file, std::string(8192, 'x'));
    EDCrypt wiper;
    // A writer that holds the file open grows it after every chunk written:
    // the wiper gives up after a few rounds.
    std::FILE* writer = std::fopen(file.c_str(), "ab");
    ASSERT_NE(writer, nullptr);
    wiper.setChunkHandler([&] {
        std::fputs(kAppended, writer);
        std::fflush(writer);
    });
    try {
        wiper.WipeFile(file, 8);
        FAIL() << "a file that keeps growing must not count as shredded";
    } catch (const WipeError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("refused: the file kept growing", 0), 0u) << e.what();
    }
    std::fclose(writer);
    // Left in its folder, under the name it had or the hiding one.
    EXPECT_EQ(entryCount(tempPath(tmp)), 1);
}

// --- a run stopped half way ------------------------------------------------------

// Trees go to a disk where the temporary folder is in memory, so that files
// are wiped ahead of the run for real.
std::string onADisk()
{
    QTemporaryDir probe;
    const std::string p = tempPath(probe);
    struct stat st {};
    const Fd fd(::open(p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const bool inMemory = fd && ::fstat(fd.get(), &st) == 0 && InMemoryFileSystem(fd.get(), st.st_dev);
    return inMemory && exists("/var/tmp") ? "/var/tmp" : QDir::tempPath().toStdString();
}

TEST(StoppedRunTest, NamesExactlyTheFilesLeftPartlyOverwritten)
{
    // A stop after a varying number of the run's own chunks and per-cent
    // steps, with small files wiped ahead by the workers meanwhile.
    for (int stopAfter : {1, 3, 7, 15, 40, 90}) {
        QTemporaryDir tmp(QString::fromStdString(onADisk() + "/tessivane-test-XXXXXX"));
        const std::string T = tempPath(tmp);
        std::map<std::string, std::string> original;
        makeDir(T + "/s");
        const std::string big = T + "/big";
        original[big] = std::string(6 << 20, 'B');
        writeFile(big, original[big]);
        for (int i = 0; i < 60; ++i) {
            const std::string f = T + "/s/f" + std::to_string(i);
            original[f] = std::string(16 << 10, char('a' + i % 26));
            writeFile(f, original[f]);
        }
        cFiles list;
        Intake(list).TakePath(big);
        Intake(list).TakePath(T + "/s");
        RecordingEvents surface;
        int steps = 0;
        surface.onPercent = [&](const std::string&, int) {
            if (++steps == stopAfter)
                surface.stop.request_stop();
        };
        ShredRun run(list, surface);
        run.setJobs(ShredRun::kDefaultJobs);
        const RunSummary summary = run.ShredAll(surface.stop.get_token());
        const bool stopped = summary.stopped;
        std::set<std::string> changed;
        for (const auto& [path, content] : original)
            if (exists(path) && readFile(path) != content)
                changed.insert(path);
        const std::set<std::string> named(summary.partlyOverwritten.begin(), summary.partlyOverwritten.end());
        EXPECT_EQ(named, changed) << "stopped after " << stopAfter << " steps (stopped: " << stopped << ")";
    }
}

} // namespace
