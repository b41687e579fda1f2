// The practical floor for wiping many small files: a bare loop with no checks
// at all. Each of N threads takes the next file of the list, writes it over
// once per pass with one write and one fdatasync, renames it, removes it and
// syncs its folder. What the shredder does beyond this (identity checks,
// extent maps, random patterns, its log) is its cost over the floor.
//
//   tessivane-bench-floor THREADS PASSES FOLDER...
//
// Every regular file directly inside each FOLDER is wiped; the folders stay.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Item {
    std::string folder;
    std::string name;
};

void wipe(const Item& item, int passes, std::vector<char>& buffer)
{
    const std::string path = item.folder + "/" + item.name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    if (buffer.size() < size)
        buffer.resize(size);
    for (int pass = 0; pass < passes; ++pass) {
        std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), static_cast<char>(pass));
        if (::pwrite(fd, buffer.data(), size, 0) < 0 || ::fdatasync(fd) != 0)
            break;
    }
    const std::string hidden = item.folder + "/." + std::to_string(::gettid());
    ::rename(path.c_str(), hidden.c_str());
    ::unlink(hidden.c_str());
    ::close(fd);
    const int dir = ::open(item.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s THREADS PASSES FOLDER...\n", argv[0]);
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    const int passes = std::atoi(argv[2]);
    std::vector<Item> items;
    for (int i = 3; i < argc; ++i) {
        if (DIR* d = ::opendir(argv[i])) {
            while (const dirent* e = ::readdir(d))
                if (e->d_type == DT_REG)
                    items.push_back({argv[i], e->d_name});
            ::closedir(d);
        }
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::vector<char> buffer;
            for (std::size_t i; (i = next++) < items.size();)
                wipe(items[i], passes, buffer);
        });
    for (std::thread& t : pool)
        t.join();
    return 0;
}
