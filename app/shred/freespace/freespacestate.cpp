#include "shred/freespace/freespacestate.h"

#include "shred/system/errors.h"
#include "shred/storage/mounts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tessivane {

namespace {

constexpr std::size_t kRandomNameLength = 12;
constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameCharCount = sizeof kNameChars - 1;
constexpr int kCreateTries = 16;
constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kOwnerFile = 0600;
// The marker's first line: what the folder is and who removes it.
constexpr char kMarkerText[] =
    "Tessivane free-space fill: random data that fills the free space for a moment.\n"
    "tessivane-shred and tessivane remove this folder when they start.\n";
constexpr std::size_t kMarkerHead = 26; // "Tessivane free-space fill:"
// The marker's last line carries the fill's token, which its record holds too.
const std::string kTokenLabel = "token ";
constexpr std::size_t kTokenBytes = 16;
// Fill files: large (f), block-sized (s), inline (i), and the journal's
// scratch file (j).
constexpr char kFillFileKinds[] = "fsij";

std::string randomToken(Keystream& random)
{
    std::uint8_t bytes[kTokenBytes] = {};
    random.randomise(bytes, sizeof bytes);
    std::string out;
    char two[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

std::string joined(const std::string& dirPath, const std::string& name)
{
    return (dirPath == "/" ? "" : dirPath) + "/" + name;
}

// The path from the file system's root of an absolute path under a mount.
std::string pathInFileSystem(const MountEntry& mount, const std::string& path)
{
    const std::string& at = mount.mountPoint;
    if (at != "/" && (path.compare(0, at.size(), at) != 0 || (path.size() > at.size() && path[at.size()] != '/')))
        return {};
    const std::string rest = at == "/" ? path : path.substr(at.size());
    return mount.root == "/" ? rest : mount.root + rest;
}

std::string randomName(Keystream& random)
{
    std::uint8_t bytes[kRandomNameLength] = {};
    random.randomise(bytes, sizeof bytes);
    std::string name = kFillFolderPrefix;
    for (const std::uint8_t b : bytes)
        name += kNameChars[b % kNameCharCount];
    return name;
}

OpenFolder duplicate(const OpenFolder& folder)
{
    OpenFolder copy;
    copy.fd = Fd(::fcntl(folder.fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!copy.fd)
        throw FileSystemError(SystemMessage(errno));
    copy.st = folder.st;
    return copy;
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileSystemError(SystemMessage(n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
}

std::string readAll(int fd)
{
    std::string out;
    char buf[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
    return out;
}

} // namespace

FillFolder FillFolder::Create(const OpenFolder& dir, const std::string& dirPath, Keystream& random,
                              const std::string& stateFile)
{
    FillFolder fill;
    fill.m_dir = duplicate(dir);
    fill.m_stateFile = stateFile;
    fillrecords::Entry record;
    record.identity = {static_cast<std::uint64_t>(dir.st.st_dev), 0};
    record.fsUuid = FileSystemUuid(dir.fd.get());
    const std::optional<MountEntry> mount = MountOf(dir.fd.get());
    if (mount)
        record.fsType = mount->type;
    const std::string token = randomToken(random);
    record.token = token;
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kCreateTries && !fill.m_folder.fd; ++attempt) {
        const std::string name = randomName(random);
        record.path = joined(dirPath, name);
        record.pathInFs = mount ? pathInFileSystem(*mount, record.path) : std::string();
        // Recorded before it exists, under the record's lock: a crash at
        // any later point leaves a fill the next start knows of.
        int made = 0;
        const auto make = [&] {
            made = ::mkdirat(dir.fd.get(), name.c_str(), kOwnerOnly) == 0 ? 0 : errno;
            return made == 0;
        };
        if (stateFile.empty()) {
            make();
        } else if (const std::string why = fillrecords::Add(stateFile, record, make); !why.empty()) {
            // Refused before anything was made.
            fill.m_done = true;
            throw FileSystemError("cannot record the fill in '" + stateFile + "' (" + why +
                                  "): a fill cut short would be forgotten and keep the space");
        }
        if (made != 0) {
            lastError = made;
            if (lastError == EEXIST)
                continue;
            break;
        }
        fill.m_name = name;
        fill.m_path = record.path;
        // Made just now: it must be a folder of this file system, reached
        // without a link (nobody else can have replaced it unnoticed).
        try {
            fill.m_folder = OpenSubFolder(dir, name, {}, FolderAccess::AsItIs);
        } catch (const WalkError& e) {
            // Not left behind empty and unmarked: only an empty folder goes.
            ::unlinkat(dir.fd.get(), name.c_str(), AT_REMOVEDIR);
            if (!stateFile.empty())
                fillrecords::Drop(stateFile, record.path);
            fill.m_done = true;
            throw FileSystemError("cannot open the fill folder: " + e.description());
        }
    }
    if (!fill.m_folder.fd) {
        fill.m_done = true;
        throw FileSystemError("cannot make the fill folder: " + SystemMessage(lastError));
    }

    // From here on a failure removes the folder again (this object's end).
    fill.m_marker = Fd(OpenBeneath(fill.fd(), kFillMarkerName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC));
    if (!fill.m_marker || ::flock(fill.m_marker.get(), LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        throw FileSystemError("cannot mark the fill folder: " + SystemMessage(e));
    }
    ::fchmod(fill.m_marker.get(), kOwnerFile);
    try {
        writeAll(fill.m_marker.get(), std::string(kMarkerText) + kTokenLabel + token + "\n");
    } catch (const FileSystemError& e) {
        throw FileSystemError("cannot mark the fill folder: " + e.description());
    }
    return fill;
}

std::optional<FillFolder> FillFolder::Adopt(const OpenFolder& dir, const std::string& dirPath,
                                            const std::string& name, ItemIdentity expected, std::string& why,
                                            const std::string& token, const std::string& stateFile)
{
    why.clear();
    FillFolder fill;
    fill.m_done = true; // not ours until proven
    try {
        fill.m_folder = OpenSubFolder(dir, name, expected, FolderAccess::AsItIs);
    } catch (const WalkError& e) {
        why = e.description();
        return std::nullopt;
    }
    fill.m_marker = Fd(OpenBeneath(fill.fd(), kFillMarkerName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    const std::string text = fill.m_marker && ::fstat(fill.m_marker.get(), &st) == 0 && S_ISREG(st.st_mode)
                                 ? readAll(fill.m_marker.get())
                                 : std::string();
    if (text.compare(0, kMarkerHead, kMarkerText, kMarkerHead) != 0 ||
        (!token.empty() && text.find(kTokenLabel + token + "\n") == std::string::npos)) {
        why = "it does not carry the fill's marker";
        return std::nullopt;
    }
    if (::flock(fill.m_marker.get(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt; // a running wipe's own
    fill.m_dir = duplicate(dir);
    fill.m_name = name;
    fill.m_path = joined(dirPath, name);
    fill.m_stateFile = stateFile;
    fill.m_done = false;
    return fill;
}

FillFolder::~FillFolder()
{
    if (m_folder.fd && !m_done)
        Remove();
}

std::string FillFolder::FileName(char kind, std::uint64_t number) { return kind + std::to_string(number); }

bool FillFolder::IsFillFileName(const std::string& name)
{
    if (name.size() < 2 || std::strchr(kFillFileKinds, name[0]) == nullptr)
        return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

std::string FillFolder::removeFiles()
{
    std::string why;
    try {
        // Only the fill's own names, and never through a link: a name that
        // is not a file (a folder put there) stays, and so does the folder.
        for (const ListedItem& item : ListFolder(m_folder)) {
            if (item.folder || !IsFillFileName(item.name))
                continue;
            if (::unlinkat(m_folder.fd.get(), item.name.c_str(), 0) != 0 && errno != ENOENT && why.empty())
                why = "cannot remove the fill file '" + item.name + "': " + SystemMessage(errno);
        }
        if (!why.empty())
            return why;
        // Listed again: only the marker may be left for the folder to go.
        for (const ListedItem& item : ListFolder(m_folder))
            if (item.name != kFillMarkerName)
                return "the fill folder holds '" + item.name + "', which is not the fill's";
    } catch (const WalkError& e) {
        return "cannot list the fill folder: " + e.description();
    }
    return {};
}

std::string FillFolder::Remove()
{
    if (m_done || !m_folder.fd)
        return {};
    m_done = true;
    std::string why = removeFiles();
    // The name must still be the folder that was filled.
    ItemStat now;
    if (!why.empty()) {
    } else if (const int e = StatItem(m_dir, m_name, now); e != 0) {
        if (e != ENOENT)
            why = "cannot find the fill folder again: " + SystemMessage(e);
    } else if (IdentityOf(now.st) != IdentityOf(m_folder.st)) {
        why = "the fill folder was replaced while it was filled";
    } else if (::unlinkat(m_folder.fd.get(), kFillMarkerName, 0) != 0 && errno != ENOENT) {
        // The marker goes last: while it is there the next start finishes.
        why = "cannot remove the fill's marker: " + SystemMessage(errno);
    } else if (::unlinkat(m_dir.fd.get(), m_name.c_str(), AT_REMOVEDIR) != 0) {
        why = "cannot remove the fill folder: " + SystemMessage(errno);
    }
    m_marker.reset();
    // The space counts as free again only once the removal is on storage
    // (copy-on-write file systems give it back at their next commit).
    if (::syncfs(m_dir.fd.get()) != 0)
        m_flushError = "cannot flush the fill's removal to the storage: " + SystemMessage(errno);
    m_folder.fd.reset();
    if (why.empty() && !m_stateFile.empty())
        fillrecords::Drop(m_stateFile, m_path);
    return why;
}

namespace fillrecords {

namespace {

std::string hex(const std::string& bytes)
{
    std::string out;
    char two[3];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

std::optional<std::string> unhex(const std::string& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(text.c_str() + i, "%2x", &value) != 1)
            return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

constexpr char kRecordVersion[] = "v2";
constexpr char kNone[] = "-";

std::string field(const std::string& text) { return text.empty() ? kNone : hex(text); }
std::string unfield(const std::string& text) { return text == kNone ? std::string() : unhex(text).value_or(""); }

std::vector<Entry> parse(const std::string& text)
{
    std::vector<Entry> entries;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Entry e;
        std::string first, path;
        if (!(fields >> first))
            continue;
        if (first == kRecordVersion) {
            std::string uuid, type, inFs, token;
            if (!(fields >> e.identity.device >> path >> uuid >> type >> inFs >> token))
                continue;
            e.fsUuid = uuid == kNone ? std::string() : uuid;
            e.fsType = unfield(type);
            e.pathInFs = unfield(inFs);
            e.token = token == kNone ? std::string() : token;
        } else {
            // Older records: device, inode, path.
            std::istringstream old(line);
            if (!(old >> e.identity.device >> e.identity.inode >> path))
                continue;
        }
        if (auto decoded = unhex(path); decoded && !decoded->empty() && (*decoded)[0] == '/') {
            e.path = *decoded;
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

std::string line(const Entry& e)
{
    if (e.token.empty() && e.identity.inode != 0)
        return std::to_string(e.identity.device) + " " + std::to_string(e.identity.inode) + " " + hex(e.path) + "\n";
    return std::string(kRecordVersion) + " " + std::to_string(e.identity.device) + " " + hex(e.path) + " " +
           (e.fsUuid.empty() ? kNone : e.fsUuid) + " " + field(e.fsType) + " " + field(e.pathInFs) + " " +
           (e.token.empty() ? kNone : e.token) + "\n";
}

// Makes the folders above the state file, owner-only, as needed.
void makeFolders(const std::string& file)
{
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), kOwnerOnly);
}

// Opens the state file locked; empty when it cannot be (`create` false and
// missing), and then `why` says why. Never a FIFO or a device: opened
// without waiting, and only a regular file is taken.
Fd openLocked(const std::string& file, bool create, std::string* why = nullptr)
{
    const auto fail = [&](const std::string& reason) {
        if (why)
            *why = reason;
        return Fd();
    };
    if (file.empty())
        return fail("no folder to keep it in");
    if (create)
        makeFolders(file);
    Fd fd(::open(file.c_str(), (create ? O_RDWR | O_CREAT : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 kOwnerFile));
    if (!fd)
        return fail(SystemMessage(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(SystemMessage(errno));
    if (!S_ISREG(st.st_mode))
        return fail("it is not a regular file");
    if (::flock(fd.get(), LOCK_EX) != 0)
        return fail(SystemMessage(errno));
    return fd;
}

// Writes the records over the old ones, then cuts what is left of those:
// a failed write never empties the file first. Returns why it failed.
std::string rewrite(int fd, const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries)
        text += line(e);
    try {
        writeAll(fd, text);
    } catch (const FileSystemError& e) {
        return e.description();
    }
    if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0 || ::fdatasync(fd) != 0)
        return SystemMessage(errno);
    return {};
}

} // namespace

std::string Add(const std::string& stateFile, const Entry& entry, const std::function<bool()>& underLock)
{
    std::string why;
    const Fd fd = openLocked(stateFile, true, &why);
    if (!fd)
        return why;
    std::vector<Entry> entries = parse(readAll(fd.get()));
    entries.push_back(entry);
    // Written first, so that what is made under the lock is never unrecorded.
    if (why = rewrite(fd.get(), entries); !why.empty()) {
        entries.pop_back();
        rewrite(fd.get(), entries);
        return why;
    }
    if (underLock && !underLock()) {
        entries.pop_back();
        rewrite(fd.get(), entries);
    }
    return {};
}

void Drop(const std::string& stateFile, const std::string& path, const std::function<bool()>& stillTrue)
{
    const Fd fd = openLocked(stateFile, false);
    if (!fd)
        return;
    if (stillTrue && !stillTrue())
        return;
    std::vector<Entry> entries = parse(readAll(fd.get()));
    std::erase_if(entries, [&](const Entry& e) { return e.path == path; });
    rewrite(fd.get(), entries);
}

std::vector<Entry> Read(const std::string& stateFile)
{
    const Fd fd = openLocked(stateFile, false);
    return fd ? parse(readAll(fd.get())) : std::vector<Entry>{};
}

} // namespace fillrecords

} // namespace tessivane
