#include "shred/storage/journal.h"

#include "shred/system/descriptors.h"
#include "shred/system/errors.h"
#include "shred/storage/mounts.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace tessivane {

namespace {

// A journal of ext4 has a thread of its own, named after its device; ext4
// made without one has none.
bool ext4HasJournal(int fd)
{
    const std::string name = BlockDeviceName(fd);
    if (name.empty())
        return true; // cannot tell: assume the usual
    struct stat st {};
    return ::stat(("/proc/fs/jbd2/" + name + "-8").c_str(), &st) == 0;
}

// ext4's superblock: 1024 bytes in; its magic, and the copy of the
// journal inode's block map and size it keeps.
constexpr off_t kExt4SuperOffset = 1024;
constexpr std::size_t kExt4SuperBytes = 1024;
constexpr std::size_t kExt4MagicAt = 0x38;
constexpr std::uint16_t kExt4Magic = 0xEF53;
constexpr std::size_t kExt4JournalBackupTypeAt = 0xFD;
constexpr std::uint8_t kExt4JournalBackupBlocks = 1;
constexpr std::size_t kExt4JournalBlocksAt = 0x10C; // 17 words: 15 block map, size high, size low
constexpr std::size_t kExt4JournalSizeHighWord = 15;
constexpr std::size_t kExt4JournalSizeLowWord = 16;
// jbd2 lets a transaction take at most a quarter of the journal.
constexpr std::uint64_t kJbd2TransactionShare = 4;
// xfs's superblock: block size and the log's size in blocks, big-endian.
constexpr std::size_t kXfsBlockSizeAt = 4;
constexpr std::size_t kXfsLogStartAt = 48;
constexpr std::size_t kXfsLogBlocksAt = 96;
constexpr std::uint32_t kXfsMagic = 0x58465342; // "XFSB"
// A push writes this much more than the journal holds, for the blocks
// jbd2 spends on its own descriptors and commits.
constexpr double kPushMargin = 1.1;
constexpr std::size_t kRoundBytes = std::size_t(4) << 20;
constexpr std::size_t kBufferAlign = 4096;
// xfs: files made and removed per round, and the longest name.
constexpr int kXfsNamesPerRound = 512;
constexpr std::size_t kXfsNameLength = 250;
// Digits after the kind letter: the fill folder's removal takes them as the
// fill's own should a push stop halfway.
constexpr char kNameChars[] = "0123456789";
// Bounds a push whose log never reports coming round.
constexpr int kXfsMostRounds = 4000;

std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The file system's first bytes, read from its device (root only).
std::vector<std::uint8_t> readDevice(int fd, off_t offset, std::size_t size)
{
    const std::string device = BlockDeviceOf(fd);
    if (device.empty())
        return {};
    const Fd dev(::open(device.c_str(), O_RDONLY | O_CLOEXEC));
    std::vector<std::uint8_t> bytes(size);
    if (!dev || ::pread(dev.get(), bytes.data(), size, offset) != static_cast<ssize_t>(size))
        return {};
    return bytes;
}

std::uint64_t ext4JournalSize(int fd)
{
    const std::vector<std::uint8_t> sb = readDevice(fd, kExt4SuperOffset, kExt4SuperBytes);
    if (!sb.empty() && (sb[kExt4MagicAt] | sb[kExt4MagicAt + 1] << 8) == kExt4Magic &&
        sb[kExt4JournalBackupTypeAt] == kExt4JournalBackupBlocks) {
        const std::uint8_t* words = sb.data() + kExt4JournalBlocksAt;
        return std::uint64_t(le32(words + 4 * kExt4JournalSizeHighWord)) << 32 | le32(words + 4 * kExt4JournalSizeLowWord);
    }
    // Without the device: jbd2's own account of its largest transaction.
    std::ifstream in("/proc/fs/jbd2/" + BlockDeviceName(fd) + "-8/info");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("each up to ");
    struct statvfs v {};
    if (at == std::string::npos || ::fstatvfs(fd, &v) != 0)
        return 0;
    return std::strtoull(text.c_str() + at + 11, nullptr, 10) * kJbd2TransactionShare * v.f_bsize;
}

std::uint64_t xfsLogSize(int fd)
{
    const std::vector<std::uint8_t> sb = readDevice(fd, 0, 512);
    if (sb.empty() || be32(sb.data()) != kXfsMagic)
        return 0;
    const std::uint64_t logStart = std::uint64_t(be32(sb.data() + kXfsLogStartAt)) << 32 | be32(sb.data() + kXfsLogStartAt + 4);
    if (logStart == 0)
        return 0; // on a device of its own
    return std::uint64_t(be32(sb.data() + kXfsLogBlocksAt)) * be32(sb.data() + kXfsBlockSizeAt);
}

// Where xfs's log writes next, as "cycle:block"; {0, 0} when not told.
std::pair<std::uint64_t, std::uint64_t> xfsLogHead(const std::string& device)
{
    std::ifstream in("/sys/fs/xfs/" + device + "/log/log_head_lsn");
    std::uint64_t cycle = 0, block = 0;
    char colon = 0;
    if (!(in >> cycle >> colon >> block))
        return {0, 0};
    return {cycle, block};
}

struct AlignedFree {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// Makes and removes files with long random names, a round at a time, each
// round flushed, until `cameRound` says the journal has come round: every
// such round logs the folder's blocks and the inodes' blocks anew.
std::uint64_t pushByNames(int folderFd, Keystream& random, const std::function<void()>& checkpoint,
                          const std::function<bool()>& cameRound, std::string& notPushed)
{
    std::uint64_t pushed = 0;
    std::vector<std::uint8_t> bytes(kXfsNameLength);
    for (int round = 0; round < kXfsMostRounds; ++round) {
        std::vector<std::string> names;
        for (int i = 0; i < kXfsNamesPerRound; ++i) {
            random.randomise(bytes.data(), bytes.size());
            std::string name = "j1";
            for (const std::uint8_t b : bytes)
                name += kNameChars[b % (sizeof kNameChars - 1)];
            const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                throw FileSystemError("cannot make a file to push the journal round: " + SystemMessage(errno));
            ::close(fd);
            names.push_back(std::move(name));
            pushed += kXfsNameLength;
        }
        for (const std::string& name : names)
            if (::unlinkat(folderFd, name.c_str(), 0) != 0)
                throw FileSystemError("cannot remove a file that pushed the journal round: " + SystemMessage(errno));
        if (::syncfs(folderFd) != 0)
            throw FileSystemError("cannot flush the journal: " + SystemMessage(errno));
        checkpoint();
        if (cameRound())
            return pushed;
    }
    notPushed = "the journal did not come round";
    return pushed;
}

std::uint64_t pushXfs(int folderFd, Keystream& random, const std::function<void()>& checkpoint, std::string& notPushed)
{
    const std::string device = BlockDeviceName(folderFd);
    const auto start = xfsLogHead(device);
    if (start.first == 0) {
        notPushed = "the log's position cannot be read here";
        return 0;
    }
    // Come round: the head is one whole cycle on from where it was.
    return pushByNames(folderFd, random, checkpoint, [&] {
        const auto now = xfsLogHead(device);
        return now.first > start.first + 1 || (now.first == start.first + 1 && now.second >= start.second);
    }, notPushed);
}

// The blocks jbd2 has logged since the mount: its transactions times the
// blocks it logged per transaction on average.
std::uint64_t ext4LoggedBlocks(const std::string& device)
{
    std::ifstream in("/proc/fs/jbd2/" + device + "-8/info");
    std::uint64_t transactions = 0, perTransaction = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::uint64_t n = 0;
        if (!(words >> n))
            continue;
        if (line.find("transactions (") != std::string::npos)
            transactions = n;
        else if (line.find("logged blocks per transaction") != std::string::npos)
            perTransaction = n;
    }
    return transactions * perTransaction;
}

// ext4 without leave to journal a file's data (the superuser lacks the
// capability): names pushed through until the journal has logged its size.
std::uint64_t pushExt4ByNames(int folderFd, const JournalInfo& info, Keystream& random,
                              const std::function<void()>& checkpoint, std::string& notPushed)
{
    const std::string device = BlockDeviceName(folderFd);
    struct statvfs v {};
    if (::fstatvfs(folderFd, &v) != 0 || v.f_bsize == 0 || ext4LoggedBlocks(device) == 0) {
        notPushed = "the journal's progress cannot be read here";
        return 0;
    }
    const std::uint64_t start = ext4LoggedBlocks(device);
    const auto blocks = static_cast<std::uint64_t>(static_cast<double>(info.sizeBytes / v.f_bsize) * kPushMargin);
    pushByNames(folderFd, random, checkpoint, [&] { return ext4LoggedBlocks(device) - start >= blocks; }, notPushed);
    return (ext4LoggedBlocks(device) - start) * v.f_bsize;
}

std::uint64_t pushExt4(int folderFd, const JournalInfo& info, Keystream& random, const std::string& name,
                       const std::function<void()>& checkpoint, std::string& notPushed)
{
    const Fd file(OpenBeneath(folderFd, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC));
    if (!file)
        throw FileSystemError("cannot make the journal's scratch file: " + SystemMessage(errno));
    ::fchmod(file.get(), S_IRUSR | S_IWUSR);
    if (info.kind != JournalKind::Ext4DataJournal) {
        // Its data goes through the journal only with the flag, which only
        // the superuser may set.
        int flags = 0;
        if (::ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0 ||
            (flags |= FS_JOURNAL_DATA_FL, ::ioctl(file.get(), FS_IOC_SETFLAGS, &flags) != 0)) {
            const int e = errno;
            ::unlinkat(folderFd, name.c_str(), 0);
            if (::geteuid() != 0 || e != EPERM) {
                notPushed = "only a wipe run as root can push the journal round (" + SystemMessage(e) + ")";
                return 0;
            }
            return pushExt4ByNames(folderFd, info, random, checkpoint, notPushed);
        }
    }
    void* p = std::aligned_alloc(kBufferAlign, kRoundBytes);
    if (!p)
        throw FileSystemError("cannot allocate the journal's buffer: " + SystemMessage(ENOMEM));
    const std::unique_ptr<std::uint8_t, AlignedFree> buffer(static_cast<std::uint8_t*>(p));
    // A round stays well within one transaction; the same blocks are
    // written again each round, so the push needs little free space.
    const std::size_t round = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(info.sizeBytes / (2 * kJbd2TransactionShare), kBufferAlign, kRoundBytes));
    const auto target = static_cast<std::uint64_t>(static_cast<double>(info.sizeBytes) * kPushMargin);
    std::uint64_t pushed = 0;
    while (pushed < target) {
        random.randomise(buffer.get(), round);
        std::size_t done = 0;
        while (done < round) {
            const ssize_t n = ::pwrite(file.get(), buffer.get() + done, round - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw FileSystemError("cannot write the journal's scratch file: " + SystemMessage(n < 0 ? errno : ENOSPC));
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(file.get()) != 0)
            throw FileSystemError("cannot flush the journal's scratch file: " + SystemMessage(errno));
        pushed += round;
        checkpoint();
    }
    ::unlinkat(folderFd, name.c_str(), 0);
    return pushed;
}

} // namespace

JournalInfo JournalOf(int fd)
{
    JournalInfo info;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return info;
    int flags = 0;
    const bool fileFlag = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_JOURNAL_DATA_FL);
    const auto magic = static_cast<unsigned long>(fs.f_type);
    if (magic == EXT4_SUPER_MAGIC) {
        const std::optional<MountEntry> mount = MountOf(fd);
        // ext2 (and ext4 made without one) has no journal.
        if ((mount && mount->type == "ext2") || !ext4HasJournal(fd))
            return info;
        const bool dataMount = mount && HasMountOption(mount->superOptions, "data=journal");
        info.kind = dataMount ? JournalKind::Ext4DataJournal : JournalKind::Ext4Ordered;
        info.sizeBytes = ext4JournalSize(fd);
        info.dataJournalled = dataMount || fileFlag;
    } else if (magic == XFS_SUPER_MAGIC) {
        info.kind = JournalKind::XfsLog;
        info.sizeBytes = xfsLogSize(fd);
    }
    return info;
}

std::string JournalNote(const JournalInfo& info)
{
    if (!info.dataJournalled)
        return {};
    return "the content of this file may remain in the file system's journal until the free-space wipe "
           "(tessivane-shred --free-space) has run";
}

JournalPushResult PushJournal(int folderFd, const JournalInfo& info, Keystream& random, const std::string& scratchName,
                              const std::function<void()>& checkpoint)
{
    JournalPushResult out;
    const auto started = std::chrono::steady_clock::now();
    switch (info.kind) {
    case JournalKind::Ext4Ordered:
    case JournalKind::Ext4DataJournal:
        if (info.sizeBytes == 0) {
            out.notPushed = "the journal's size cannot be read (run as root)";
            break;
        }
        out.pushedBytes = pushExt4(folderFd, info, random, scratchName, checkpoint, out.notPushed);
        break;
    case JournalKind::XfsLog:
        out.pushedBytes = pushXfs(folderFd, random, checkpoint, out.notPushed);
        break;
    case JournalKind::None:
    case JournalKind::Other:
        break;
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

} // namespace tessivane
