// What an examiner finds on the image after a shred: a tree of distinctive
// names and contents on a file system made for the test is shredded, the
// file system unmounted, and the raw image searched (names as bytes and as
// the UTF-16 that FAT, exFAT and NTFS store, contents), and the Sleuth Kit's
// listing of deleted entries read for names and exact sizes. Nothing may be
// found, except where the run said what may remain there and why.

#include "LoopImage.h"
#include "clirunner.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace treehelpers;

namespace {

using clirunner::Outcome;
using clirunner::runPiped;

struct Secret {
    const char* name; // distinctive, and longer than the 13 letters of a FAT long-name slot
    std::size_t size; // exact, and found nowhere else
    const char* marker;
};
constexpr Secret kChosenFiles[] = {
    {"keep/secretalphaname.txt", 4093, "MARKALPHA"},
    {"keep/secretbravoname.bin", 102397, "MARKBRAVO"},
    {"keep/secretdeltaname.txt", 301, "MARKDELTA"}, // small enough to live in an NTFS file record
};
// Shredded whole, with what it holds.
constexpr char kWholeFolder[] = "secretwholefolder";
constexpr Secret kWholeFolderFiles[] = {
    {"secretwholefolder/secretechoname", 4091, "MARKECHO"},
    {"secretwholefolder/secretsubfolder/secretgolfname", 102391, "MARKGOLF"},
};
constexpr const char* kNames[] = {"secretalphaname", "secretbravoname",  "secretdeltaname", "secretechoname",
                                  "secretgolfname",  "secretwholefolder", "secretsubfolder"};

std::string markerContent(const Secret& s)
{
    std::string out;
    while (out.size() < s.size)
        out += s.marker;
    out.resize(s.size);
    return out;
}

std::string utf16(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names found in the raw image: as bytes, as UTF-16, and as the second
// piece of a FAT long-name slot (letters 6 to 11, stored apart from the rest).
std::vector<std::string> namesIn(const std::string& image)
{
    std::vector<std::string> found;
    for (const std::string name : kNames)
        if (image.find(name) != std::string::npos || image.find(utf16(name)) != std::string::npos ||
            image.find(utf16(name.substr(5, 6))) != std::string::npos)
            found.push_back(name);
    return found;
}

// Every file the test shreds, chosen by itself or in the folder shredded whole.
std::vector<Secret> allSecrets()
{
    std::vector<Secret> all(std::begin(kChosenFiles), std::end(kChosenFiles));
    all.insert(all.end(), std::begin(kWholeFolderFiles), std::end(kWholeFolderFiles));
    return all;
}

std::vector<std::string> markersIn(const std::string& image)
{
    std::vector<std::string> found;
    for (const Secret& s : allSecrets())
        if (image.find(s.marker) != std::string::npos)
            found.push_back(s.marker);
    return found;
}

// The Sleuth Kit's listing of deleted entries, with sizes; empty where it
// is not installed or does not know the file system.
std::string deletedEntries(const std::string& image)
{
    std::string out;
    if (FILE* pipe = ::popen(("fls -rdl '" + image + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe))
            out += buf;
        ::pclose(pipe);
    }
    return out;
}

// An exact size of a chosen file in a size column of the listing.
std::vector<std::size_t> sizesIn(const std::string& listing)
{
    std::vector<std::size_t> found;
    for (const Secret& s : allSecrets())
        if (listing.find("\t" + std::to_string(s.size) + "\t") != std::string::npos)
            found.push_back(s.size);
    return found;
}

struct ImageCase {
    const char* name;
    const char* mkfs;
    int megabytes;
    std::vector<std::string> mount; // tried in order
    // What the run must say remains (a part of its warning), or nothing.
    const char* remains;
    // The step the run names for it, the wipe of free space, then leaves
    // nothing of it.
    bool freeSpaceClears = false;
    // Copy-on-write: the passes go to new blocks, and each file says so.
    bool contentsWarned = false;
};

class ForensicTest : public TempFolderTest, public ::testing::WithParamInterface<ImageCase> {};

std::string caseName(const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; }

} // namespace

TEST_P(ForensicTest, NothingOfTheShreddedItemsIsFoundOnTheImageUnlessTheRunSaidSo)
{
    const ImageCase& c = GetParam();
    LoopImage fs(root, c.mkfs, c.megabytes, c.mount);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string mnt = fs.mountPoint();
    makeDir(mnt + "/keep");
    makeDir(mnt + "/" + kWholeFolder);
    makeDir(mnt + "/secretwholefolder/secretsubfolder");
    writeFile(mnt + "/keep/ordinarykeptfile", "kept\n");
    for (const Secret& s : allSecrets())
        writeFile(mnt + "/" + s.name, markerContent(s));
    // On the device, as files written long ago are.
    ::sync();

    std::vector<std::string> args{"--yes"};
    for (const Secret& s : kChosenFiles)
        args.push_back(s.name);
    args.push_back(kWholeFolder);
    const Outcome run = runPiped(args, mnt);
    EXPECT_EQ(readFile(mnt + "/keep/ordinarykeptfile"), "kept\n");
    if (c.remains) {
        // Said, with the step that clears it.
        EXPECT_EQ(run.status, 4) << run.output;
        EXPECT_NE(run.output.find(c.remains), std::string::npos) << run.output;
        if (c.freeSpaceClears) {
            const Outcome wipe = runPiped({"--yes", "--free-space=" + mnt});
            EXPECT_TRUE(wipe.status == 0 || wipe.status == 4) << wipe.output;
        }
    } else {
        EXPECT_NE(run.status, 1) << run.output; // 4 where the driver cannot map extents
        EXPECT_EQ(run.output.find("may remain in its journal"), std::string::npos) << run.output;
    }
    ASSERT_TRUE(fs.unmount());

    const std::string image = slurp(fs.image());
    ASSERT_FALSE(image.empty());
    if (c.contentsWarned) {
        EXPECT_NE(run.output.find("was overwritten, but its old data may remain"), std::string::npos) << run.output;
    } else {
        EXPECT_EQ(markersIn(image), std::vector<std::string>{}) << run.output;
    }
    if (c.remains && !c.freeSpaceClears)
        return;
    const std::string listing = deletedEntries(fs.image());
    EXPECT_EQ(namesIn(image), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(sizesIn(listing), std::vector<std::size_t>{}) << listing;
}

// A rm of the same tree leaves what the test looks for: it finds what it
// claims to rule out.
TEST_F(TempFolderTest, TheExaminerFindsWhatRemovingLeaves)
{
    LoopImage fs(root, "mkfs.ext4 -q -F", 64);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string mnt = fs.mountPoint();
    makeDir(mnt + "/keep");
    for (const Secret& s : kChosenFiles)
        writeFile(mnt + "/" + s.name, markerContent(s));
    ::sync();
    for (const Secret& s : kChosenFiles)
        ASSERT_EQ(::unlink((mnt + "/" + s.name).c_str()), 0);
    ASSERT_TRUE(fs.unmount());
    const std::string image = slurp(fs.image());
    EXPECT_EQ(markersIn(image).size(), std::size(kChosenFiles));
    EXPECT_EQ(namesIn(image).size(), std::size(kChosenFiles));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForensicTest,
    ::testing::Values(
        ImageCase{"ext4_1k", "mkfs.ext4 -q -F -b 1024", 64, {"mount -o loop {image} {at}"}, nullptr},
        ImageCase{"ext4_4k", "mkfs.ext4 -q -F -b 4096", 64, {"mount -o loop {image} {at}"}, nullptr},
        ImageCase{"ext4_data_journal", "mkfs.ext4 -q -F -J size=8", 64,
                  {"mount -o loop,data=journal {image} {at}"}, nullptr},
        ImageCase{"ext2_no_journal", "mkfs.ext4 -q -F -O ^has_journal", 64, {"mount -o loop {image} {at}"}, nullptr},
        // The log keeps copies of folder blocks: said, and the wipe of free
        // space named as the step that clears it.
        ImageCase{"xfs", "mkfs.xfs -q -f", 300, {"mount -o loop {image} {at}"}, "may remain in its journal", true},
        // Copy-on-write: old data and older folder blocks stay: said.
        ImageCase{"btrfs", "mkfs.btrfs -q -f", 300, {"mount -o loop {image} {at}"}, "may remain on it", false, true},
        ImageCase{"vfat", "mkfs.vfat", 64, {"mount -t vfat -o loop {image} {at}", "fusefat -o rw+ {image} {at}"},
                  nullptr},
        ImageCase{"exfat", "mkfs.exfat", 64,
                  {"mount -t exfat -o loop {image} {at}", "mount.exfat-fuse {loop} {at}"}, nullptr},
        // Names stay in file records and indexes that nothing here reaches:
        // said.
        ImageCase{"ntfs", "mkntfs -q -F -f", 64, {"mount -t ntfs3 -o loop {image} {at}", "ntfs-3g {image} {at}"},
                  "may remain on it"}),
    caseName);
