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
    // mkfs is the command that formats IMAGE, e.g. "mkfs.btrfs -q -f";
    // options are mount options added to "loop" (e.g. "nodiscard"). The
    // folder is a test's own: an absolute path (an empty one, from a
    // temporary folder that could not be made, would put the image in /).
    LoopImage(const std::string& folder, const std::string& mkfs, int megabytes, const std::string& options = {})
        : m_image(folder + "/fs.img"), m_at(folder + "/mnt")
    {
        if (folder.empty() || folder.front() != '/') {
            m_why = "no folder of the test's own for the image";
            return;
        }
        if (::geteuid() != 0) {
            m_why = "needs root for a loop mount";
            return;
        }
        ::mkdir(m_at.c_str(), 0755);
        if (!run("truncate -s " + std::to_string(megabytes) + "M '" + m_image + "' && " + mkfs + " '" + m_image +
                 "'")) {
            m_why = "cannot make the image (" + mkfs + " missing?)";
            return;
        }
        m_mounted = run("mount -o loop" + (options.empty() ? "" : "," + options) + " '" + m_image + "' '" + m_at + "'");
        if (!m_mounted)
            m_why = "loop mounts do not work here";
    }
    ~LoopImage() { unmount(); }
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;

    bool ok() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    const std::string& mountPoint() const { return m_at; }
    const std::string& image() const { return m_image; }
    // Unmounts, so that the image holds everything written; true when done.
    bool unmount()
    {
        if (m_mounted && ::umount(m_at.c_str()) == 0)
            m_mounted = false;
        return !m_mounted;
    }

    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

private:
    std::string m_image;
    std::string m_at;
    std::string m_why;
    bool m_mounted = false;
};
