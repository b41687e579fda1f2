// Drives the tessivane-shred binary through a pipe and through a pseudo-terminal.

#include "treehelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace treehelpers;

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // standard error (and, on a terminal, everything)
};

std::vector<char*> argvOf(std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(TESSIVANE_SHRED_BIN)};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

std::string drain(int fd)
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
            break;  // end of file, or EIO once a terminal's last writer is gone
    }
    return out;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Standard input from /dev/null, standard error captured.
Outcome runPiped(std::vector<std::string> args)
{
    int err[2];
    if (::pipe(err) != 0)
        return {};
    auto argv = argvOf(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::dup2(err[1], STDOUT_FILENO);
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

// On a pseudo-terminal, typing the answer.
Outcome runOnTerminal(std::vector<std::string> args, const std::string& typed)
{
    auto argv = argvOf(args);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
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

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tempPath(tmp);
        A = root + "/A";
        makeDir(A);
        writeFile(A + "/a1", "a1");
    }

    QTemporaryDir tmp;
    std::string root, A;
};

struct UsageCase {
    std::vector<std::string> args;
    friend void PrintTo(const UsageCase& c, std::ostream* os)
    {
        for (const auto& a : c.args)
            *os << a << ' ';
    }
};

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

}  // namespace

TEST_P(CliUsageTest, IsAUsageErrorAndChangesNothing)
{
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "DIR")
            a = A;
    const Outcome o = runPiped(args);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find("usage: tessivane-shred"), std::string::npos);
    EXPECT_TRUE(exists(A + "/a1"));
}

INSTANTIATE_TEST_SUITE_P(Table, CliUsageTest,
                         ::testing::Values(UsageCase{{}}, UsageCase{{"--yes"}}, UsageCase{{"--passes", "7", "DIR"}},
                                           UsageCase{{"--passes", "51", "DIR"}}, UsageCase{{"--passes=8x", "DIR"}},
                                           UsageCase{{"--passes"}}, UsageCase{{"--force", "DIR"}}));

TEST_F(CliTest, WithoutTerminalOrYesItRefuses)
{
    const Outcome o = runPiped({A});
    EXPECT_EQ(o.status, 3) << o.output;
    EXPECT_TRUE(exists(A + "/a1"));
}

TEST_F(CliTest, ConfirmationMustBeTypedExactly)
{
    for (const char* wrong : {"confirm delete\n", " Confirm Delete\n", "Confirm Delete \n", "\n"}) {
        const Outcome o = runOnTerminal({A}, wrong);
        EXPECT_EQ(o.status, 3) << wrong << o.output;
        EXPECT_NE(o.output.find("2 entries (1 files, 1 folders)"), std::string::npos) << o.output;
        EXPECT_TRUE(exists(A + "/a1"));
    }
    const Outcome o = runOnTerminal({"--passes", "9", A}, "Confirm Delete\n");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(exists(A));
}

TEST_F(CliTest, YesRunsAndLoggedFailuresGoToStandardError)
{
    writeFile(root + "/other", "x");
    ::link((root + "/other").c_str(), (A + "/linked").c_str());
    const Outcome failed = runPiped({"--yes", "--", A});
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("Error attempting to delete file '" + A +
                                 "/linked'. refused: the file has 2 hard links"),
              std::string::npos)
        << failed.output;
    EXPECT_FALSE(exists(A + "/a1"));

    ::unlink((A + "/linked").c_str());
    const Outcome clean = runPiped({"--yes", A, root + "/missing"});
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_FALSE(exists(A));
    EXPECT_TRUE(exists(root + "/other"));
}
