#pragma once

// A file system made in an image file and loop-mounted for one test (root
// only); ok() is false, with why(), where that cannot be done here.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class LoopImage {
public:
    // mkfs is the command that formats IMAGE, e.g. "mkfs.btrfs -q -f".
    LoopImage(const std::string& folder, const std::string& mkfs, int megabytes)
        : image_(folder + "/fs.img"), at_(folder + "/mnt")
    {
        if (::geteuid() != 0) {
            why_ = "needs root for a loop mount";
            return;
        }
        ::mkdir(at_.c_str(), 0755);
        if (!run("truncate -s " + std::to_string(megabytes) + "M '" + image_ + "' && " + mkfs + " '" + image_ + "'")) {
            why_ = "cannot make the image (" + mkfs + " missing?)";
            return;
        }
        mounted_ = run("mount -o loop '" + image_ + "' '" + at_ + "'");
        if (!mounted_)
            why_ = "loop mounts do not work here";
    }
    ~LoopImage() { unmount(); }
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& mountPoint() const { return at_; }
    const std::string& image() const { return image_; }
    // Unmounts, so that the image holds everything written; true when done.
    bool unmount()
    {
        if (mounted_ && ::umount(at_.c_str()) == 0)
            mounted_ = false;
        return !mounted_;
    }

    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

private:
    std::string image_;
    std::string at_;
    std::string why_;
    bool mounted_ = false;
};
