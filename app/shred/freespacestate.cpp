/*
 * Makes, adopts and removes the folder a free-space fill writes into, and keeps the state file
 * that lists such folders. Create makes a randomly named, owner-only folder in the chosen folder
 * and opens it without following links. It then creates a marker file inside, locks it and writes
 * its text; the lock lasts as long as the FillFolder. Adopt opens an existing folder, checks the
 * marker's opening text and tries the lock without waiting, so a folder another running wipe holds
 * is left alone. Remove, or the destructor, deletes the fill files, the marker and the folder. The
 * fillrecords functions read and rewrite the state file whole under an exclusive flock.
 */
#include "shred/freespacestate.h"

#include "shred/errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace tessivane {

namespace {

constexpr std::size_t kRandomNameLength = 12;
constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// sizeof counts the terminating NUL, so it is left out; indices run 0 to 35.
constexpr std::size_t kNameCharCount = sizeof kNameChars - 1;
constexpr int kCreateTries = 16;
constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kOwnerFile = 0600;
// The marker's first line: what the folder is and who removes it.
constexpr char kMarkerText[] =
    "Tessivane free-space fill: random data that fills the free space for a moment.\n"
    "tessivane-shred and tessivane remove this folder when they start.\n";
constexpr std::size_t kMarkerHead = 26; // "Tessivane free-space fill:"

// Each random byte picks one character by b % kNameCharCount; the name is the prefix followed by
// twelve of these.
std::string randomName(Keystream& random)
{
    std::uint8_t bytes[kRandomNameLength] = {};
    random.randomise(bytes, sizeof bytes);
    std::string name = kFillFolderPrefix;
    for (const std::uint8_t b : bytes)
        name += kNameChars[b % kNameCharCount];
    return name;
}

// A second descriptor for the same folder, with the same stat, so the FillFolder keeps the parent
// open apart from the caller's OpenFolder. Raises FileSystemError when the dup fails.
OpenFolder duplicate(const OpenFolder& folder)
{
    OpenFolder copy;
    copy.fd = Fd(::fcntl(folder.fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!copy.fd)
        throw FileSystemError(SystemMessage(errno));
    copy.st = folder.st;
    return copy;
}

// Writes by offset from 0, retrying on EINTR and continuing after short writes; a write of zero
// bytes counts as EIO, so the loop cannot spin.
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

// Reads from offset 0 until end of file; a read error other than EINTR ends it quietly with what
// was read so far.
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

// Tries up to kCreateTries names. A name that exists draws another, any other mkdirat failure
// stops at once, and the loop also ends after the first success. Once m_folder is open, a throw
// destroys `fill`, whose destructor removes what was made.
FillFolder FillFolder::Create(const OpenFolder& dir, const std::string& dirPath, Keystream& random)
{
    FillFolder fill;
    fill.m_dir = duplicate(dir);
    // Starts as EEXIST, so that running out of tries after collisions reports that error.
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kCreateTries && !fill.m_folder.fd; ++attempt) {
        const std::string name = randomName(random);
        if (::mkdirat(dir.fd.get(), name.c_str(), kOwnerOnly) != 0) {
            lastError = errno;
            if (lastError == EEXIST)
                continue;
            break;
        }
        // Made just now: it must be a folder of this file system, reached
        // without a link (nobody else can have replaced it unnoticed).
        try {
            fill.m_folder = OpenSubFolder(dir, name, {}, FolderAccess::AsItIs);
        } catch (const WalkError& e) {
            throw FileSystemError("cannot open the fill folder: " + e.description());
        }
        fill.m_name = name;
        // Avoids a doubled slash when the parent is the root: "/" and name "x" give "/x".
        fill.m_path = (dirPath == "/" ? "" : dirPath) + "/" + name;
    }
    if (!fill.m_folder.fd)
        throw FileSystemError("cannot make the fill folder: " + SystemMessage(lastError));

    // O_EXCL requires a marker that is new. LOCK_NB makes a lock that cannot be taken an error at
    // once instead of a wait.
    fill.m_marker = Fd(OpenBeneath(fill.fd(), kFillMarkerName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC));
    if (!fill.m_marker || ::flock(fill.m_marker.get(), LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        throw FileSystemError("cannot mark the fill folder: " + SystemMessage(e));
    }
    ::fchmod(fill.m_marker.get(), kOwnerFile);
    try {
        writeAll(fill.m_marker.get(), kMarkerText);
    } catch (const FileSystemError& e) {
        throw FileSystemError("cannot mark the fill folder: " + e.description());
    }
    return fill;
}

// The checks come in order: the folder (matching `expected` when known), then a regular marker
// whose first kMarkerHead bytes match kMarkerText, then the lock. Both refusals after the folder
// is open set m_removed, so the destructor leaves the folder as it found it.
std::optional<FillFolder> FillFolder::Adopt(const OpenFolder& dir, const std::string& dirPath,
                                            const std::string& name, ItemIdentity expected, std::string& why)
{
    why.clear();
    FillFolder fill;
    try {
        fill.m_folder = OpenSubFolder(dir, name, expected, FolderAccess::AsItIs);
    } catch (const WalkError& e) {
        why = e.description();
        return std::nullopt;
    }
    fill.m_marker = Fd(OpenBeneath(fill.fd(), kFillMarkerName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fill.m_marker || ::fstat(fill.m_marker.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        readAll(fill.m_marker.get()).compare(0, kMarkerHead, kMarkerText, kMarkerHead) != 0) {
        why = "it does not carry the fill's marker";
        fill.m_removed = true; // not ours: never touched
        return std::nullopt;
    }
    // A marker that a live FillFolder holds fails at once, and `why` stays empty, which tells this
    // case from a foreign folder.
    if (::flock(fill.m_marker.get(), LOCK_EX | LOCK_NB) != 0) {
        fill.m_removed = true; // a running wipe's own
        return std::nullopt;
    }
    // Set only after every check passes; Remove needs it to find the folder by name in its parent.
    fill.m_dir = duplicate(dir);
    fill.m_name = name;
    fill.m_path = (dirPath == "/" ? "" : dirPath) + "/" + name;
    return fill;
}

FillFolder::~FillFolder()
{
    // Any Remove, even a failed one, resets m_folder.fd, so the destructor never repeats it.
    if (m_folder.fd && !m_removed)
        Remove();
}

std::string FillFolder::FileName(char kind, std::uint64_t number) { return kind + std::to_string(number); }

// Accepts "f", "s" or "i" followed by one or more digits: "f12" passes, "f" and "x1" do not.
// FileName('f', 12) gives "f12".
bool FillFolder::IsFillFileName(const std::string& name)
{
    if (name.size() < 2 || (name[0] != 'f' && name[0] != 's' && name[0] != 'i'))
        return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// Only the first reason is kept. Fill files go first, then the marker (closing it drops the lock),
// then the folder, taken by name from its parent and only while that name still has the folder's
// identity. A folder that is not empty makes the last unlinkat fail, and that is reported.
std::string FillFolder::Remove()
{
    if (m_removed || !m_folder.fd)
        return {};
    std::string why;
    try {
        // Only the fill's own names, and never through a link: a name that
        // is not a file (a folder put there) stays, and so does the folder.
        for (const ListedItem& item : ListFolder(m_folder)) {
            if (item.folder || !IsFillFileName(item.name))
                continue;
            // ENOENT is ignored: a file already gone needs no removal.
            if (::unlinkat(m_folder.fd.get(), item.name.c_str(), 0) != 0 && errno != ENOENT && why.empty())
                why = "cannot remove the fill file '" + item.name + "': " + SystemMessage(errno);
        }
    } catch (const WalkError& e) {
        why = "cannot list the fill folder: " + e.description();
    }
    if (::unlinkat(m_folder.fd.get(), kFillMarkerName, 0) != 0 && errno != ENOENT && why.empty())
        why = "cannot remove the fill's marker: " + SystemMessage(errno);
    m_marker.reset();
    // The name must still be the folder that was filled.
    ItemStat now;
    // A name that has vanished (ENOENT) is not an error: nothing is left to remove.
    if (const int e = StatItem(m_dir, m_name, now); e != 0) {
        if (e != ENOENT && why.empty())
            why = "cannot find the fill folder again: " + SystemMessage(e);
    } else if (IdentityOf(now.st) != IdentityOf(m_folder.st)) {
        if (why.empty())
            why = "the fill folder was replaced while it was filled";
    } else if (::unlinkat(m_dir.fd.get(), m_name.c_str(), AT_REMOVEDIR) != 0 && why.empty()) {
        why = "cannot remove the fill folder: " + SystemMessage(errno);
    }
    // The space counts as free again only once the removal is on storage
    // (copy-on-write file systems give it back at their next commit).
    ::syncfs(m_dir.fd.get());
    m_folder.fd.reset();
    m_removed = why.empty();
    return why;
}

namespace fillrecords {

namespace {

// Two lowercase hex digits per byte, so any path, even one with spaces or newlines, fits in one
// field without whitespace: "/a" gives "2f61".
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
    // An odd length, or a pair sscanf cannot read as hex, gives nothing.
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

// A line that lacks the three fields, or whose path does not decode to an absolute path, is
// skipped; a damaged line loses only itself.
std::vector<Entry> parse(const std::string& text)
{
    std::vector<Entry> entries;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Entry e;
        std::string path;
        if (!(fields >> e.identity.device >> e.identity.inode >> path))
            continue;
        if (auto decoded = unhex(path); decoded && !decoded->empty() && (*decoded)[0] == '/') {
            e.path = *decoded;
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

// Makes the folders above the state file, owner-only, as needed.
void makeFolders(const std::string& file)
{
    // Tries each ancestor from the top down, ignoring failures such as a folder that exists: for
    // "/a/b/state" it makes "/a", then "/a/b".
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), kOwnerOnly);
}

// Opens the state file locked; -1 when it cannot be (`create` false and missing).
Fd openLocked(const std::string& file, bool create)
{
    // Only Add passes create. Drop and Read get an empty Fd for a missing file and never make one.
    // The blocking LOCK_EX waits for another wipe's change to finish.
    if (file.empty())
        return Fd();
    if (create)
        makeFolders(file);
    Fd fd(::open(file.c_str(), (create ? O_RDWR | O_CREAT : O_RDWR) | O_NOFOLLOW | O_CLOEXEC, kOwnerFile));
    if (fd && ::flock(fd.get(), LOCK_EX) != 0)
        return Fd();
    return fd;
}

void rewrite(int fd, const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries)
        text += std::to_string(e.identity.device) + " " + std::to_string(e.identity.inode) + " " + hex(e.path) + "\n";
    // Truncates to 0, then writes the list from offset 0 and syncs; the file holds only what the
    // new list gives.
    if (::ftruncate(fd, 0) != 0)
        return;
    try {
        writeAll(fd, text);
    } catch (const FileSystemError&) {
        return; // the record is a help, not a condition: the marker still finds the folder
    }
    ::fdatasync(fd);
}

} // namespace

// Reads, appends and rewrites under one lock. The same path added twice gives two lines, and Drop
// removes both.
void Add(const std::string& stateFile, const Entry& entry)
{
    const Fd fd = openLocked(stateFile, true);
    if (!fd)
        return;
    std::vector<Entry> entries = parse(readAll(fd.get()));
    entries.push_back(entry);
    rewrite(fd.get(), entries);
}

void Drop(const std::string& stateFile, const std::string& path)
{
    const Fd fd = openLocked(stateFile, false);
    if (!fd)
        return;
    std::vector<Entry> entries = parse(readAll(fd.get()));
    // Removes every line with this exact path; lines for other paths are kept in their order.
    std::erase_if(entries, [&](const Entry& e) { return e.path == path; });
    rewrite(fd.get(), entries);
}

std::vector<Entry> Read(const std::string& stateFile)
{
    // Reading under the lock means a rewrite by Add or Drop is never seen half done.
    const Fd fd = openLocked(stateFile, false);
    return fd ? parse(readAll(fd.get())) : std::vector<Entry>{};
}

} // namespace fillrecords

} // namespace tessivane
