#pragma once

// A file system made in an image file and loop-mounted for one test (root
// only); ok() is false, with why(), where that cannot be done here.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class LoopImage {
public:
    // mkfs is the command that formats IMAGE, e.g. "mkfs.btrfs -q -f";
    // options are mount options added to "loop" (e.g. "nodiscard"). The
    // folder is a test's own: an absolute path (an empty one, from a
    // temporary folder that could not be made, would put the image in /).
    LoopImage(const std::string& folder, const std::string& mkfs, int megabytes, const std::string& options = {})
        : m_image(folder + "/fs.img"), m_at(folder + "/mnt")
    {
        if (!make(folder, mkfs, megabytes))
            return;
        m_mounted = run("mount -o loop" + (options.empty() ? "" : "," + options) + " '" + m_image + "' '" + m_at + "'");
        if (!m_mounted)
            m_why = "loop mounts do not work here";
    }
    // Mounted by the first of `mountCommands` that works: a kernel driver
    // where the system has one, a FUSE driver otherwise. In a command,
    // {image} and {at} stand for the image and the mount point, {loop} for
    // a loop device made for the image (detached again after unmounting).
    LoopImage(const std::string& folder, const std::string& mkfs, int megabytes,
              const std::vector<std::string>& mountCommands)
        : m_image(folder + "/fs.img"), m_at(folder + "/mnt")
    {
        if (!make(folder, mkfs, megabytes))
            return;
        for (const std::string& command : mountCommands) {
            std::string line = replaced(replaced(command, "{image}", "'" + m_image + "'"), "{at}", "'" + m_at + "'");
            if (line.find("{loop}") != std::string::npos) {
                m_loop = output("losetup -f --show '" + m_image + "'");
                if (m_loop.empty())
                    continue;
                line = replaced(line, "{loop}", m_loop);
            }
            m_mounted = run(line) && run("findmnt -n '" + m_at + "'");
            if (m_mounted)
                return;
            detachLoop();
        }
        m_why = "no driver mounts it here (" + mkfs + ")";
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
        if (!m_mounted)
            detachLoop();
        return !m_mounted;
    }

    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

private:
    // The image, formatted, and the mount point; false with why() when not.
    bool make(const std::string& folder, const std::string& mkfs, int megabytes)
    {
        if (folder.empty() || folder.front() != '/') {
            m_why = "no folder of the test's own for the image";
            return false;
        }
        if (::geteuid() != 0) {
            m_why = "needs root for a loop mount";
            return false;
        }
        ::mkdir(m_at.c_str(), 0755);
        if (!run("truncate -s " + std::to_string(megabytes) + "M '" + m_image + "' && " + mkfs + " '" + m_image +
                 "'")) {
            m_why = "cannot make the image (" + mkfs + " missing?)";
            return false;
        }
        return true;
    }
    static std::string replaced(std::string text, const std::string& from, const std::string& to)
    {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
    static std::string output(const std::string& command)
    {
        std::string out;
        if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, pipe))
                out += buf;
            ::pclose(pipe);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }
    void detachLoop()
    {
        // A FUSE driver lets go of the device a moment after the unmount.
        if (!m_loop.empty())
            run("for try in $(seq 50); do losetup -d " + m_loop + " && break; sleep 0.1; done");
        m_loop.clear();
    }

    std::string m_image;
    std::string m_at;
    std::string m_why;
    bool m_mounted = false;
    std::string m_loop;
};
