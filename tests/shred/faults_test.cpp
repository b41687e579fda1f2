// The fault sweep: a small shred run (files, sub-folders, a pair of hard
// links, a file with a second name outside the selection, a report and a
// log) is run again and again with one system call failing each time, and
// after every run the state it leaves is checked against what the run said:
//
//   - nothing outside the selection changed, and the run left no file of its own;
//   - it ended by itself (no hang) and not by a signal (no abort);
//   - every chosen item still there is named on standard error, with a
//     status that is not 0; one left under a hiding name is named by it;
//   - a kept file whose bytes changed is said to be (partly) overwritten;
//   - the report is valid JSON and agrees with the disk: what it calls
//     shredded is gone, what is still there is not called shredded; the
//     log names what standard error names.
//
// By default each kind of call fails at its first, a middle and its last
// occurrence with EIO, and a few with other errors; with
// TESSIVANE_FAULT_SWEEP=full (scripts/test --faults) every occurrence fails
// with EIO and the first, middle and last with every error of the list.

#include "treehelpers.h"

#ifdef FAULT_SHIM

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using treehelpers::readFile;
using treehelpers::writeFile;

// A run that has not ended by then is taken for a hang.
constexpr auto kRunLimit = std::chrono::seconds(60);
constexpr int kSignalStatusBase = 128;
// In the full sweep a kind called more often than this fails at as many
// occurrences spread evenly over its calls, the first and last among them.
constexpr unsigned long kMostOccurrences = 150;

bool fullSweep()
{
    const char* mode = std::getenv("TESSIVANE_FAULT_SWEEP");
    return mode && std::string(mode) == "full";
}

// One failing call: the kind, which call of that kind, and the error.
struct Fault {
    std::string call;
    unsigned long at = 0; // 0: nothing fails
    int errnum = EIO;

    std::string str() const
    {
        return call + " #" + std::to_string(at) + " " + (::strerrorname_np(errnum) ? ::strerrorname_np(errnum) : "?");
    }
};

struct Ended {
    int status = -1;
    bool hung = false;
    std::string output;                           // standard error and output
    std::map<std::string, unsigned long> tally;   // calls made, per kind
};

// Runs tessivane-shred with the shim loaded and the fault set.
Ended runWithFault(const std::vector<std::string>& args, const Fault& fault, const std::string& tallyPath)
{
    Ended ended;
    ::unlink(tallyPath.c_str()); // a run killed writes none: no stale counts
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return ended;
    std::vector<std::string> all{TESSIVANE_SHRED_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::setenv("LD_PRELOAD", FAULT_SHIM, 1);
        ::setenv("TESSIVANE_FAULT_TALLY", tallyPath.c_str(), 1);
        if (fault.at != 0) {
            ::setenv("TESSIVANE_FAULT_CALL", fault.call.c_str(), 1);
            ::setenv("TESSIVANE_FAULT_AT", std::to_string(fault.at).c_str(), 1);
            ::setenv("TESSIVANE_FAULT_ERRNO", std::to_string(fault.errnum).c_str(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    char buf[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
            ended.hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        ended.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ended.status = WIFSIGNALED(status) ? kSignalStatusBase + WTERMSIG(status) : WEXITSTATUS(status);
    std::ifstream tally(tallyPath);
    std::string name;
    unsigned long count = 0;
    while (tally >> name >> count)
        ended.tally[name] = count;
    return ended;
}

// What stands in a tree: path -> type, mode and content (a link's target).
struct Item {
    char type = 0; // 'f', 'd', 'l'
    unsigned mode = 0;
    std::uint64_t inode = 0;
    std::string content;
    bool operator==(const Item& o) const { return type == o.type && mode == o.mode && content == o.content; }
};
using Tree = std::map<std::string, Item>;

Tree treeOf(const std::string& top)
{
    Tree tree;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(top, ec)))
        return tree;
    std::vector<std::string> paths{top};
    if (fs::is_directory(fs::symlink_status(top, ec)))
        for (fs::recursive_directory_iterator it(top, ec), end; it != end; it.increment(ec))
            paths.push_back(it->path().string());
    for (const std::string& path : paths) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        Item item;
        item.mode = st.st_mode & 07777;
        item.inode = st.st_ino;
        if (S_ISDIR(st.st_mode)) {
            item.type = 'd';
        } else if (S_ISLNK(st.st_mode)) {
            item.type = 'l';
            item.content = fs::read_symlink(path, ec).string();
        } else {
            item.type = 'f';
            item.content = readFile(path);
        }
        tree[path] = item;
    }
    return tree;
}

// Bytes that differ from run to run and from file to file.
std::string noise(std::size_t size, unsigned seed)
{
    std::string s(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

// The scene of one run: the selection, what lies beside it, and where the
// report and the log go.
class Scene {
public:
    explicit Scene(const std::string& root)
        : m_root(root), m_sel(root + "/sel"), m_lone(root + "/lone"), m_outside(root + "/outside"),
          m_records(root + "/records")
    {
        for (const std::string& dir : {m_sel, m_sel + "/sub", m_sel + "/sub/deeper", m_outside, m_records})
            treehelpers::makeDir(dir);
        writeFile(m_sel + "/a", noise(64 << 10, 1));
        writeFile(m_sel + "/b", noise(5000, 2));
        writeFile(m_sel + "/empty", "");
        writeFile(m_sel + "/pair1", noise(8192, 3));
        ::link((m_sel + "/pair1").c_str(), (m_sel + "/sub/pair2").c_str());
        ::symlink("../outside/x", (m_sel + "/link").c_str());
        writeFile(m_sel + "/sub/c", noise(3000, 4));
        writeFile(m_sel + "/sub/deeper/d", noise(100, 5));
        writeFile(m_outside + "/x", "outside x");
        writeFile(m_outside + "/y", noise(4096, 6));
        // A chosen file with a name outside: it must be refused, never written.
        writeFile(m_lone, noise(20000, 7));
        ::link(m_lone.c_str(), (m_outside + "/lonelink").c_str());
        m_chosen = treeOf(m_sel);
        m_chosen.merge(treeOf(m_lone));
        m_beside = treeOf(m_outside);
        for (const auto& [path, item] : m_chosen)
            if (item.type == 'f')
                m_byInode[item.inode].insert(path);
    }

    std::vector<std::string> args() const
    {
        return {"--yes", "--report=" + report(), "--log=" + log(), m_sel, m_lone};
    }
    std::string report() const { return m_records + "/report.json"; }
    std::string log() const { return m_records + "/log.txt"; }

    // Every way the state after the run disagrees with what it said.
    std::vector<std::string> violations(const Ended& ended) const
    {
        std::vector<std::string> v;
        if (ended.hung)
            v.push_back("hung: killed after " + std::to_string(kRunLimit.count()) + " s");
        else if (ended.status >= kSignalStatusBase || ended.status < 0)
            v.push_back("ended by a signal or aborted: status " + std::to_string(ended.status));
        if (treeOf(m_outside) != m_beside)
            v.push_back("something outside the selection changed");
        for (const fs::directory_entry& e : fs::directory_iterator(m_root)) {
            const std::string p = e.path().string();
            if (p != m_sel && p != m_lone && p != m_outside && p != m_records)
                v.push_back("left beside the selection: " + p);
        }
        for (const fs::directory_entry& e : fs::directory_iterator(m_records))
            if (e.path() != report() && e.path() != log())
                v.push_back("left beside the report: " + e.path().string());

        Tree now = treeOf(m_sel);
        now.merge(treeOf(m_lone));
        // Refused before it began (the report or the log could not be made):
        // then nothing may have changed at all.
        if (ended.output.find("; nothing was changed") != std::string::npos) {
            if (now != m_chosen)
                v.push_back("said that nothing was changed, but the selection changed");
            if (ended.status == 0)
                v.push_back("said that nothing was changed, with status 0");
            return v;
        }
        const std::vector<std::string> lines = linesOf(ended.output);
        const std::optional<QJsonObject> json = reportOf(ended, v);
        const std::string logText = readFile(log());
        const bool logWritten = fs::exists(log()) && ended.output.find("'" + log() + "'") == std::string::npos;
        bool anyLeft = false;
        for (const auto& [path, item] : now) {
            anyLeft = true;
            // A file is itself under any name: a hiding name is a rename
            // of one of its chosen names (a hard-linked file has several).
            std::set<std::string> was{path};
            if (item.type == 'f') {
                const auto it = m_byInode.find(item.inode);
                if (it == m_byInode.end()) {
                    v.push_back("an item the run made is left in the selection: " + path);
                    continue;
                }
                if (!it->second.count(path))
                    was = it->second;
            }
            const auto original = m_chosen.find(*was.begin());
            if (original == m_chosen.end()) {
                v.push_back("an item the run made is left in the selection: " + path);
                continue;
            }
            const bool renamed = !was.count(path);
            const std::string hiding = "'" + fs::path(path).filename().string() + "'";
            auto namesIt = [&](const std::string& text) {
                return std::any_of(was.begin(), was.end(),
                                   [&](const std::string& name) { return text.find("'" + name + "'") != std::string::npos; });
            };
            std::vector<std::string> told;
            std::copy_if(lines.begin(), lines.end(), std::back_inserter(told), [&](const std::string& line) {
                return namesIt(line) && (!renamed || line.find(hiding) != std::string::npos);
            });
            // A folder may stay for what is still in it, each of which has its line.
            if (item.type == 'd' && told.empty() && !fs::is_empty(path))
                continue;
            // What a folder left alone as a whole holds is told by the
            // folder's line, and so is what a path not taken in holds.
            if (told.empty() && !renamed && (leftAloneAbove(lines, path) || notTakenAbove(json, path)))
                continue;
            if (told.empty()) {
                v.push_back(renamed ? "left under a hiding name that no line gives: " + path + " (was " +
                                          *was.begin() + ")"
                                    : "left without a line: " + path);
                continue;
            }
            if (item.type == 'f' && item.content != original->second.content) {
                const bool said = std::any_of(told.begin(), told.end(), [](const std::string& line) {
                    return line.find("partly overwritten") != std::string::npos ||
                           line.find("content was overwritten") != std::string::npos;
                });
                if (!said)
                    v.push_back("changed but not said to be overwritten: " + path);
            }
            if (logWritten && !namesIt(logText))
                v.push_back("named on standard error but not in the log: " + path);
            if (json)
                checkReportItem(*json, was, renamed ? path : std::string{}, v);
        }
        if (anyLeft && ended.status == 0)
            v.push_back("status 0 with chosen items left");
        if (json)
            checkShreddedGone(*json, v);
        return v;
    }

private:
    // Whether a folder above `path` in the selection has a line saying that
    // it was left alone with what it holds.
    bool leftAloneAbove(const std::vector<std::string>& lines, const std::string& path) const
    {
        for (fs::path above = fs::path(path).parent_path(); above.string().size() >= m_sel.size();
             above = above.parent_path()) {
            const std::string shown = "'" + above.string() + "'";
            for (const std::string& line : lines)
                if (line.find(shown) != std::string::npos && line.find("left alone") != std::string::npos)
                    return true;
        }
        return false;
    }

    // Whether the item or a folder above it is a path the report says was
    // not taken in (the run never listed what it holds).
    static bool notTakenAbove(const std::optional<QJsonObject>& report, const std::string& path)
    {
        if (!report)
            return false;
        for (const QJsonValue& value : (*report)["notTaken"].toArray()) {
            const std::string top = value.toObject()["path"].toString().toStdString();
            if (!top.empty() && (path == top || path.rfind(top + "/", 0) == 0))
                return true;
        }
        return false;
    }

    static std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The report as JSON; a report that is missing must have been told.
    std::optional<QJsonObject> reportOf(const Ended& ended, std::vector<std::string>& v) const
    {
        if (!fs::exists(report())) {
            if (ended.output.find("'" + report() + "'") == std::string::npos || ended.status == 0)
                v.push_back("the report is missing and no line says so");
            return std::nullopt;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report())), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            v.push_back("the report is not valid JSON: " + error.errorString().toStdString());
            return std::nullopt;
        }
        return doc.object();
    }

    static QJsonObject itemAt(const QJsonObject& report, const std::string& path)
    {
        for (const QJsonValue& value : report["items"].toArray())
            if (value.toObject()["path"].toString().toStdString() == path)
                return value.toObject();
        return {};
    }

    // An item still there is not called shredded under any of its names
    // that is still there; one under a hiding name is given by it.
    static void checkReportItem(const QJsonObject& report, const std::set<std::string>& was,
                                const std::string& hiddenAs, std::vector<std::string>& v)
    {
        bool given = false;
        for (const std::string& name : was) {
            const QJsonObject item = itemAt(report, name);
            const std::string outcome = item["outcome"].toString().toStdString();
            std::error_code ec;
            if ((outcome == "shredded" || outcome == "warning") && fs::exists(fs::symlink_status(name, ec)))
                v.push_back("the report calls an item that is still there " + outcome + ": " + name);
            for (const QJsonValue& record : item["records"].toArray())
                given = given || record.toObject()["remainsAs"].toString().toStdString() == hiddenAs;
        }
        if (!hiddenAs.empty() && !given)
            v.push_back("the report does not give the hiding name " + hiddenAs);
    }

    static void checkShreddedGone(const QJsonObject& report, std::vector<std::string>& v)
    {
        for (const QJsonValue& value : report["items"].toArray()) {
            const QJsonObject item = value.toObject();
            const std::string outcome = item["outcome"].toString().toStdString();
            const std::string path = item["path"].toString().toStdString();
            std::error_code ec;
            if ((outcome == "shredded" || outcome == "warning") && fs::exists(fs::symlink_status(path, ec)))
                v.push_back("the report calls " + path + " " + outcome + ", but it is still there");
        }
    }

    std::string m_root, m_sel, m_lone, m_outside, m_records;
    Tree m_chosen;
    Tree m_beside;
    std::map<std::uint64_t, std::set<std::string>> m_byInode; // a file's chosen names
};

// The kinds of call the sweep fails, as the shim names them.
const char* const kCalls[] = {"openat",   "openat2",   "read",     "getdents64", "pwrite64", "write",
                              "fdatasync", "fsync",    "syncfs",   "ftruncate",  "renameat2", "unlinkat",
                              "fstat",    "fstatat",   "statx",    "close",      "pthread_create", "linkat"};

// Errors tried beside EIO: a full disk, an interrupted call, a refusal,
// no memory, a resource short for now.
const int kOtherErrors[] = {ENOSPC, EINTR, EACCES, ENOMEM, EAGAIN};

// In the default sweep, the other errors at these kinds' first or middle
// calls: the ones where each error means something different.
struct Extra {
    const char* call;
    int errnum;
    bool middle;
};
const Extra kExtras[] = {
    {"pwrite64", ENOSPC, true},       {"write", ENOSPC, false},  {"fdatasync", ENOSPC, true},
    {"openat", EACCES, true},         {"openat", ENOMEM, false}, {"getdents64", EINTR, false},
    {"read", EINTR, true},            {"fstatat", ENOMEM, true}, {"renameat2", EACCES, false},
    {"pthread_create", EAGAIN, false}, {"unlinkat", EINTR, false}, {"fsync", EINTR, true},
};

// The calls of one kind to fail, given how often an undisturbed run makes it.
std::vector<Fault> faultsFor(const std::string& call, unsigned long count)
{
    std::vector<Fault> faults;
    if (count == 0)
        return faults;
    const unsigned long middle = (count + 1) / 2;
    std::set<unsigned long> points{1, middle, count};
    if (fullSweep()) {
        const unsigned long step = std::max(1UL, count / kMostOccurrences);
        for (unsigned long at = 1; at <= count; at += step)
            points.insert(at);
        for (const unsigned long at : points)
            faults.push_back({call, at, EIO});
        for (const int errnum : kOtherErrors)
            for (const unsigned long at : {1UL, middle, count})
                if (at != 0)
                    faults.push_back({call, at, errnum});
        // Asked once: the same call again is the same run.
        std::sort(faults.begin(), faults.end(),
                  [](const Fault& a, const Fault& b) { return std::tie(a.at, a.errnum) < std::tie(b.at, b.errnum); });
        faults.erase(std::unique(faults.begin(), faults.end(),
                                 [](const Fault& a, const Fault& b) { return a.at == b.at && a.errnum == b.errnum; }),
                     faults.end());
        return faults;
    }
    for (const unsigned long at : points)
        faults.push_back({call, at, EIO});
    for (const Extra& extra : kExtras)
        if (call == extra.call)
            faults.push_back({call, extra.middle ? middle : 1, extra.errnum});
    return faults;
}

class FaultSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(FaultSweep, EveryFailureLeavesWhatTheRunSays)
{
    const std::string call = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::string tally = work.path().toStdString() + "/tally";

    // How often an undisturbed run makes the call; it must pass every check itself.
    unsigned long count = 0;
    {
        QTemporaryDir dir;
        const Scene scene(dir.path().toStdString());
        const Ended ended = runWithFault(scene.args(), {call, 0, 0}, tally);
        const std::vector<std::string> v = scene.violations(ended);
        ASSERT_TRUE(v.empty()) << "undisturbed run: " << v.front() << "\n" << ended.output;
        ASSERT_TRUE(ended.tally.count(call)) << "the shim counted nothing; is it loaded?";
        count = ended.tally.at(call);
    }
    if (count == 0)
        GTEST_SKIP() << call << " is not called by such a run";

    std::size_t runs = 0;
    std::size_t failed = 0;
    for (const Fault& fault : faultsFor(call, count)) {
        QTemporaryDir dir;
        const Scene scene(dir.path().toStdString());
        const Ended ended = runWithFault(scene.args(), fault, tally);
        ++runs;
        const std::vector<std::string> v = scene.violations(ended);
        if (v.empty())
            continue;
        ++failed;
        std::string all;
        for (const std::string& s : v)
            all += "  " + s + "\n";
        ADD_FAILURE() << fault.str() << " (of " << count << "), status " << ended.status << ":\n"
                      << all << "what it said:\n"
                      << ended.output;
    }
    // The sweep's numbers, for the record.
    std::cout << "fault sweep: " << call << ": " << count << " calls in an undisturbed run, " << runs
              << " runs, " << failed << " with violations\n";
}

INSTANTIATE_TEST_SUITE_P(Calls, FaultSweep, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

#endif // FAULT_SHIM
