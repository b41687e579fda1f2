#include "shred/wipe/edcrypt.h"
#include "shred/system/i18n.h"

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/system/errors.h"
#include "shred/wipe/keystream.h"
#include "shred/system/paths.h"

#include <fcntl.h>
#include <stdio.h>
#include <linux/magic.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <climits>
#include <unistd.h>


#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

namespace tessivane {

namespace {

constexpr std::size_t kBufferAlign = 4096;
// Written chunks whose write-back may still be running before the oldest is
// waited for: keeps the device busy while the next chunk is prepared, and
// keeps the dirty data of one file small.
constexpr std::size_t kChunksInFlight = 4;
constexpr int kRenameTries = 32;
constexpr int kRenameTriesLonger = 8;
// The hiding name starts this short: it tells nothing of the real name's length.
constexpr std::size_t kShortestName = 1;
// Rounds of passes over data appended while the file was being overwritten;
// a file still growing after them is left with a line.
constexpr int kGrowthRounds = 3;

constexpr char kNameStays[] = N_("; the file's content was overwritten, but its name remains");
constexpr char kLowerLayerOnly[] =
    N_("overlay storage: the file lies in a lower layer (an image layer), which cannot be written; its name was "
       "removed, but its data remains in that layer");
constexpr char kLowerLayerToo[] =
    N_("overlay storage: the file was overwritten in the upper layer, but an older copy remains in a lower layer, "
       "which cannot be written");
constexpr char kLayersUnknown[] =
    N_("overlay storage: the layers are not visible here, so it cannot be told whether the file also lies in a lower "
       "layer; if it does, its old data remains there");
constexpr std::size_t kLongestName = NAME_MAX;

constexpr std::array<std::array<std::uint8_t, 3>, 10> kPatterns{{
    {0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF},
    {0x55, 0x55, 0x55},
    {0xAA, 0xAA, 0xAA},
    {0x92, 0x49, 0x24},
    {0x49, 0x24, 0x92},
    {0x24, 0x92, 0x49},
    {0x6D, 0xB6, 0xDB},
    {0xB6, 0xDB, 0x6D},
    {0xDB, 0x6D, 0xB6},
}};
constexpr int kPatternsBetweenRandom = 3;

static_assert(EDCrypt::kBufferBytes % 3 == 0, "3-byte patterns must line up across buffers");
static_assert(EDCrypt::kBufferBytes % kBufferAlign == 0);

// Why a name could not be removed, and the system's error it stands for.
struct Refusal {
    std::string why;
    int errnum = 0;
};

// The step whose failure with ENOENT means that nothing is at the name.
constexpr char kExamineStep[] = N_("cannot examine");

[[noreturn]] void fail(const char* step, int errnum) { throw WipeError(step, errnum); }

void fillPattern(std::uint8_t* buf, std::size_t size, const std::array<std::uint8_t, 3>& p)
{
    if (p[0] == p[1] && p[1] == p[2]) {
        std::memset(buf, p[0], size);
        return;
    }
    std::size_t filled = std::min<std::size_t>(3, size);
    std::memcpy(buf, p.data(), filled);
    while (filled < size) {
        const std::size_t n = std::min(filled, size - filled);
        std::memcpy(buf + filled, buf, n);
        filled += n;
    }
}

} // namespace

// The keystream and the write buffer, made on first use.
class EDCrypt::Impl {
public:
    ~Impl() { std::free(m_buffer); }

    void seed() { m_keystream.seed(); }
    void randomise(std::uint8_t* data, std::size_t size) { m_keystream.randomise(data, size); }

    std::uint8_t* buffer(std::size_t wanted)
    {
        wanted = std::min(EDCrypt::kBufferBytes, (wanted + kBufferAlign - 1) / kBufferAlign * kBufferAlign);
        if (wanted > m_capacity) {
            void* p = std::aligned_alloc(kBufferAlign, wanted);
            if (!p)
                throw WipeError(_("cannot allocate the write buffer: ") + SystemMessage(ENOMEM));
            std::free(m_buffer);
            m_buffer = static_cast<std::uint8_t*>(p);
            m_capacity = wanted;
        }
        return m_buffer;
    }

    std::size_t capacity() const { return m_capacity; }

    // The folder's verdict on removing names, kept while the wiper works in
    // the same folder.
    template <typename Ask>
    std::optional<Refusal> folderVerdict(const OpenFolder& folder, Ask&& ask)
    {
        const ItemIdentity id{static_cast<std::uint64_t>(folder.st.st_dev),
                              static_cast<std::uint64_t>(folder.st.st_ino)};
        if (!m_verdictKnown || id != m_verdictFolder) {
            m_verdict = ask();
            m_verdictFolder = id;
            m_verdictKnown = true;
        }
        return m_verdict;
    }

    std::string randomName(std::size_t length) { return RandomName(m_keystream, length); }

private:
    ItemIdentity m_verdictFolder;
    bool m_verdictKnown = false;
    std::optional<Refusal> m_verdict;
    Keystream m_keystream;
    std::uint8_t* m_buffer = nullptr;
    std::size_t m_capacity = 0;
};

EDCrypt::EDCrypt() : m_impl(std::make_unique<Impl>()) {}
EDCrypt::~EDCrypt() = default;

std::vector<WipePass> EDCrypt::PassSchedule(int passes)
{
    std::vector<WipePass> schedule;
    if (passes <= 0)
        return schedule;
    schedule.reserve(static_cast<std::size_t>(passes));
    std::size_t nextPattern = 0;
    int patternsInRow = 0;
    for (int i = 0; i < passes; ++i) {
        WipePass pass;
        if (i == 0 || i == passes - 1 || patternsInRow == kPatternsBetweenRandom) {
            pass.random = true;
            patternsInRow = 0;
        } else {
            pass.pattern = kPatterns[nextPattern++ % kPatterns.size()];
            ++patternsInRow;
        }
        schedule.push_back(pass);
    }
    return schedule;
}

namespace {

// Writes one pass over [0, length), starting write-back of every chunk at
// once and waiting for old chunks, so the device stays busy while the next
// chunk is prepared and fdatasync at the end of the pass has little left.
class PassWriter {
public:
    // A pass that fits in one buffer goes straight to fdatasync: starting
    // its write-back first would only add a system call. A file in memory
    // has no device to keep busy and none to flush to.
    PassWriter(int fd, bool singleChunk, bool inMemory)
        : m_fd(fd), m_writeBack(!singleChunk && !inMemory), m_flush(!inMemory)
    {}

    void write(const std::uint8_t* data, std::size_t size, off_t offset)
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(m_fd, data + done, size - done, offset + static_cast<off_t>(done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(N_("cannot overwrite"), errno);
            }
            if (n == 0)
                fail(N_("cannot overwrite"), EIO);
            done += static_cast<std::size_t>(n);
        }
        if (!m_writeBack)
            return;
        if (::sync_file_range(m_fd, offset, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE) != 0) {
            m_writeBack = false; // not offered here; fdatasync alone still does the job
            return;
        }
        m_inFlight.push_back({offset, static_cast<off_t>(size)});
        if (m_inFlight.size() > kChunksInFlight) {
            const auto [o, n] = m_inFlight.front();
            m_inFlight.pop_front();
            ::sync_file_range(m_fd, o, n,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        }
    }

    void finishPass()
    {
        m_inFlight.clear();
        while (m_flush && ::fdatasync(m_fd) != 0) {
            if (errno != EINTR)
                fail(N_("cannot flush to storage"), errno);
        }
    }

private:
    int m_fd;
    bool m_writeBack;
    bool m_flush;
    std::deque<std::pair<off_t, off_t>> m_inFlight;
};

} // namespace

namespace {

// Rounds up to a multiple of the block size.
std::uint64_t roundUp(std::uint64_t value, std::uint64_t block) { return (value + block - 1) / block * block; }

} // namespace

// One wipe, in three steps that each report their own failure: examine the
// item (and open it), overwrite its data, then hide and remove its name.
class EDCrypt::Job {
public:
    // Progress short of 100 for the passes: the rest is for hiding and removing.
    static constexpr int kLastStep = 99;

    Job(EDCrypt& wiper, const OpenFolder& folder, const std::string& name, ItemIdentity expected)
        : m_wiper(wiper), m_folder(folder), m_name(name), m_expected(expected)
    {}

    // What run() would do, found without changing anything: a refusal or
    // a failure before the first change is thrown as run() throws it.
    OverwriteCheck look(std::uint64_t namesChosen)
    {
        m_namesChosen = namesChosen;
        m_lookOnly = true;
        const auto finished = examine();
        return finished ? *finished : OverwriteCheck{};
    }

    // The caller's look at the name (statx, with the mount check), taken
    // right before handing the item over; it must outlive the job.
    void useLook(const ItemStat* looked) { m_looked = looked; }

    OverwriteCheck run(std::int32_t passes, std::uint64_t namesChosen)
    {
        m_wiper.m_partly = false;
        m_wiper.m_allPasses = false;
        m_wiper.m_notDurable.clear();
        m_wiper.m_flushOwed = false;
        m_wiper.m_freedNames.clear();
        m_namesChosen = namesChosen;
        if (auto finished = examine())
            return *finished;
        m_wiper.m_impl->seed();
        try {
            const bool wrote = overwrite(passes);
            OverwriteCheck check = hideAndRemove(passes, wrote);
            if (!m_layersNote.empty() && !check.warning())
                check = {m_layersKnown ? OverwriteCheck::Result::NotInPlace : OverwriteCheck::Result::NotVerifiable,
                         m_layersNote};
            return check;
        } catch (...) {
            // A file that stays keeps its size: the last block's slack was
            // written past the end only to overwrite it.
            if (m_extended)
                ::ftruncate(m_file.get(), m_st.st_size);
            throw;
        }
    }

private:
    void report(int percent)
    {
        if (percent != m_last) {
            m_last = percent;
            if (m_wiper.m_progress)
                m_wiper.m_progress(percent);
        }
    }

    // A folder in memory has nothing to flush.
    // Called once a name is removed: the item is gone, whatever the flush
    // says; a failing flush means only that the removal may not have
    // reached the storage, which the caller is told.
    void syncFolder()
    {
        if (m_inMemory)
            return;
        // The caller flushes the folder once for a batch of removals.
        if (m_wiper.m_deferFolderFlush) {
            m_wiper.m_flushOwed = true;
            return;
        }
        if (::fsync(m_folder.fd.get()) != 0 && m_wiper.m_notDurable.empty())
            m_wiper.m_notDurable = _("cannot sync the folder: ") + SystemMessage(errno);
    }

    [[noreturn]] static void replaced() { throw WipeError(Translated(kReplacedDescription)); }

public:
    // Removes one more name of a file overwritten already: the same checks
    // that the name is the file's, then hidden and removed like the first.
    // Whatever fails here, the file behind the name was overwritten already.
    void removeName()
    {
        ItemStat item;
        if (const int err = StatItem(m_folder, m_name, item); err != 0) {
            if (err == ENOENT)
                fail(kExamineStep, err);
            failKeepingName(kExamineStep, err);
        }
        m_st = item.st;
        if (item.mountedHere)
            throw WipeError(Translated(kOtherFileSystemDescription));
        if (m_expected.known() && IdentityOf(m_st) != m_expected)
            replaced();
        m_inMemory = InMemoryFileSystem(m_folder.fd.get(), m_folder.st.st_dev);
        if (const auto refusal = whyNameCannotGo())
            throw WipeError(_("cannot remove: ") + refusal->why + _(kNameStays), refusal->errnum);
        const std::string hidden = renameToShortName();
        if (!nameIsOurFile(hidden))
            putBack(hidden, _("cannot rename: the item was replaced meanwhile; it was put back and left alone"));
        m_wiper.m_freedNames.push_back({m_name.size(), false});
        if (::unlinkat(m_folder.fd.get(), hidden.c_str(), 0) != 0)
            failUnderHiddenName(N_("cannot remove"), errno, hidden);
        m_wiper.m_freedNames.push_back({hidden.size(), true});
        syncFolder();
        report(100);
    }

private:
    // Opens the file for writing once every check that may refuse it has
    // passed; only then is an owned read-only file made writable. Returns the
    // result when the item needed no overwriting and is gone already.
    std::optional<OverwriteCheck> examine()
    {
        const int dir = m_folder.fd.get();
        ItemStat item;
        // A look the caller took already stands for the wiper's own: what
        // could change since is caught on the open descriptor below.
        if (m_looked)
            item = *m_looked;
        else if (const int err = StatItem(m_folder, m_name, item); err != 0)
            fail(kExamineStep, err);
        m_st = item.st;
        if (m_expected.known() && IdentityOf(m_st) != m_expected)
            replaced();
        // A file bind-mounted over the name lies outside the selection, even
        // when it is on the same device.
        if (item.mountedHere)
            throw WipeError(Translated(kOtherFileSystemDescription));
        // Overlay reports the device of the layer that holds a file, not its
        // own: there the mount decides what is the same file system.
        m_overlay = OnOverlay(dir, m_folder.st.st_dev);
        if (m_st.st_dev != m_folder.st.st_dev && !m_overlay)
            throw WipeError(Translated(kOtherFileSystemDescription));
        m_inMemory = InMemoryFileSystem(dir, m_folder.st.st_dev);
        // A FUSE driver decides where a file grows to: NTFS moves a small
        // file out of its file record when it grows, leaving the old bytes
        // there. The passes stay within the file's own length.
        m_withinLength = FileSystemType(dir, m_folder.st.st_dev) == FUSE_SUPER_MAGIC;
        if (S_ISLNK(m_st.st_mode) || S_ISFIFO(m_st.st_mode) || S_ISSOCK(m_st.st_mode)) {
            // No data of their own: removing the name is all there is to do,
            // and opening them would reach a link's target or block on a FIFO.
            if (m_lookOnly)
                return OverwriteCheck{};
            if (::unlinkat(dir, m_name.c_str(), 0) != 0)
                fail(N_("cannot remove"), errno);
            m_wiper.m_freedNames.push_back({m_name.size(), false});
            syncFolder();
            report(100);
            return OverwriteCheck{};
        }
        if (S_ISCHR(m_st.st_mode) || S_ISBLK(m_st.st_mode))
            throw WipeError(_("refused: the item is a device node; overwriting it would write to the device"));
        if (S_ISDIR(m_st.st_mode))
            fail(N_("cannot open for writing"), EISDIR);
        if (m_st.st_nlink > m_namesChosen)
            refuseHardLinks(m_st.st_nlink);
        refuseUnlessRemovable();
        if (m_overlay) {
            const OverlayLayers layers = OverlayLayersOf(dir, m_name);
            m_layersKnown = layers.known;
            if (layers.known && layers.inLower && !layers.inUpper)
                return m_lookOnly ? OverwriteCheck{OverwriteCheck::Result::NameOnly, _(kLowerLayerOnly)}
                                  : removeLowerLayerName();
            m_layersNote = !layers.known ? _(kLayersUnknown) : layers.inLower ? _(kLowerLayerToo) : "";
        }

        if (m_lookOnly)
            return lookedAt();

        // O_NONBLOCK keeps a FIFO swapped in meanwhile from blocking the open.
        constexpr int kWriteFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        m_file = Fd(OpenBeneath(dir, m_name, kWriteFlags));
        if (!m_file && errno == EACCES && m_st.st_uid == ::geteuid() && !(m_st.st_mode & S_IWUSR))
            m_file = openReadOnlyOwnFile(kWriteFlags);
        if (!m_file) {
            if (errno == EXDEV)
                throw WipeError(Translated(kOtherFileSystemDescription));
            fail(N_("cannot open for writing"), errno);
        }
        struct stat now {};
        if (::fstat(m_file.get(), &now) != 0)
            fail(kExamineStep, errno);
        if (IdentityOf(now) != IdentityOf(m_st) && !copiedUpByTheOpen(now))
            replaced();
        if (!S_ISREG(now.st_mode))
            throw WipeError(_("refused: the item changed into something that is not a regular file"));
        if (now.st_nlink > m_namesChosen)
            refuseHardLinks(now.st_nlink);
        m_st = now;
        checkNames("overwriting it", &now);
        return std::nullopt;
    }

    // The rest of the checks, without the open for writing (on overlay it
    // copies the file up) and without making an owned read-only file
    // writable: whether the file could be opened for writing, from its flags
    // and the access the caller has.
    OverwriteCheck lookedAt() const
    {
        const Fd item(OpenBeneath(m_folder.fd.get(), m_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        int flags = 0;
        if (item && ::ioctl(item.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)))
            fail(N_("cannot open for writing"), EPERM);
        const bool own = m_st.st_uid == ::geteuid();
        const std::string at = DescriptorPath(m_folder.fd.get()) + "/" + m_name;
        if (::faccessat(AT_FDCWD, at.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
            (errno != EACCES || !own))
            fail(N_("cannot open for writing"), errno);
        checkNames();
        if (!m_layersNote.empty())
            return {m_layersKnown ? OverwriteCheck::Result::NotInPlace : OverwriteCheck::Result::NotVerifiable,
                    m_layersNote};
        return OverwriteCheck{};
    }

    // On overlay, opening a lower-layer file for writing copies it up, and
    // with its layers on two file systems the copy has another identity:
    // still the chosen file when the name now shows exactly the descriptor.
    bool copiedUpByTheOpen(const struct stat& now) const
    {
        if (!m_overlay)
            return false;
        ItemStat item;
        return StatItem(m_folder, m_name, item) == 0 && !item.mountedHere && IdentityOf(item.st) == IdentityOf(now);
    }

    // A file of a lower layer only: writing would copy it up and overwrite
    // the copy, while the layer keeps the data. The name is what can go.
    OverwriteCheck removeLowerLayerName()
    {
        if (::unlinkat(m_folder.fd.get(), m_name.c_str(), 0) != 0)
            fail(N_("cannot remove"), errno);
        m_wiper.m_freedNames.push_back({m_name.size(), false});
        syncFolder();
        report(100);
        return {OverwriteCheck::Result::NameOnly, _(kLowerLayerOnly)};
    }

    // A file whose name could not be removed after its passes is refused
    // before the first of them: its bytes stay, and the line says why.
    void refuseUnlessRemovable() const
    {
        if (const auto refusal = whyNameCannotGo())
            throw WipeError(_("refused before overwriting: ") + refusal->why + _("; the file was left as it was"),
                            refusal->errnum);
    }

    std::optional<Refusal> whyNameCannotGo() const
    {
        if (auto why = m_wiper.m_impl->folderVerdict(m_folder, [this] { return whyFolderKeepsNames(); }))
            return why;
        if (!(m_folder.st.st_mode & S_ISVTX))
            return std::nullopt;
        const uid_t me = ::geteuid();
        if (me != 0 && m_st.st_uid != me && m_folder.st.st_uid != me)
            return Refusal{
                _("its folder is sticky and the file belongs to another user, so its name could not be removed"), EPERM};
        return std::nullopt;
    }

    // What of the folder itself keeps names from being removed; asked once
    // per folder in a row.
    std::optional<Refusal> whyFolderKeepsNames() const
    {
        const int dir = m_folder.fd.get();
        int flags = 0;
        if (::ioctl(dir, FS_IOC_GETFLAGS, &flags) == 0) {
            if (flags & FS_IMMUTABLE_FL)
                return Refusal{_("its folder is marked immutable (chattr +i), so its name could not be removed"), EPERM};
            if (flags & FS_APPEND_FL)
                return Refusal{_("its folder is marked append-only (chattr +a), so its name could not be removed"), EPERM};
        }
        if (::faccessat(AT_FDCWD, DescriptorPath(dir).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
            if (errno == EROFS)
                return Refusal{_("the file system is read-only"), EROFS};
            if (errno == EACCES)
                return Refusal{_("there is no permission to remove names from its folder"), EACCES};
        }
        return std::nullopt;
    }

    // Every name of the file must still be a chosen name, or overwriting it
    // changes what a name outside the selection shows: a file with one name
    // may gain another meanwhile. Asked before the first pass, before each
    // further one and before the file is emptied and removed.
    // `what` is the step it guards, as the refusal says it ("overwriting it").
    // `fresh` is a look at the open file taken right before, which serves
    // instead of another.
    void checkNames(const char* what = N_("overwriting it"), const struct stat* fresh = nullptr) const
    {
        if (!m_file && m_st.st_nlink <= 1)
            return;
        struct stat now {};
        if (fresh)
            now = *fresh;
        else if (m_file && ::fstat(m_file.get(), &now) != 0)
            failToExamine(errno);
        const nlink_t links = m_file ? now.st_nlink : m_st.st_nlink;
        if (links <= 1)
            return;
        const std::uint64_t chosen = m_wiper.m_namesCheck ? m_wiper.m_namesCheck() : m_namesChosen;
        if (links <= chosen)
            return;
        throw WipeError(_("refused: the file has ") + std::to_string(links) + _(" hard links, and only ") +
                        std::to_string(chosen) + _(" of them are chosen names now; ") + _(what) +
                        _(" would change files outside the selection"));
    }

    [[noreturn]] static void refuseHardLinks(nlink_t links)
    {
        throw WipeError(_("refused: the file has ") + std::to_string(links) +
                        _(" hard links; overwriting it would change files outside the selection"));
    }

    // The owner's read-only file: made writable through a descriptor of the
    // item that was examined, then opened through that same descriptor.
    Fd openReadOnlyOwnFile(int flags)
    {
        const Fd item(OpenBeneath(m_folder.fd.get(), m_name, O_PATH | O_CLOEXEC));
        if (!item)
            fail(kExamineStep, errno);
        struct stat now {};
        if (::fstat(item.get(), &now) != 0)
            fail(kExamineStep, errno);
        if (IdentityOf(now) != IdentityOf(m_st))
            replaced();
        try {
            ChangeModeOfDescriptor(item.get(), (now.st_mode & 07777) | S_IWUSR);
        } catch (const WalkError&) {
            fail(N_("cannot open for writing"), EACCES);
        }
        return Fd(::open(DescriptorPath(item.get()).c_str(), flags));
    }

    // The parts of the file that hold data, each as [offset, end); a hole
    // holds nothing to overwrite, and writing it would fill the disk. The
    // last block's slack past the end of the file is included.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> dataSegments(std::uint64_t blockSize) const
    {
        const auto size = static_cast<std::uint64_t>(m_st.st_size);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> segments;
        if (size == 0)
            return segments;
        const std::uint64_t tail = m_withinLength ? size : roundUp(size, blockSize);
        // Fully allocated files, the common case, need no search.
        if (static_cast<std::uint64_t>(m_st.st_blocks) * 512 >= size) {
            segments.emplace_back(0, tail);
            return segments;
        }
        off_t at = 0;
        while (static_cast<std::uint64_t>(at) < size) {
            const off_t data = ::lseek(m_file.get(), at, SEEK_DATA);
            if (data < 0) {
                if (errno == ENXIO)
                    break;                     // only a hole is left
                segments.assign(1, {0, tail}); // no search offered: all of it
                return segments;
            }
            off_t hole = ::lseek(m_file.get(), data, SEEK_HOLE);
            if (hole < 0)
                hole = static_cast<off_t>(size);
            const auto end = static_cast<std::uint64_t>(hole) >= size ? tail : static_cast<std::uint64_t>(hole);
            segments.emplace_back(static_cast<std::uint64_t>(data), end);
            at = hole;
        }
        return segments;
    }

    using Segments = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

    std::uint64_t blockSize() const
    {
        return m_st.st_blksize > 0 ? static_cast<std::uint64_t>(m_st.st_blksize) : kBufferAlign;
    }

    // Every pass over the segments, each pass flushed. Progress runs from
    // `before` to `after` per cent of the file's work.
    void writePasses(const Segments& segments, std::int32_t passes, int before, int after)
    {
        std::uint64_t length = 0;
        for (const auto& [from, to] : segments)
            length += to - from;
        const std::uint64_t total = length * static_cast<std::uint64_t>(passes);
        if (total == 0)
            return;
        m_coveredEnd = std::max(m_coveredEnd, segments.back().second);
        m_extended = m_extended || segments.back().second > static_cast<std::uint64_t>(m_st.st_size);
        Impl& impl = *m_wiper.m_impl;
        std::uint8_t* buf = impl.buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, kBufferBytes)));
        const auto chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(impl.capacity(), length));
        std::uint64_t done = 0;
        for (const WipePass& pass : PassSchedule(passes)) {
            checkNames();
            PassWriter writer(m_file.get(), length <= chunkSize, m_inMemory);
            if (!pass.random)
                fillPattern(buf, chunkSize, pass.pattern);
            for (const auto& [from, to] : segments) {
                for (std::uint64_t offset = from; offset < to; offset += chunkSize) {
                    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, to - offset));
                    if (pass.random)
                        impl.randomise(buf, n);
                    // From the first write on, a file left behind is partly overwritten.
                    m_wiper.m_partly = true;
                    writer.write(buf, n, static_cast<off_t>(offset));
                    done += n;
                    if (m_wiper.m_chunk)
                        m_wiper.m_chunk();
                    // 100 is kept for the moment the file is gone.
                    report(before + static_cast<int>(done * static_cast<std::uint64_t>(after - before) / total));
                }
            }
            writer.finishPass();
        }
    }

    // Data appended by another program while the passes ran: its new tail
    // gets every pass too, a few rounds at most; a file that keeps growing
    // is left with a line. Returns whether the file grew.
    bool overwriteAppended(std::int32_t passes)
    {
        bool grew = false;
        for (int round = 0;; ++round) {
            struct stat& now = m_lastLook;
            if (::fstat(m_file.get(), &now) != 0)
                failToExamine(errno);
            const auto size = static_cast<std::uint64_t>(now.st_size);
            if (size <= m_coveredEnd)
                return grew;
            if (round == kGrowthRounds)
                throw WipeError(
                    _("refused: the file kept growing while it was overwritten (another program is "
                      "writing to it); it was not deleted"));
            grew = true;
            const std::uint64_t block = blockSize();
            const std::uint64_t from = m_coveredEnd / block * block;
            m_st.st_size = now.st_size;
            writePasses({{from, m_withinLength ? size : roundUp(size, block)}}, passes, kLastStep, kLastStep);
        }
    }

    // Overwrites the data; false when there was none. The extent map before
    // the first pass is kept for the check after the last.
    bool overwrite(std::int32_t passes)
    {
        // A hole at the end is part of the file, not something appended.
        m_coveredEnd = static_cast<std::uint64_t>(m_st.st_size);
        const auto segments = dataSegments(blockSize());
        if (segments.empty())
            return false;
        // In memory there are no blocks to map: nothing to compare.
        m_before = m_inMemory ? MemoryOnlyExtents() : ReadExtents(m_file.get());
        report(0);
        writePasses(segments, passes, 0, kLastStep);
        m_wiper.m_allPasses = true;
        return true;
    }

    // Whether the passes landed on the blocks that held the old data.
    OverwriteCheck checkExtents(bool grew) const
    {
        if (m_inMemory)
            return CompareExtents(m_before, m_before, {});
        struct statfs fsInfo {};
        ::fstatfs(m_file.get(), &fsInfo);
        return CompareExtents(m_before, ReadExtents(m_file.get()), FileSystemName(fsInfo), grew);
    }

    // True when the name in the folder is the file that was overwritten;
    // false when it is something else or nothing. A name that cannot be
    // looked at is a failure of its own, under that name.
    bool nameIsOurFile(const std::string& name) const
    {
        struct stat now {};
        if (::fstatat(m_folder.fd.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return false;
            failUnderHiddenName(kExamineStep, errno, name);
        }
        return IdentityOf(now) == IdentityOf(m_st);
    }

    // The hiding name did not show the file just renamed to it: the name
    // held another item by then, which is given its name back and left
    // alone. When looking at the hiding name failed, what goes back may be
    // the file itself; the line says which it was.
    [[noreturn]] void putBack(const std::string& hidden, const char* replacedLine) const
    {
        const int dir = m_folder.fd.get();
        if (::renameat2(dir, hidden.c_str(), dir, m_name.c_str(), RENAME_NOREPLACE) != 0) {
            const int err = errno;
            throw WipeError(_("cannot rename: the item was replaced or moved during its wipe, and its name could not "
                              "be given back from the hiding name '") +
                                EscapeControlCharacters(hidden) + "': " + SystemMessage(err),
                            err);
        }
        // Only a hiding name that seemed empty can have been the file's own.
        struct stat back {};
        if (::fstatat(dir, m_name.c_str(), &back, AT_SYMLINK_NOFOLLOW) == 0 && IdentityOf(back) == IdentityOf(m_st))
            failKeepingName(N_("cannot examine the file under its hiding name"), ENOENT);
        throw WipeError(replacedLine);
    }

    // A short random name hides the old one and tells nothing of its
    // length; RENAME_NOREPLACE keeps the rename from replacing another item
    // of that name. When the short names are all taken, longer ones.
    std::string renameToShortName()
    {
        const int dir = m_folder.fd.get();
        std::size_t length = kShortestName;
        int triesAtLength = kRenameTries;
        for (;;) {
            for (int attempt = 0; attempt < triesAtLength; ++attempt) {
                std::string newName = m_wiper.m_impl->randomName(length);
                if (newName == m_name)
                    continue;
                if (::renameat2(dir, m_name.c_str(), dir, newName.c_str(), RENAME_NOREPLACE) == 0)
                    return newName;
                int err = errno;
                if (err == EINVAL) {
                    // A file system without RENAME_NOREPLACE: check, then rename.
                    struct stat other {};
                    if (::fstatat(dir, newName.c_str(), &other, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
                        if (::renameat(dir, m_name.c_str(), dir, newName.c_str()) == 0)
                            return newName;
                        err = errno;
                    } else {
                        err = EEXIST;
                    }
                }
                if (err != EEXIST)
                    failKeepingName(N_("cannot rename"), err);
            }
            if (length >= kLongestName)
                failKeepingName(N_("cannot rename"), EEXIST);
            ++length;
            triesAtLength = kRenameTriesLonger;
        }
    }

    // A step after the rename failed: the content is gone, the file stays
    // under the hiding name, which the line gives.
    [[noreturn]] void failUnderHiddenName(const char* step, int errnum, const std::string& hidden) const
    {
        WipeError e(std::string(Translated(step)) + ": " + SystemMessage(errnum) +
                        _("; the file's content was overwritten, and it remains in its folder under the name '") +
                        EscapeControlCharacters(hidden) + "'",
                    errnum);
        throw e.remainingAs(hidden);
    }

    // The open file cannot be looked at; after the passes the line says
    // what they did.
    [[noreturn]] void failToExamine(int errnum) const
    {
        if (m_wiper.m_allPasses)
            failKeepingName(kExamineStep, errnum);
        fail(kExamineStep, errnum);
    }

    // A step after the passes failed: the content is gone, the name is not.
    [[noreturn]] void failKeepingName(const char* step, int errnum) const
    {
        throw WipeError(std::string(Translated(step)) + ": " + SystemMessage(errnum) + _(kNameStays), errnum);
    }

    OverwriteCheck hideAndRemove(std::int32_t passes, bool wrote)
    {
        const int dir = m_folder.fd.get();
        // Appended during the passes: overwritten too.
        const bool grew = overwriteAppended(passes);
        const OverwriteCheck check = wrote ? checkExtents(grew) : OverwriteCheck{};
        // Nothing happened to a file without data since the look for
        // appended data: that look counts its names.
        checkNames(N_("emptying and removing it"), wrote ? nullptr : &m_lastLook);
        // Emptied before the rename: the entry that the rename leaves behind
        // (FAT and exFAT keep the size beside the name) and the hiding name's
        // entry never carry the real size. A file found empty after its
        // passes has no size to hide.
        const bool empty = m_st.st_size == 0 && !grew;
        if (!empty && ::ftruncate(m_file.get(), 0) != 0)
            failKeepingName(N_("cannot truncate"), errno);
        m_extended = false;
        const std::string newName = renameToShortName();
        m_wiper.m_freedNames.push_back({m_name.size(), false});
        if (!nameIsOurFile(newName)) {
            m_wiper.m_freedNames.pop_back();
            putBack(newName, _("cannot rename: the item was replaced during its wipe; the other item was put back "
                               "and left alone"));
        }
        if (::unlinkat(dir, newName.c_str(), 0) != 0)
            failUnderHiddenName(N_("cannot remove"), errno, newName);
        m_wiper.m_freedNames.push_back({newName.size(), true});
        m_wiper.m_partly = false;
        // One flush makes the rename and the removal durable together, before
        // the file is reported gone: a flush between them would only cost a
        // device round trip per file.
        syncFolder();
        if (const int err = m_file.close(); err != 0 && m_wiper.m_notDurable.empty())
            m_wiper.m_notDurable = _("cannot close: ") + SystemMessage(err);
        report(100);
        return check;
    }

    EDCrypt& m_wiper;
    const OpenFolder& m_folder;
    const std::string& m_name;
    ItemIdentity m_expected;
    struct stat m_st {};
    Fd m_file;
    bool m_extended = false;
    std::uint64_t m_coveredEnd = 0; // the end of what the passes wrote
    struct stat m_lastLook {};      // the open file as the look for appended data saw it
    const ItemStat* m_looked = nullptr; // the caller's look at the name, when it took one
    ExtentMap m_before;
    std::uint64_t m_namesChosen = 1;
    bool m_overlay = false;
    bool m_layersKnown = false;
    std::string m_layersNote; // why a shredded file's old data may remain in an overlay's lower layer
    bool m_inMemory = false;  // tmpfs, ramfs: no device behind the file or its folder
    bool m_withinLength = false; // the last block's slack past the end is not written
    bool m_lookOnly = false;     // a dry run: examine, change nothing
    int m_last = -1;
};

OverwriteCheck EDCrypt::WipeAt(const OpenFolder& folder, const std::string& name, ItemIdentity expected,
                               std::int32_t passes, std::uint64_t namesChosen, const ItemStat* looked)
{
    if (passes < 1)
        throw WipeError(_("refused: the pass count must be at least 1"));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        fail(kExamineStep, EINVAL);
    Job job(*this, folder, name, expected);
    job.useLook(looked);
    return job.run(passes, namesChosen);
}

OverwriteCheck EDCrypt::LookAt(const OpenFolder& folder, const std::string& name, ItemIdentity expected,
                               std::uint64_t namesChosen)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        fail(kExamineStep, EINVAL);
    return Job(*this, folder, name, expected).look(namesChosen);
}

void EDCrypt::RemoveName(const OpenFolder& folder, const std::string& name, ItemIdentity expected)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        fail(kExamineStep, EINVAL);
    m_partly = false;
    m_notDurable.clear();
    m_flushOwed = false;
    m_freedNames.clear();
    Job(*this, folder, name, expected).removeName();
}

bool NothingThere(const WipeError& e) { return e.errnum() == ENOENT && e.step() == kExamineStep; }

OverwriteCheck EDCrypt::WipeFile(const std::string& path, std::int32_t passes)
{
    const std::string item = WithoutTrailingSeparators(path);
    const std::size_t slash = item.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : item.substr(0, slash);
    const std::string name = slash == std::string::npos ? item : item.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        fail(kExamineStep, EINVAL);
    OpenFolder open;
    try {
        open = OpenFolderByPath(folder, FolderAccess::AsItIs);
    } catch (const WalkError& e) {
        throw WipeError(std::string(_("cannot open the folder: ")) + e.what());
    }
    return WipeAt(open, name, {}, passes);
}

} // namespace tessivane
