// Proves that the passes reach the storage: a marker written to a file on a
// loop-mounted ext4 image is nowhere in the image after the file is wiped.

#include "shred/edcrypt.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>

using namespace tessivane;
using namespace treehelpers;

namespace {

constexpr char kMarker[] = "TESSIVANE-STORAGE-MARKER-5b1e0c";
constexpr int kImageMiB = 32;
constexpr int kFileKiB = 512;

bool shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class Mount {
public:
    Mount(const std::string& image, const std::string& at)
        : at_(at), ok_(shell("mount -o loop '" + image + "' '" + at + "'")) {}
    ~Mount() { unmount(); }
    bool ok() const { return ok_; }
    bool unmount()
    {
        if (ok_ && ::umount(at_.c_str()) == 0)
            ok_ = false;
        return !ok_;
    }

private:
    std::string at_;
    bool ok_;
};

}  // namespace

TEST(Storage, PassesReachTheDevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a loop mount";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string root = tempPath(tmp);
    const std::string image = root + "/fs.img";
    const std::string mnt = root + "/mnt";
    makeDir(mnt);
    if (!shell("truncate -s " + std::to_string(kImageMiB) + "M '" + image + "' && mkfs.ext4 -q -F '" + image + "'"))
        GTEST_SKIP() << "cannot make an ext4 image (mkfs.ext4 missing?)";
    Mount mount(image, mnt);
    if (!mount.ok())
        GTEST_SKIP() << "loop mounts do not work here";

    std::string content;
    while (content.size() < kFileKiB * 1024)
        content += kMarker;
    writeFile(mnt + "/secret.txt", content);
    ::sync();
    ASSERT_NE(readFile(image).find(kMarker), std::string::npos) << "the marker never reached the image";

    EDCrypt().WipeFile(mnt + "/secret.txt", 8);
    ASSERT_TRUE(mount.unmount());
    EXPECT_EQ(readFile(image).find(kMarker), std::string::npos);
}
