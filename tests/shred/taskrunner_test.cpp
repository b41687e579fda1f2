// The front end's task runner: a stop signal reaches a task that waits for
// nothing but its stop, at once, and is the one named; signals that come
// together are one request; what the task throws comes back to the caller.

#include "taskrunner.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct NoEvents {};

struct Ended {
    bool stopped = false;
};

// Sends itself `signals`, then waits for its stop and nothing else: only a
// stop that wakes it ends the wait.
class SignalledTask : public tessivane::Task<NoEvents, Ended> {
public:
    explicit SignalledTask(std::vector<int> signals) : m_signals(std::move(signals)) {}

    Ended Run(std::stop_token stop, NoEvents&) override
    {
        for (const int signal : m_signals)
            ::kill(::getpid(), signal);
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait(lock, stop, [] { return false; });
        return {stop.stop_requested()};
    }

private:
    std::vector<int> m_signals;
};

struct SignalCase {
    std::vector<int> sent;
    StopSignals::Later later;
    int named;
    friend void PrintTo(const SignalCase& c, std::ostream* os)
    {
        for (const int signal : c.sent)
            *os << StopSignals::nameOf(signal) << ' ';
        *os << (c.later == StopSignals::Later::Drop ? "(later ones dropped)" : "(a later one ends the program)");
    }
};

class TaskRunnerSignalTest : public ::testing::TestWithParam<SignalCase> {};

} // namespace

TEST_P(TaskRunnerSignalTest, AStopSignalEndsTheTaskAndIsTheOneNamed)
{
    const SignalCase& c = GetParam();
    SignalledTask task(c.sent);
    NoEvents none;
    TaskRunner runner(c.later);
    const Ended ended = runner.Run<NoEvents>(task, none);
    EXPECT_TRUE(ended.stopped);
    EXPECT_EQ(StopSignals::received(), c.named);
    // Given back: a signal now would meet the program's own disposition.
    sigset_t blocked;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_FALSE(sigismember(&blocked, signal)) << signal;
}

INSTANTIATE_TEST_SUITE_P(Table, TaskRunnerSignalTest,
                         ::testing::Values(SignalCase{{SIGINT}, StopSignals::Later::EndAtOnce, SIGINT},
                                           SignalCase{{SIGTERM}, StopSignals::Later::Drop, SIGTERM},
                                           SignalCase{{SIGHUP}, StopSignals::Later::EndAtOnce, SIGHUP},
                                           // Two at once (a process-group kill): one request.
                                           SignalCase{{SIGINT, SIGTERM}, StopSignals::Later::EndAtOnce, SIGINT},
                                           SignalCase{{SIGINT, SIGINT, SIGTERM}, StopSignals::Later::Drop, SIGINT}),
                         [](const auto& info) {
                             std::string name;
                             for (const int signal : info.param.sent)
                                 name += std::string(StopSignals::nameOf(signal)).substr(3);
                             return name + (info.param.later == StopSignals::Later::Drop ? "Drop" : "EndAtOnce");
                         });

TEST(TaskRunnerTest, WhatTheTaskThrowsComesBackToTheCaller)
{
    struct Failing : tessivane::Task<NoEvents, Ended> {
        Ended Run(std::stop_token, NoEvents&) override { throw std::runtime_error("the disk went away"); }
    } task;
    NoEvents none;
    TaskRunner runner(StopSignals::Later::EndAtOnce);
    EXPECT_THROW(runner.Run<NoEvents>(task, none), std::runtime_error);
    EXPECT_EQ(StopSignals::received(), 0);
}

TEST(TaskRunnerTest, AStopOfTheCallersOwnEndsTheTaskWithNoSignalNamed)
{
    struct StopsItself : SignalledTask {
        TaskRunner* runner = nullptr;
        StopsItself() : SignalledTask({}) {}
        Ended Run(std::stop_token stop, NoEvents& events) override
        {
            runner->RequestStop();
            return SignalledTask::Run(std::move(stop), events);
        }
    } task;
    NoEvents none;
    TaskRunner runner(StopSignals::Later::EndAtOnce);
    task.runner = &runner;
    EXPECT_TRUE(runner.Run<NoEvents>(task, none).stopped);
    EXPECT_EQ(StopSignals::received(), 0);
}
