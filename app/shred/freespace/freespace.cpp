#include "shred/freespace/freespace.h"
#include "shred/system/i18n.h"

#include "shred/storage/fstraces.h"

#include "shred/system/errors.h"
#include "shred/freespace/freespacestate.h"
#include "shred/storage/journal.h"
#include "shred/storage/mounts.h"
#include "shred/list/protectedpaths.h"
#include "shred/freespace/reserve.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/fiemap.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tessivane {

namespace {

constexpr std::size_t kBufferAlign = 4096;
// Rounds of "flush, then try again" that found no room before the file
// system counts as full: a flush gives back what it had set aside for data
// still in memory.
constexpr int kFullRetries = 2;
// Sizes tried for files kept inline in the file system's metadata, largest
// first: btrfs keeps up to 2048 bytes inline by default, ext4's inline_data
// 60 bytes in the inode and more in its extended attribute space.
constexpr std::size_t kInlineSizes[] = {2048, 1024, 512, 256, 128, 60};
constexpr double kKiB = 1024.0;
constexpr char kStateName[] = "tessivane/free-space";
constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The file system says it takes no more: no space, quota reached, or no
// room for another name or inode.
bool isFull(int e) { return e == ENOSPC || e == EDQUOT; }

std::string systemStep(const std::string& step, int e) { return step + ": " + SystemMessage(e); }

// The free bytes a fill can take: what the file system gives ordinary
// writers, and on the ext family the blocks it keeps for the superuser too
// when the superuser fills (they count as free and may hold old data).
std::uint64_t reachableFree(const struct statvfs& v, bool withReserve)
{
    return static_cast<std::uint64_t>(withReserve ? v.f_bfree : v.f_bavail) * v.f_frsize;
}

// Whether the file system keeps blocks for the superuser that a fill run by
// the superuser reaches (ext2, ext3 and ext4 give them to user id 0).
bool reserveForRoot(int fd)
{
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && static_cast<unsigned long>(fs.f_type) == EXT4_SUPER_MAGIC;
}

// Stop signals wait while the fill is removed: a second Ctrl-C must not
// leave the file system full. They are delivered when it is done.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : kHeldSignals)
            sigaddset(&held, s);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_before);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_before{};
};

// Unwinds the fill from the wipe's look at its stop token to Run, which
// then removes the fill.
struct FillStopped {};

// The wipe's look, after every buffer: a pause holds here, a stop ends it.
void lookAt(PauseGate& pause, const std::stop_token& stop)
{
    pause.Hold(stop);
    if (stop.stop_requested())
        throw FillStopped{};
}

struct AlignedFree {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// Writes the fill: large files first, then block-sized files for what the
// large ones could not take, then files small enough to live in the file
// system's metadata where it keeps such files inline.
class Filler {
public:
    Filler(const FillFolder& folder, Keystream& random, std::uint64_t target, std::size_t blockSize,
           FreeSpaceEvents& events, PauseGate& pause, std::stop_token stop)
        : m_folder(folder), m_random(random), m_target(target),
          m_blockSize(std::clamp<std::size_t>(blockSize, kBufferAlign / 8, FreeSpaceWipe::kChunkBytes)),
          m_events(events), m_pause(pause), m_stop(std::move(stop)),
          m_start(std::chrono::steady_clock::now())
    {
        void* p = std::aligned_alloc(kBufferAlign, FreeSpaceWipe::kChunkBytes);
        if (!p)
            throw FileSystemError(systemStep(_("cannot allocate the write buffer"), ENOMEM));
        m_buffer.reset(static_cast<std::uint8_t*>(p));
    }

    void largeFiles()
    {
        for (;;) {
            const Fd file = create(FillFolder::FileName('f', ++m_largeFiles));
            if (!file)
                return;
            if (fillLargeFile(file.get()) == Ended::Full)
                return;
        }
    }

    void blockFiles()
    {
        // After each round the file system is flushed, which may give back
        // space it had set aside; a round that adds nothing ends it.
        for (int round = 0; round < kFullRetries + 1 && m_blockFiles < FreeSpaceWipe::kMostBlockFiles; ++round) {
            const std::uint64_t before = m_written;
            while (m_blockFiles < FreeSpaceWipe::kMostBlockFiles) {
                const Fd file = create(FillFolder::FileName('s', ++m_blockFiles));
                if (!file || writeAt(file.get(), m_blockSize, 0) < m_blockSize)
                    break;
            }
            syncAll();
            if (m_written == before)
                return;
        }
    }

    void inlineFiles()
    {
        const std::size_t size = inlineSize();
        if (size == 0)
            return;
        m_inlineBytes = size;
        while (m_inlineFiles < FreeSpaceWipe::kMostInlineFiles) {
            const Fd file = create(FillFolder::FileName('i', ++m_inlineFiles));
            if (!file || writeAt(file.get(), size, 0) < size)
                break;
        }
        syncAll();
    }

    // Flushes the whole file system; a full one has dropped what found no
    // block, anything else is a failure of the wipe.
    void syncAll()
    {
        if (::syncfs(m_folder.fd()) != 0 && !isFull(errno))
            throw FileSystemError(systemStep(_("cannot flush the fill to storage"), errno));
    }

    // Reports and looks once more: a stop asked for after the last file
    // still ends the wipe as stopped.
    void checkpoint() { report(); }

    std::uint64_t written() const { return m_written; }
    std::uint64_t smallFiles() const { return m_blockFiles + m_inlineFiles; }
    std::uint64_t inlineBytes() const { return m_inlineBytes; }

private:
    enum class Ended { Limit, TooBig, Full };

    // Creates a fill file; an empty descriptor when the file system has no
    // room for another.
    Fd create(const std::string& name)
    {
        Fd fd(OpenBeneath(m_folder.fd(), name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC));
        if (fd) {
            ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
            return fd;
        }
        if (isFull(errno))
            return Fd();
        throw FileSystemError(systemStep(_("cannot make a fill file"), errno));
    }

    // Fills one large file until it reaches its largest size or the file
    // system is full, then flushes it. Plain buffered writes, as dd makes
    // them: the page cache keeps the device busy, and the file system says
    // it is full at the write (space is set aside for data still in memory).
    Ended fillLargeFile(int fd)
    {
        std::uint64_t size = 0;
        Ended ended = Ended::Limit;
        int emptyRounds = 0;
        while (size < FreeSpaceWipe::kFillFileBytes && emptyRounds < kFullRetries) {
            const auto want = static_cast<std::size_t>(
                std::min<std::uint64_t>(FreeSpaceWipe::kChunkBytes, FreeSpaceWipe::kFillFileBytes - size));
            const std::size_t got = writeAt(fd, want, size, &ended);
            size += got;
            if (got == want)
                continue;
            if (ended == Ended::TooBig)
                break;
            // Full: a flush gives back what was set aside for data still in
            // memory; go on while that makes room.
            flush(fd);
            emptyRounds = got == 0 ? emptyRounds + 1 : 0;
        }
        flush(fd);
        return ended;
    }

    // Writes `size` random bytes at `offset`; returns how many were taken.
    // A full file system or a file at its largest size ends it early (and
    // `ended` says which); anything else is a failure.
    std::size_t writeAt(int fd, std::size_t size, std::uint64_t offset, Ended* ended = nullptr)
    {
        std::uint8_t* data = m_buffer.get();
        m_random.randomise(data, size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            const int e = n == 0 ? ENOSPC : errno;
            if (e == EINTR)
                continue;
            if (isFull(e) || e == EFBIG) {
                if (ended)
                    *ended = e == EFBIG ? Ended::TooBig : Ended::Full;
                break;
            }
            throw FileSystemError(systemStep(_("cannot write the fill"), e));
        }
        m_written += done;
        report();
        return done;
    }

    void flush(int fd)
    {
        while (::fdatasync(fd) != 0) {
            if (errno == EINTR)
                continue;
            // Data that found no block is dropped: the file system is full.
            // Anything else (EIO above all) is data the storage did not take.
            if (isFull(errno))
                return;
            throw FileSystemError(systemStep(_("cannot flush the fill to storage"), errno));
        }
    }

    // The size at which this file system keeps a file inside its metadata,
    // found by writing one and asking where its data is; 0 when it keeps
    // none there.
    std::size_t inlineSize()
    {
        for (const std::size_t size : kInlineSizes) {
            const Fd file = create(FillFolder::FileName('i', ++m_inlineFiles));
            if (!file)
                return 0;
            if (writeAt(file.get(), size, 0) < size)
                continue;
            flush(file.get());
            const ExtentMap map = ReadExtents(file.get());
            for (const Extent& e : map.extents)
                if (e.flags & FIEMAP_EXTENT_DATA_INLINE)
                    return size;
        }
        return 0;
    }

    // Tells how far the fill is, then looks at the stop and the pause.
    void report()
    {
        FreeSpaceProgress p;
        p.written = m_written;
        p.target = m_target;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        if (seconds > 0 && m_written > 0) {
            p.bytesPerSecond = static_cast<double>(m_written) / seconds;
            p.secondsLeft = m_target > m_written ? static_cast<double>(m_target - m_written) / p.bytesPerSecond : 0;
        }
        m_events.Progress(p);
        lookAt(m_pause, m_stop);
    }

    const FillFolder& m_folder;
    Keystream& m_random;
    std::uint64_t m_target;
    std::size_t m_blockSize;
    FreeSpaceEvents& m_events;
    PauseGate& m_pause;
    std::stop_token m_stop;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<std::uint8_t, AlignedFree> m_buffer;
    std::uint64_t m_written = 0;
    std::uint64_t m_largeFiles = 0;
    std::uint64_t m_blockFiles = 0;
    std::uint64_t m_inlineFiles = 0;
    std::uint64_t m_inlineBytes = 0;
};

// The folder's absolute path, as the system resolved it.
std::string absolutePath(int fd)
{
    char buf[PATH_MAX + 1];
    const ssize_t n = ::readlink(DescriptorPath(fd).c_str(), buf, PATH_MAX);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string copyOnWriteNote(const std::string& fileSystem)
{
    return fileSystem +
           _(" keeps the blocks of snapshots (and of files that share blocks with them) for as long as they exist: "
             "they are not free space, and this wipe does not reach them; the space it keeps apart for its own "
             "records (where it also keeps small files) is reached only as far as small files kept there take it");
}

constexpr char kFlashNote[] =
    N_("this is flash storage: the device may keep old copies of rewritten blocks where no program can reach them "
       "(the device's own secure-erase command clears those)");

} // namespace

std::string DescribeTarget(const FreeSpacePlan& plan)
{
    std::string text = plan.fileSystem;
    if (!plan.device.empty())
        text += _(" on ") + plan.device;
    if (!plan.mountPoint.empty())
        text += _(", mounted at ") + quoted(plan.mountPoint);
    return text;
}

std::string ReadableBytes(std::uint64_t bytes)
{
    static constexpr const char* kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB"};
    if (bytes < 1024)
        return std::to_string(bytes) + P_(" byte", " bytes", bytes);
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= kKiB && unit + 1 < std::size(kUnits)) {
        value /= kKiB;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, kUnits[unit]);
    return text;
}

int PercentWritten(const FreeSpaceProgress& progress)
{
    if (progress.target == 0 || progress.written >= progress.target)
        return 100;
    return static_cast<int>(progress.written * 100 / progress.target);
}

std::string DescribeProgress(const FreeSpaceProgress& progress)
{
    std::string text = ReadableBytes(progress.written) + _(" of ") + ReadableBytes(progress.target) + " (" +
                       std::to_string(PercentWritten(progress)) + "%)";
    if (progress.bytesPerSecond > 0)
        text += ", " + ReadableBytes(static_cast<std::uint64_t>(progress.bytesPerSecond)) + "/s";
    if (progress.secondsLeft >= 0) {
        const auto left = static_cast<long long>(progress.secondsLeft + 0.5);
        char clock[32];
        if (left >= 3600)
            std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
        else
            std::snprintf(clock, sizeof clock, "%lld:%02lld", left / 60, left % 60);
        text += std::string(", ") + clock + _(" left");
    }
    return text;
}

std::string FreeSpaceWipe::ReserveRecordFile(const std::string& stateFile)
{
    return stateFile.empty() ? std::string() : stateFile + "-reserve";
}

std::string FreeSpaceWipe::DefaultStateFile()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::string(state) + "/" + kStateName;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + "/.local/state/" + kStateName;
}

FreeSpaceWipe::FreeSpaceWipe(std::string folder, std::string stateFile)
    : m_folder(std::move(folder)), m_stateFile(std::move(stateFile))
{}

FreeSpaceWipe::~FreeSpaceWipe() = default;

const FreeSpacePlan& FreeSpaceWipe::Plan()
{
    if (m_plan)
        return *m_plan;
    m_plan.emplace();
    FreeSpacePlan& plan = *m_plan;
    const auto refuse = [&](const std::string& why) -> const FreeSpacePlan& {
        plan.refused = true;
        plan.reason = quoted(m_folder) + " " + why;
        return plan;
    };
    // A file names no folder to fill; said as such, not as a replacement.
    if (struct stat st {}; ::stat(m_folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return refuse(_("is not a folder: give the mount point (or any folder) of the file system whose free space "
                        "is to be wiped"));
    try {
        // The links of the path as the user typed it are followed: they
        // chose the folder they name.
        m_dir = OpenAnchorFolder(m_folder, {});
    } catch (const WalkError& e) {
        plan.unreachable = true;
        return refuse(_("cannot be opened as a folder: ") + e.description());
    }
    if (auto pseudo = PseudoFileSystemReason(m_dir.fd.get()))
        return refuse(_("is refused: ") + *pseudo);
    const StorageInfo storage = ClassifyStorage(m_dir.fd.get());
    plan.fileSystem = storage.fileSystem;
    plan.kind = storage.kind;
    if (const std::optional<MountEntry> mount = MountOf(m_dir.fd.get())) {
        plan.mountPoint = mount->mountPoint;
        plan.device = mount->source;
        plan.insideMount = absolutePath(m_dir.fd.get()) != mount->mountPoint;
    }
    struct statvfs v {};
    if (::fstatvfs(m_dir.fd.get(), &v) != 0)
        return refuse(_("cannot be examined: ") + SystemMessage(errno));
    if (v.f_flag & ST_RDONLY)
        return refuse(_("is on a read-only file system (") + storage.fileSystem + _("): nothing can be written there"));
    switch (storage.kind) {
    case StorageKind::Network:
        return refuse(_("is on network storage (") + storage.fileSystem +
                      _("): its blocks are on another machine, whose free space no program here can wipe"));
    case StorageKind::Memory:
        return refuse(_("is on ") + storage.fileSystem +
                      _(", which lives in memory: there is no free space on storage to wipe"));
    case StorageKind::Overlay: {
        const std::string upper = OverlayUpperLayer(m_dir.fd.get());
        return refuse(_("is on overlay storage (a container's layers): its free space belongs to the file system "
                        "under the layers; wipe that one where it is mounted") +
                      (upper.empty() ? std::string(_(" (on the host)")) : _(" (it holds ") + quoted(upper) + ")"));
    }
    case StorageKind::Ordinary:
    case StorageKind::CopyOnWrite:
    case StorageKind::Flash:
        break;
    }
    if (::faccessat(m_dir.fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return refuse(_("cannot be written in: ") + SystemMessage(errno));

    const bool rootReserve = reserveForRoot(m_dir.fd.get());
    m_withReserve = rootReserve && ::geteuid() == 0;
    plan.freeBytes = reachableFree(v, m_withReserve);
    if (rootReserve && !m_withReserve)
        plan.reservedBytes = reachableFree(v, true) - plan.freeBytes;
    if (storage.kind == StorageKind::CopyOnWrite)
        plan.notes.push_back(copyOnWriteNote(storage.fileSystem));
    if (storage.onFlash)
        plan.notes.push_back(_(kFlashNote));
    if (plan.reservedBytes > 0)
        plan.notes.push_back(ReadableBytes(plan.reservedBytes) +
                             _(" of the free space are kept in reserve (for the superuser, and by the file system for "
                               "its own records), where just-deleted files may lie: only a wipe run as root reaches them"));
    return plan;
}

FreeSpaceOutcome FreeSpaceWipe::Run(std::stop_token stop, FreeSpaceEvents& events)
{
    const FreeSpacePlan& plan = Plan();
    if (plan.refused)
        throw FileSystemError(plan.reason);
    FreeSpaceOutcome out;
    const std::string dirPath = absolutePath(m_dir.fd.get());
    RestoreLoweredReserves(ReserveRecordFile(m_stateFile));
    // Earlier fills in this folder hold space the fill should reach.
    for (const LeftoverFill& left : RemoveLeftoverFills(m_stateFile, dirPath))
        if (left.removed)
            out.leftoversRemoved.push_back(left.path);

    struct statvfs v {};
    if (::fstatvfs(m_dir.fd.get(), &v) != 0)
        throw FileSystemError(systemStep(_("cannot examine the file system"), errno));
    out.freeBefore = reachableFree(v, m_withReserve);

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    const Clock::time_point fillStart = Clock::now();
    // A fill that cannot be recorded is not made: cut short, it would be
    // forgotten and keep the space for good.
    if (m_stateFile.empty())
        throw FileSystemError(_("cannot record the fill: there is no home folder to keep the record in; nothing was filled"));
    FillFolder fill = FillFolder::Create(m_dir, dirPath, m_keystream, m_stateFile);
    {
        Filler filler(fill, m_keystream, out.freeBefore, static_cast<std::size_t>(v.f_bsize), events, m_pause, stop);
        // Lowered only once the file system says it is full, for the last
        // blocks, and given back before anything else on every way out.
        std::optional<LoweredReserve> reserve;
        try {
            filler.largeFiles();
            if (m_withReserve) {
                reserve.emplace(fill.fd(), ReserveRecordFile(m_stateFile));
                if (reserve->lowered())
                    filler.largeFiles();
                else if (!reserve->why().empty())
                    out.reserveKept = reserve->why();
            }
            filler.blockFiles();
            filler.inlineFiles();
            filler.checkpoint();
            // What the file system still counts as free once it takes no
            // more is what the fill could not reach.
            filler.syncAll();
            if (::fstatvfs(fill.fd(), &v) == 0)
                out.unreachedBytes = reachableFree(v, m_withReserve);
        } catch (const FillStopped&) {
            out.stopped = true;
        } catch (const Error& e) {
            out.error = e.description();
        }
        if (reserve)
            out.reserveError = reserve->Restore();
        out.written = filler.written();
        out.smallFiles = filler.smallFiles();
        out.inlineBytes = filler.inlineBytes();
    }
    out.fillSeconds = seconds(fillStart);
    const Clock::time_point removalStart = Clock::now();
    {
        const SignalsHeld held;
        out.removalError = fill.Remove();
        if (out.error.empty() && !out.stopped)
            out.error = fill.flushError();
    }
    out.removalSeconds = seconds(removalStart);
    if (out.complete() && out.removalError.empty())
        pushJournal(dirPath, stop, events, out);
    if (::fstatvfs(m_dir.fd.get(), &v) == 0)
        out.freeAfter = reachableFree(v, m_withReserve);
    return out;
}

namespace {

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Where a recorded fill may be now: where it was made, then under every
// mount of a file system of its type that shows the part of the file system
// it was made in (a disk mounted elsewhere this time).
std::vector<std::string> placesOf(const fillrecords::Entry& entry)
{
    std::vector<std::string> places{entry.path};
    if (entry.pathInFs.empty() || entry.fsType.empty())
        return places;
    for (const MountEntry& m : ReadMounts()) {
        if (m.type != entry.fsType)
            continue;
        const std::string root = m.root == "/" ? std::string() : m.root;
        if (entry.pathInFs.compare(0, root.size(), root) != 0 || entry.pathInFs.size() <= root.size() ||
            entry.pathInFs[root.size()] != '/')
            continue;
        const std::string place = (m.mountPoint == "/" ? std::string() : m.mountPoint) + entry.pathInFs.substr(root.size());
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    }
    return places;
}

// Whether the open folder lies on the file system the record names: by its
// UUID where both have one, else by the device number it had.
bool onRecordedFileSystem(const OpenFolder& dir, const fillrecords::Entry& entry)
{
    if (!entry.fsUuid.empty()) {
        const std::string uuid = FileSystemUuid(dir.fd.get());
        if (!uuid.empty())
            return uuid == entry.fsUuid;
    }
    return static_cast<std::uint64_t>(dir.st.st_dev) == entry.identity.device;
}

} // namespace

void FreeSpaceWipe::pushJournal(const std::string& dirPath, const std::stop_token& stop, FreeSpaceEvents& events,
                                FreeSpaceOutcome& out)
{
    const JournalInfo journal = JournalOf(m_dir.fd.get());
    if (journal.kind != JournalKind::Ext4Ordered && journal.kind != JournalKind::Ext4DataJournal &&
        journal.kind != JournalKind::XfsLog)
        return;
    // ext4 zeroes its own journal for the system administrator, once every
    // entry is written to its place: one write of the journal's size.
    if (journal.kind != JournalKind::XfsLog) {
        const auto started = std::chrono::steady_clock::now();
        if (ZeroExt4Journal(m_dir.fd.get()) == 0) {
            out.journalPushed = journal.sizeBytes;
            out.journalSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            return;
        }
    }
    // In a fill folder of its own, recorded like the fill.
    FillFolder scratch = FillFolder::Create(m_dir, dirPath, m_keystream, m_stateFile);
    FreeSpaceProgress done;
    done.written = done.target = out.written;
    try {
        const JournalPushResult pushed =
            PushJournal(scratch.fd(), journal, m_keystream, FillFolder::FileName('j', 1), [&] {
                events.Progress(done);
                lookAt(m_pause, stop);
            });
        out.journalPushed = pushed.pushedBytes;
        out.journalSeconds = pushed.seconds;
        out.journalKept = pushed.notPushed;
    } catch (const FillStopped&) {
        out.stopped = true;
    } catch (const Error& e) {
        out.error = e.description();
    }
    const SignalsHeld held;
    out.removalError = scratch.Remove();
}

std::vector<LeftoverFill> RemoveLeftoverFills(const std::string& stateFile, const std::string& folder)
{
    std::vector<LeftoverFill> out;
    // Removes the fill `name` of `dir` when it is one; false when nothing
    // there is a fill (`why` says what is there instead).
    const auto removeOne = [&](const OpenFolder& dir, const std::string& dirPath, const std::string& name,
                               ItemIdentity expected, const std::string& token, std::string& why) {
        std::optional<FillFolder> fill = FillFolder::Adopt(dir, dirPath, name, expected, why, token, stateFile);
        if (!fill)
            return why.empty(); // empty: a running wipe holds it
        const SignalsHeld held;
        LeftoverFill left{fill->path(), false, false, fill->Remove()};
        left.removed = left.reason.empty();
        out.push_back(std::move(left));
        return true;
    };

    for (const fillrecords::Entry& entry : fillrecords::Read(stateFile)) {
        const std::string name = lastName(entry.path);
        bool settled = false;
        for (const std::string& place : placesOf(entry)) {
            const std::string parent = parentOf(place);
            OpenFolder dir;
            try {
                dir = OpenAnchorFolder(parent, {});
            } catch (const WalkError&) {
                continue; // not there now (an unmounted disk)
            }
            const bool sameFileSystem = onRecordedFileSystem(dir, entry);
            ItemStat st;
            const int e = StatItem(dir, name, st);
            if (e == ENOENT) {
                if (!sameFileSystem)
                    continue;
                // On its own file system and not there: gone already, or
                // never made. Asked again under the lock: a wipe records its
                // fill just before it makes it.
                fillrecords::Drop(stateFile, entry.path, [&] { return StatItem(dir, name, st) == ENOENT; });
                settled = true;
                break;
            }
            if (e != 0 || (!sameFileSystem && entry.token.empty()))
                continue;
            // Older records name the folder's inode; newer ones carry a token.
            const ItemIdentity expected = entry.token.empty() ? entry.identity : ItemIdentity{};
            std::string why;
            if (removeOne(dir, parent, name, expected, entry.token, why)) {
                // Found at another place: its record still names the first.
                if (!out.empty() && out.back().removed)
                    fillrecords::Drop(stateFile, entry.path);
                settled = true;
                break;
            }
            if (!sameFileSystem)
                continue;
            // Ours by its place but unmarked: the marker went and the folder
            // did not. Only an empty folder is removed.
            if (::unlinkat(dir.fd.get(), name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOTEMPTY || errno == EEXIST)
                fillrecords::Drop(stateFile, entry.path);
            settled = true;
            break;
        }
        if (!settled)
            out.push_back({entry.path, false, true, {}});
    }
    if (folder.empty())
        return out;
    try {
        const OpenFolder dir = OpenAnchorFolder(folder, {});
        for (const ListedItem& item : ListFolder(dir)) {
            std::string why;
            if (item.folder && !item.mountedHere && item.name.rfind(kFillFolderPrefix, 0) == 0)
                removeOne(dir, folder, item.name, item.identity, {}, why);
        }
    } catch (const WalkError&) {
        // Nothing to clean where nothing can be listed.
    }
    return out;
}

} // namespace tessivane
