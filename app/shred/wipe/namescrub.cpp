#include "shred/wipe/namescrub.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>

namespace tessivane {

namespace {

// Tries for a name that is not taken before the length counts as full.
constexpr int kNameTries = 8;

std::size_t longestName(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0 && fs.f_namelen > 0)
        return std::min<std::size_t>(static_cast<std::size_t>(fs.f_namelen), NAME_MAX);
    return NAME_MAX;
}

} // namespace

void FreedNames::Add(const std::string& folderPath, ItemIdentity folder, FreedName name)
{
    if (name.length == 0)
        return;
    Folder& f = m_folders[folderPath];
    // A folder replaced under the same path starts afresh.
    if (f.identity != folder)
        f = Folder{folder, {}};
    f.names.push_back(name);
}

void FreedNames::Add(const std::string& folderPath, ItemIdentity folder, const std::vector<FreedName>& names)
{
    for (const FreedName& name : names)
        Add(folderPath, folder, name);
}

FreedNames::Folder FreedNames::Take(const std::string& folderPath)
{
    const auto it = m_folders.find(folderPath);
    if (it == m_folders.end())
        return {};
    Folder f = std::move(it->second);
    m_folders.erase(it);
    return f;
}

std::vector<std::string> FreedNames::Folders() const
{
    std::vector<std::string> out;
    out.reserve(m_folders.size());
    for (const auto& [path, folder] : m_folders)
        out.push_back(path);
    return out;
}

namespace {

// The entries of a round are further names of its first one where the file
// system has hard links: a name costs the folder an entry and no inode.
class EntryMaker {
public:
    explicit EntryMaker(int dir) : m_dir(dir) {}

    // Makes an entry named `name`; 0 or the system's error (EEXIST: taken).
    int make(const std::string& name)
    {
        if (!m_first.empty()) {
            if (::linkat(m_dir, m_first.c_str(), m_dir, name.c_str(), 0) == 0)
                return 0;
            const int err = errno;
            if (err == EEXIST || err == EINTR)
                return err;
            // No hard links here, or the entry holds as many names as it
            // may (or it went): an entry of its own, as without links.
            if (err != EMLINK && err != ENOENT)
                m_links = false;
            m_first.clear();
        }
        const int fd = ::openat(m_dir, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        ::close(fd);
        if (m_links)
            m_first = name;
        return 0;
    }

private:
    int m_dir;
    bool m_links = true;
    std::string m_first; // the entry further names are made for
};

// One round: an entry of each length made, then all removed. Returns the
// entries made; `result` takes the first failure and the entries left.
std::size_t scrubRound(int dir, std::vector<std::size_t> lengths, std::size_t longest, Keystream& random,
                       NameScrubResult& result)
{
    int& errnum = result.errnum;
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    std::vector<std::string> made;
    made.reserve(lengths.size());
    EntryMaker maker(dir);
    // Sorted longest first: a length found full is behind the loop for good.
    std::size_t full = 0;
    for (std::size_t length : lengths) {
        length = std::min(length, longest);
        if (length == full)
            continue;
        // Short lengths run out of free names in a crowded folder; the
        // space such a name would cover is small, and the others go on.
        bool madeOne = false;
        for (int attempt = 0; attempt < kNameTries; ++attempt) {
            std::string name = RandomName(random, length);
            const int err = maker.make(name);
            if (err == 0) {
                made.push_back(std::move(name));
                madeOne = true;
                break;
            }
            if (err != EEXIST && err != EINTR) {
                errnum = err;
                break;
            }
        }
        if (errnum != 0)
            break;
        // Every try taken: the length counts as full, and its other names
        // are not tried again one by one.
        if (!madeOne)
            full = length;
    }
    for (const std::string& name : made) {
        // An entry of ours left behind would be a file the user never had:
        // a failed removal is tried once more before it is reported.
        if (::unlinkat(dir, name.c_str(), 0) == 0 || ::unlinkat(dir, name.c_str(), 0) == 0)
            continue;
        if (errnum == 0)
            errnum = errno;
        result.left.push_back(name);
    }
    return made.size();
}

} // namespace

NameScrubResult ScrubFreedNames(const OpenFolder& folder, const std::vector<FreedName>& names, Keystream& random)
{
    NameScrubResult result;
    const int dir = folder.fd.get();
    const std::size_t longest = longestName(dir);
    std::vector<std::size_t> own, hiding;
    for (const FreedName& name : names)
        (name.hiding ? hiding : own).push_back(name.length);
    for (auto* round : {&own, &hiding})
        if (result.errnum == 0 && !round->empty())
            result.entries += scrubRound(dir, std::move(*round), longest, random, result);
    if (result.entries != 0 && ::fsync(dir) != 0 && result.errnum == 0)
        result.errnum = errno;
    return result;
}

} // namespace tessivane
