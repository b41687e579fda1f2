#pragma once

#include "shred/run/runevents.h"
#include "shred/run/shredrun.h"
#include "shred/system/task.h"

namespace tessivane {

// A run over the shred list as a task: Run walks the list once with the
// events it is given. The run itself stays reachable for its settings before
// and its log and tally after.
class ShredTask final : public PausableTask<RunEvents, RunSummary> {
public:
    explicit ShredTask(cFiles& list) : m_run(list, m_forward) {}

    RunSummary Run(std::stop_token stop, RunEvents& events) override;
    void SetPaused(bool paused) override { m_run.SetPaused(paused); }

    ShredRun& Shredder() { return m_run; }
    const ShredRun& Shredder() const { return m_run; }

private:
    // Passes every event of the run on to the events of the current Run.
    class Forward final : public RunEvents {
    public:
        RunEvents* to = nullptr;

        void Started(std::size_t count) override { to->Started(count); }
        void Item(std::size_t index, const cFile& entry) override { to->Item(index, entry); }
        void ItemEnded(std::size_t index, const cFile& entry, const EntryResult& result) override
        {
            to->ItemEnded(index, entry, result);
        }
        void Current(const std::string& path) override { to->Current(path); }
        void Progress(int percent) override { to->Progress(percent); }
        void Failure(const FailureRecord& record) override { to->Failure(record); }
        void Finished(const RunSummary& summary) override { to->Finished(summary); }
    };

    Forward m_forward; // before the run, which keeps a reference to it
    ShredRun m_run;
};

} // namespace tessivane
