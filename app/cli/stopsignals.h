#pragma once

#include <pthread.h>

#include <csignal>
#include <stop_token>
#include <string_view>

// Ctrl-C (SIGINT), a closed terminal (SIGHUP) and a polite kill (SIGTERM)
// while a task runs. While a StopSignals lives they are held: blocked on the
// thread that made it and on every thread made after it (they inherit its
// mask), and taken one at a time, in the order they came, by the thread that
// waits for them (Wait) or at the task's own looks (TakePending). No handler
// runs and no call of the task is interrupted. The first asks the task to
// stop through its stop source and is the one named. Signals that arrive
// together (`timeout` and a process-group kill send two within microseconds)
// are one request; a later one either ends the program at once, as it would
// without us, after writing the line set by setForcedEndLine (a run: a second
// Ctrl-C must work), or is taken and dropped (a free-space wipe: a second
// Ctrl-C must not leave the file system full; the program ends as the first
// asked once the fill is removed). A signal that was ignored when the program
// started (nohup, a background job of a shell without job control) stays
// ignored.
class StopSignals {
public:
    enum class Later { EndAtOnce, Drop };

    StopSignals(std::stop_source stop, Later later);
    // Takes what is still pending (a signal that came after the task's last
    // look is still named) and gives the thread its mask back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether any of them is held: none when all were ignored at start.
    bool HoldsAny() const { return m_wake != 0; }
    // On the thread that made this: waits for the next signal and takes it;
    // false for the wake sent by Wake (then nothing else was taken).
    bool Wait();
    // Ends the Wait of `waiter` (the thread that made this); from any thread.
    void Wake(pthread_t waiter) const;
    // Takes the signals that came, without waiting; on the thread that made
    // this, when no thread of its own waits for them.
    void TakePending();

    // The line a forced end writes on standard error (empty: none), such as
    // the file the run is on; any thread may set it.
    static void setForcedEndLine(std::string_view line);

    // A reader of standard output went away (EPIPE): a stop as by SIGPIPE,
    // unless a signal asked first. The caller requests the stop.
    static void noteClosedOutput();

    // The signal that asked the task to stop (SIGPIPE for a closed output),
    // or 0; it stays known after the StopSignals is gone.
    static int received();
    static bool stopRequested() { return received() != 0; }

    // The exit status a shell reports for a program ended by the signal.
    static int exitStatusFor(int signal);
    // "SIGINT", "SIGTERM", "SIGHUP" or "SIGPIPE".
    static const char* nameOf(int signal);

private:
    // One signal taken: the first requests the stop; a later one is dropped
    // or ends the program, as `later` says (never once the task is over).
    void note(int signal, bool taskOver);
    void endAtOnce(int signal);

    std::stop_source m_stop;
    Later m_later;
    sigset_t m_held{};
    sigset_t m_before{};
    int m_wake = 0; // a held signal, sent to the waiting thread to end its wait
};
