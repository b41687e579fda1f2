// How a run's end becomes the program's status, for the windows and the
// front end alike.

#include "shred/run/exitstatus.h"

#include <gtest/gtest.h>

using namespace tessivane;

namespace {

// Checks, case by case, the status ExitStatusFor gives a RunSummary built from an error log, a
// stop flag and whether the report was written; record makes the one log entry of a chosen
// severity that the cases' logs hold. Each case is checked plainly, with the front end's signal
// status passed in, and, for runs not stopped, through the overload that takes an outcome
// directly.
FailureRecord record(Severity severity)
{
    FailureRecord r;
    r.path = "/t/item";
    r.reason = "refused";
    r.severity = severity;
    return r;
}

struct ExitCase {
    const char* name;
    ErrorLog log;
    bool stopped;
    bool allDone;
    int status;
};

} // namespace

TEST(ExitStatusTest, EachEndHasItsStatus)
{
    constexpr int kSignalled = 130; // the front end's status for a stop by SIGINT
    const FailureRecord warning = record(Severity::Warning);
    const FailureRecord failure = record(Severity::Failure);
    // By the table, a stop gives 2 even after a failure, an unwritten report gives 1 even when
    // clean or only warned, and a warning alone gives 4.
    const ExitCase cases[] = {
        {"clean", {}, false, true, 0},
        {"a warning alone", {warning}, false, true, 4},
        {"a failure beside a warning", {warning, failure}, false, true, 1},
        {"clean, the report not written", {}, false, false, 1},
        {"warned, the report not written", {warning}, false, false, 1},
        {"stopped after a failure", {failure}, true, true, 2},
        {"stopped, the report not written", {}, true, false, 2},
    };
    for (const ExitCase& c : cases) {
        RunSummary summary;
        summary.outcome = OutcomeOf(c.log);
        summary.stopped = c.stopped;
        EXPECT_EQ(ExitStatusFor(summary, {.allDone = c.allDone}), c.status) << c.name;
        // With a signal status given, only stopped runs take it; others keep their table status.
        EXPECT_EQ(ExitStatusFor(summary, {.allDone = c.allDone, .stopped = kSignalled}),
                  c.stopped ? kSignalled : c.status)
            << c.name;
        if (!c.stopped) {
            EXPECT_EQ(ExitStatusFor(OutcomeOf(c.log), c.allDone), c.status) << c.name;
        }
    }
}
