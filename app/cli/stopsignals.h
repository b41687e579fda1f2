#pragma once

#include <csignal>

// Ctrl-C (SIGINT), a closed terminal (SIGHUP) and a polite kill (SIGTERM)
// during a run. The handler only notes which signal came first; the run asks
// stopRequested() at its checkpoints and is abandoned there, so that it can
// say what it left half-done. The first signal gives every one of them back
// its earlier disposition: a second one ends the program at once, as it would
// without us. A signal that was ignored when the program started (nohup, a
// background job of a shell without job control) stays ignored.
class StopSignals {
public:
    // Catches the signals until destroyed; one at a time.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A reader of standard output went away (EPIPE): a stop as by SIGPIPE,
    // unless a signal asked first.
    static void noteClosedOutput();

    // The signal that asked the run to stop (SIGPIPE for a closed output), or 0.
    static int received();
    static bool stopRequested() { return received() != 0; }

    // The exit status a shell reports for a program ended by the signal.
    static int exitStatusFor(int signal);
    // "SIGINT", "SIGTERM", "SIGHUP" or "SIGPIPE".
    static const char* nameOf(int signal);
};
