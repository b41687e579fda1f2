#include "shred/edcrypt.h"

#include "shred/errors.h"
#include "shred/filesystemobject.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace tessivane {

namespace {

constexpr std::size_t kBufferAlign = 4096;
// Written chunks whose write-back may still be running before the oldest is
// waited for: keeps the device busy while the next chunk is prepared, and
// keeps the dirty data of one file small.
constexpr std::size_t kChunksInFlight = 4;
constexpr int kRenameTries = 32;
constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameCharCount = sizeof kNameChars - 1;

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

[[noreturn]] void fail(const char* step, int errnum)
{
    throw WipeError(std::string(step) + ": " + SystemMessage(errnum));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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

}  // namespace

// The keystream and the write buffer, made on first use.
class EDCrypt::Impl {
public:
    ~Impl()
    {
        if (ctx_)
            EVP_CIPHER_CTX_free(ctx_);
        std::free(buffer_);
    }

    void seed()
    {
        if (ctx_)
            return;
        unsigned char keyAndCounter[32];
        std::size_t got = 0;
        while (got < sizeof keyAndCounter) {
            const ssize_t n = ::getrandom(keyAndCounter + got, sizeof keyAndCounter - got, 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail("cannot read the system's random source", errno);
            }
            got += static_cast<std::size_t>(n);
        }
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        if (!ctx || EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, keyAndCounter, keyAndCounter + 16) != 1) {
            EVP_CIPHER_CTX_free(ctx);
            throw WipeError("cannot start the random generator: OpenSSL refused AES-128-CTR");
        }
        OPENSSL_cleanse(keyAndCounter, sizeof keyAndCounter);
        ctx_ = ctx;
    }

    // Replaces the bytes with keystream: counter mode over any known content
    // gives output as unpredictable as the keystream itself.
    void randomise(std::uint8_t* data, std::size_t size)
    {
        int outLen = 0;
        if (EVP_EncryptUpdate(ctx_, data, &outLen, data, static_cast<int>(size)) != 1)
            throw WipeError("cannot make random data: OpenSSL failed");
    }

    std::uint8_t* buffer(std::size_t wanted)
    {
        wanted = std::min(EDCrypt::kBufferBytes, (wanted + kBufferAlign - 1) / kBufferAlign * kBufferAlign);
        if (wanted > capacity_) {
            void* p = std::aligned_alloc(kBufferAlign, wanted);
            if (!p)
                throw WipeError("cannot allocate the write buffer: " + SystemMessage(ENOMEM));
            std::free(buffer_);
            buffer_ = static_cast<std::uint8_t*>(p);
            capacity_ = wanted;
        }
        return buffer_;
    }

    std::size_t capacity() const { return capacity_; }

    std::string randomName(std::size_t length)
    {
        std::string name(length, '\0');
        std::vector<std::uint8_t> bytes(length);
        randomise(bytes.data(), bytes.size());
        for (std::size_t i = 0; i < length; ++i)
            name[i] = kNameChars[bytes[i] % kNameCharCount];
        return name;
    }

private:
    EVP_CIPHER_CTX* ctx_ = nullptr;
    std::uint8_t* buffer_ = nullptr;
    std::size_t capacity_ = 0;
};

EDCrypt::EDCrypt() : impl_(std::make_unique<Impl>()) {}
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
    // its write-back first would only add a system call. So does a file in
    // memory, which has no device to keep busy.
    PassWriter(int fd, bool singleChunk, bool inMemory) : fd_(fd), writeBack_(!singleChunk && !inMemory) {}

    void write(const std::uint8_t* data, std::size_t size, off_t offset)
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, offset + static_cast<off_t>(done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail("cannot overwrite", errno);
            }
            if (n == 0)
                fail("cannot overwrite", EIO);
            done += static_cast<std::size_t>(n);
        }
        if (!writeBack_)
            return;
        if (::sync_file_range(fd_, offset, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE) != 0) {
            writeBack_ = false;  // not offered here; fdatasync alone still does the job
            return;
        }
        inFlight_.push_back({offset, static_cast<off_t>(size)});
        if (inFlight_.size() > kChunksInFlight) {
            const auto [o, n] = inFlight_.front();
            inFlight_.pop_front();
            ::sync_file_range(fd_, o, n, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        }
    }

    void finishPass()
    {
        inFlight_.clear();
        while (::fdatasync(fd_) != 0) {
            if (errno != EINTR)
                fail("cannot flush to storage", errno);
        }
    }

private:
    int fd_;
    bool writeBack_;
    std::deque<std::pair<off_t, off_t>> inFlight_;
};

}  // namespace

void EDCrypt::WipeFile(const std::string& path, std::int32_t passes)
{
    if (passes < 1)
        throw WipeError("refused: the pass count must be at least 1");
    const std::string item = WithoutTrailingSeparators(path);
    const std::size_t slash = item.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : item.substr(0, slash);
    const std::string name = slash == std::string::npos ? item : item.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        fail("cannot examine", EINVAL);

    int last = -1;
    auto report = [this, &last](int percent) {
        if (percent != last) {
            last = percent;
            if (progress_)
                progress_(percent);
        }
    };

    // Everything below works relative to the folder's descriptor, so the
    // item cannot be swapped out through a changed path between the steps.
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        fail("cannot open the folder", errno);
    auto syncFolder = [&dir] {
        if (::fsync(dir.get()) != 0)
            fail("cannot sync the folder", errno);
    };

    struct stat st {};
    if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        fail("cannot examine", errno);
    if (S_ISLNK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        // No data of their own: removing the name is all there is to do, and
        // opening them would reach a link's target or block on a FIFO.
        if (::unlinkat(dir.get(), name.c_str(), 0) != 0)
            fail("cannot remove", errno);
        syncFolder();
        report(100);
        return;
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        throw WipeError("refused: the item is a device node; overwriting it would write to the device");
    if (S_ISDIR(st.st_mode))
        fail("cannot open for writing", EISDIR);

    // O_NONBLOCK keeps a FIFO swapped in meanwhile from blocking the open.
    const Descriptor file(::openat(dir.get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        fail("cannot open for writing", errno);
    if (::fstat(file.get(), &st) != 0)
        fail("cannot examine", errno);
    if (!S_ISREG(st.st_mode))
        throw WipeError("refused: the item changed into something that is not a regular file");
    if (st.st_nlink > 1)
        throw WipeError("refused: the file has " + std::to_string(st.st_nlink) +
                        " hard links; overwriting it would change files outside the selection");

    impl_->seed();
    const std::uint64_t blockSize = st.st_blksize > 0 ? static_cast<std::uint64_t>(st.st_blksize) : kBufferAlign;
    const std::uint64_t length = (static_cast<std::uint64_t>(st.st_size) + blockSize - 1) / blockSize * blockSize;
    const std::uint64_t total = length * static_cast<std::uint64_t>(passes);
    if (total > 0) {
        struct statfs fsInfo {};
        const bool inMemory = ::fstatfs(file.get(), &fsInfo) == 0 &&
                              (fsInfo.f_type == TMPFS_MAGIC || fsInfo.f_type == RAMFS_MAGIC);
        report(0);
        std::uint8_t* buf = impl_->buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, kBufferBytes)));
        const auto chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(impl_->capacity(), length));
        std::uint64_t done = 0;
        for (const WipePass& pass : PassSchedule(passes)) {
            PassWriter writer(file.get(), length <= chunkSize, inMemory);
            if (!pass.random)
                fillPattern(buf, chunkSize, pass.pattern);
            for (std::uint64_t offset = 0; offset < length; offset += chunkSize) {
                const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, length - offset));
                if (pass.random)
                    impl_->randomise(buf, n);
                writer.write(buf, n, static_cast<off_t>(offset));
                done += n;
                if (chunk_)
                    chunk_();
                // 100 is kept for the moment the file is gone.
                report(static_cast<int>(std::min<std::uint64_t>(99, done * 100 / total)));
            }
            writer.finishPass();
        }
    }

    // A random name of the same length hides the old one; RENAME_NOREPLACE
    // keeps the rename from replacing another file that has that name.
    std::string newName;
    for (int attempt = 0;; ++attempt) {
        newName = impl_->randomName(name.size());
        if (::renameat2(dir.get(), name.c_str(), dir.get(), newName.c_str(), RENAME_NOREPLACE) == 0)
            break;
        int err = errno;
        if (err == EINVAL) {
            // A file system without RENAME_NOREPLACE: check, then rename.
            struct stat other {};
            if (::fstatat(dir.get(), newName.c_str(), &other, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
                if (::renameat(dir.get(), name.c_str(), dir.get(), newName.c_str()) == 0)
                    break;
                err = errno;
            } else {
                err = EEXIST;
            }
        }
        if (err != EEXIST || attempt + 1 >= kRenameTries)
            fail("cannot rename", err);
    }
    syncFolder();
    if (::ftruncate(file.get(), 0) != 0)
        fail("cannot truncate", errno);
    if (::unlinkat(dir.get(), newName.c_str(), 0) != 0)
        fail("cannot remove", errno);
    syncFolder();
    report(100);
}

}  // namespace tessivane
