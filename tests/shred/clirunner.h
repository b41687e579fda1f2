#pragma once

// Starts tessivane-shred (or another program) through a pipe or on a
// pseudo-terminal and collects what it shows and how it ends.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace clirunner {

struct Outcome {
    int status = -1;
    std::string output; // standard error (and, on a terminal, everything)
};

// The program and its arguments; `program` defaults to tessivane-shred.
inline std::vector<char*> argvOf(std::vector<std::string>& args, const char* program = TESSIVANE_SHRED_BIN)
{
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

inline std::string drain(int fd)
{
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // end of file, or EIO once a terminal's last writer is gone
    }
    return out;
}

// The exit status, or as a shell reports a program ended by a signal.
inline int waitFor(pid_t pid)
{
    constexpr int kSignalExitBase = 128;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return kSignalExitBase + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Standard input from /dev/null, standard error captured; in `cwd` when given.
inline Outcome runPiped(std::vector<std::string> args, const std::string& cwd = {}, const char* program = TESSIVANE_SHRED_BIN)
{
    int err[2];
    if (::pipe(err) != 0)
        return {};
    auto argv = argvOf(args, program);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::dup2(err[1], STDOUT_FILENO);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    Outcome o;
    o.output = drain(err[0]);
    ::close(err[0]);
    o.status = waitFor(pid);
    return o;
}

// Starts the program on a new pseudo-terminal; `master` is the terminal's
// other end. `ignored`, when not 0, is a signal the program starts with
// ignored, as under nohup. Returns the process id (negative on failure).
inline pid_t startOnTerminal(std::vector<std::string> args, int& master, int ignored = 0)
{
    auto argv = argvOf(args);
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (ignored != 0)
            ::signal(ignored, SIG_IGN);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// On a pseudo-terminal, typing the answer.
inline Outcome runOnTerminal(std::vector<std::string> args, const std::string& typed)
{
    int master = -1;
    const pid_t pid = startOnTerminal(std::move(args), master);
    if (pid < 0)
        return {};
    // Canonical input is queued by the terminal until the program reads it.
    (void)!::write(master, typed.data(), typed.size());
    Outcome o;
    o.output = drain(master);
    ::close(master);
    o.status = waitFor(pid);
    return o;
}

// True when the progress output shows a per cent from `low` to `high`.
inline bool somePercentBetween(const std::string& output, int low, int high)
{
    for (std::size_t at = output.find('%'); at != std::string::npos; at = output.find('%', at + 1)) {
        std::size_t start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(output[start - 1])))
            --start;
        if (start == at)
            continue;
        const int percent = std::stoi(output.substr(start, at - start));
        if (percent >= low && percent <= high)
            return true;
    }
    return false;
}

// Reads the terminal until what it has shown satisfies `shown` (or 30 s
// passed with nothing new); returns all it read.
template <typename Shown>
inline std::string readUntilShown(int master, Shown shown)
{
    constexpr int kTimeoutMs = 30000;
    std::string output;
    char buf[4096];
    while (!shown(output)) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, kTimeoutMs) <= 0)
            break;
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        output.append(buf, static_cast<std::size_t>(n));
    }
    return output;
}

// Reads the terminal until `text` has been shown.
inline std::string readUntil(int master, const std::string& text)
{
    return readUntilShown(master, [&](const std::string& output) { return output.find(text) != std::string::npos; });
}

// Reads the terminal until the progress shows a per cent from `low` to `high`.
inline std::string readUntilPercent(int master, int low, int high)
{
    return readUntilShown(master, [&](const std::string& output) { return somePercentBetween(output, low, high); });
}

// Stop signals sent to a program on a terminal once its work is under way.
struct StopSignalCase {
    std::vector<int> sent; // in this order
    int ignoredAtStart;    // 0, or a signal the program inherits as ignored (nohup)
    int status;            // how the program ends
    const char* name;      // the signal its lines name
    friend void PrintTo(const StopSignalCase& c, std::ostream* os)
    {
        for (const int signal : c.sent)
            *os << ::sigabbrev_np(signal) << ' ';
        if (c.ignoredAtStart)
            *os << "(" << ::sigabbrev_np(c.ignoredAtStart) << " ignored)";
    }
};

// Sends the signals one after the other, adds the rest of what the program
// shows to `output`, closes the terminal and returns how the program ended.
inline int stopWith(const std::vector<int>& signals, pid_t pid, int master, std::string& output)
{
    for (const int signal : signals)
        ::kill(pid, signal);
    output += drain(master);
    ::close(master);
    return waitFor(pid);
}

// A shell command line, standard input from /dev/null, both outputs
// collected; the exit status, or -1 when it did not exit.
// strace, which makes one system call of the front end fail, so that a
// test sees what the run then says and leaves.
inline constexpr char kStrace[] = "/usr/bin/strace";
inline bool haveStrace() { return ::access(kStrace, X_OK) == 0; }

// Runs tessivane-shred with `args`, its `call` failing with EIO at strace's
// count `when` ("3": the third call only; "3+": every call from the third on).
inline Outcome runShredWithFault(const std::string& call, const std::string& when, std::vector<std::string> args)
{
    std::vector<std::string> all{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                                 "-e", "inject=" + call + ":error=EIO:when=" + when, TESSIVANE_SHRED_BIN};
    all.insert(all.end(), args.begin(), args.end());
    return runPiped(std::move(all), {}, kStrace);
}

#ifdef FAULT_SHIM
// Runs tessivane-shred with the test's fault shim loaded: the `at`-th call
// of the kind `call` on an item named `name` (on any item when empty) fails
// with `errnum`, whichever thread makes it; with `after`, only calls made
// after the first call of that kind count.
inline Outcome runShredWithShim(const std::string& call, const std::string& name, int at, int errnum,
                                std::vector<std::string> args, const std::string& after = {})
{
    std::vector<std::string> all{std::string("LD_PRELOAD=") + FAULT_SHIM, "TESSIVANE_FAULT_CALL=" + call,
                                 "TESSIVANE_FAULT_AT=" + std::to_string(at),
                                 "TESSIVANE_FAULT_ERRNO=" + std::to_string(errnum)};
    if (!name.empty())
        all.push_back("TESSIVANE_FAULT_NAME=" + name);
    if (!after.empty())
        all.push_back("TESSIVANE_FAULT_AFTER=" + after);
    all.push_back(TESSIVANE_SHRED_BIN);
    all.insert(all.end(), args.begin(), args.end());
    return runPiped(std::move(all), {}, "/usr/bin/env");
}
#endif

struct CommandRun {
    int status = -1;
    std::string output;
};

inline CommandRun shell(const std::string& command)
{
    CommandRun r;
    FILE* p = ::popen((command + " </dev/null 2>&1").c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.output.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// tessivane-shred with the given arguments, as the shell splits them.
inline CommandRun shredCommand(const std::string& args)
{
    return shell(std::string(TESSIVANE_SHRED_BIN) + " " + args);
}

} // namespace clirunner
