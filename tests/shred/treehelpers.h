#pragma once

// Small helpers for building real trees in temporary folders.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ftw.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>
#include <string>

namespace treehelpers {

inline std::string tempPath(const QTemporaryDir& dir) { return dir.path().toStdString(); }

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void makeDir(const std::string& path) { ::mkdir(path.c_str(), 0755); }

inline bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

inline int entryCount(const std::string& folder)
{
    int n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                ++n;
        ::closedir(d);
    }
    return n;
}

// Sets or clears the immutable flag; false where the file system has none.
inline bool setImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Clears the immutable flag again when it goes, so the temporary folder can
// be removed.
class ImmutableGuard {
public:
    explicit ImmutableGuard(std::string path) : m_path(std::move(path)), m_on(setImmutable(m_path, true)) {}
    ~ImmutableGuard()
    {
        if (m_on)
            setImmutable(m_path, false);
    }
    bool active() const { return m_on; }

private:
    std::string m_path;
    bool m_on;
};


// Everything a run could change under `top`, item by item: type, mode,
// inode, size, times, content and link target. Two equal snapshots mean
// nothing was touched.
inline std::map<std::string, std::string> snapshot(const std::string& top)
{
    static std::map<std::string, std::string>* items;
    std::map<std::string, std::string> result;
    items = &result;
    ::nftw(
        top.c_str(),
        [](const char* path, const struct stat* st, int, FTW*) {
            std::ostringstream item;
            item << st->st_mode << ' ' << st->st_ino << ' ' << st->st_size << ' ' << st->st_mtim.tv_sec << '.'
                 << st->st_mtim.tv_nsec << ' ' << st->st_ctim.tv_sec << '.' << st->st_ctim.tv_nsec << ' ';
            if (S_ISREG(st->st_mode))
                item << readFile(path);
            else if (S_ISLNK(st->st_mode)) {
                char target[4096];
                const ssize_t n = ::readlink(path, target, sizeof target);
                item << std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
            }
            (*items)[path] = item.str();
            return 0;
        },
        16, FTW_PHYS);
    return result;
}

// A file system mounted at `at` for one test ("mount WHAT 'AT'", as root),
// detached when it goes; ok() says whether the mount was made.
class ScopedMount {
public:
    ScopedMount(const std::string& what, const std::string& at)
        : m_at(at),
          m_ok(::geteuid() == 0 && std::system(("mount " + what + " '" + at + "' >/dev/null 2>&1").c_str()) == 0)
    {}
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount()
    {
        if (m_ok)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }

private:
    std::string m_at;
    bool m_ok;
};

// A test in a temporary folder of its own, `root`, removed with all it holds
// afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tempPath(tmp);
    }

    QTemporaryDir tmp;
    std::string root;
};

} // namespace treehelpers
