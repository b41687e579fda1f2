#pragma once

#include <csignal>
#include <string_view>

// Ctrl-C (SIGINT), a closed terminal (SIGHUP) and a polite kill (SIGTERM)
// during a run. The handler only notes which signal came first; the run asks
// stopRequested() at its checkpoints and is abandoned there, so that it can
// say what it left half-done. Signals that arrive together (`timeout` and a
// process-group kill send two within microseconds) are one request; a later
// one ends the program at once, as it would without us, after writing the
// line set by setForcedEndLine. A signal that was ignored when the program
// started (nohup, a background job of a shell without job control) stays
// ignored.
class StopSignals {
public:
    // Catches the signals until destroyed; one at a time.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The line a forced end writes on standard error (empty: none), such as
    // the file the run is on; any thread may set it.
    static void setForcedEndLine(std::string_view line);

    // A reader of standard output went away (EPIPE): a stop as by SIGPIPE,
    // unless a signal asked first.
    static void noteClosedOutput();

    // The signal that asked the run to stop (SIGPIPE for a closed output), or 0.
    static int received();
    static bool stopRequested() { return received() != 0; }

    // Keeps the caught signals off the threads made while it lives (they
    // inherit this thread's mask), so that they reach only the thread that
    // waits for the run: one thread takes them one at a time, in the order
    // they came, and names the first truly.
    class OffNewThreads {
    public:
        OffNewThreads();
        ~OffNewThreads();
        OffNewThreads(const OffNewThreads&) = delete;
        OffNewThreads& operator=(const OffNewThreads&) = delete;

    private:
        sigset_t m_before;
    };

    // The exit status a shell reports for a program ended by the signal.
    static int exitStatusFor(int signal);
    // "SIGINT", "SIGTERM", "SIGHUP" or "SIGPIPE".
    static const char* nameOf(int signal);
};
