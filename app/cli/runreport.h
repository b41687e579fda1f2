#pragma once

#include "shred/list/cfiles.h"
#include "shred/run/shredrun.h"
#include "shred/run/runevents.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What an entry of the list is, as the user is told about it: a regular
// file is overwritten; a folder, a link and a FIFO or socket hold no data
// of their own and are only removed.
enum class EntryKind { File, Folder, Link, Special };

// How many checked entries of each kind, or how many of each a run
// destroyed.
struct KindCounts {
    std::size_t files = 0;
    std::size_t folders = 0;
    std::size_t links = 0;
    std::size_t special = 0;

    std::size_t total() const { return files + folders + links + special; }
};

// The kind of every entry of the list, by position (0-based), as the item
// is now (examined without following links).
std::vector<EntryKind> KindsOf(const tessivane::cFiles& list);
// The checked entries of each kind.
KindCounts CountChecked(const tessivane::cFiles& list, const std::vector<EntryKind>& kinds);

// "1 file", "2 folders", "1 link and 3 special files": counts that are not
// zero, joined as a sentence. With `always`, files and folders are named
// even when there are none ("0 files, 1 link and 0 folders").
std::string CountedKinds(const KindCounts& counts, bool always = false);

// Follows a run entry by entry: when the run moves past an entry, what its
// own turn destroyed (the run's tally before and after) says whether it is
// gone, and `done` is told ("shredded 'a'", "removed folder 'b'"). Links and
// special files are told apart from files in what the run destroyed; the
// engine counts them all as files. Every event is passed on to `shown`.
class RunReport : public tessivane::RunEvents {
public:
    using Done = std::function<void(const std::string& line)>;
    RunReport(tessivane::RunEvents& shown, const tessivane::cFiles& list, std::vector<EntryKind> kinds, Done done);

    // The run whose tally is read; before it starts.
    void follow(const tessivane::ShredRun& run) { m_run = &run; }
    // Called at every entry, file and per cent, before the run's next look
    // at its stop token.
    void lookForStops(std::function<void()> look) { m_look = std::move(look); }
    // Told the file the run's own turn is on, and an empty path once the
    // turn has ended.
    void followCurrentFile(std::function<void(const std::string& path)> follow) { m_current = std::move(follow); }
    // What the run destroyed, with the links and special files that went at
    // their own turn counted apart from the files.
    KindCounts destroyed() const;

    void Started(std::size_t count) override { m_shown.Started(count); }
    void Item(std::size_t index, const tessivane::cFile& entry) override;
    void ItemEnded(std::size_t index, const tessivane::cFile& entry, const tessivane::EntryResult& result) override
    {
        if (m_current)
            m_current({});
        m_shown.ItemEnded(index, entry, result);
    }
    void Current(const std::string& path) override
    {
        look();
        if (m_current)
            m_current(path);
        m_shown.Current(path);
    }
    void Progress(int percent) override
    {
        look();
        m_shown.Progress(percent);
    }
    void Failure(const tessivane::FailureRecord& record) override { m_shown.Failure(record); }
    void Finished(const tessivane::RunSummary& summary) override;

private:
    void entryDone();
    void look()
    {
        if (m_look)
            m_look();
    }

    tessivane::RunEvents& m_shown;
    const tessivane::cFiles& m_list;
    std::vector<EntryKind> m_kinds;
    Done m_done;
    std::function<void()> m_look;
    std::function<void(const std::string&)> m_current;
    const tessivane::ShredRun* m_run = nullptr;
    std::size_t m_position = 0;     // the entry whose turn it is (1-based), 0 before the first
    tessivane::ShredTally m_before; // the tally when its turn began
    std::size_t m_links = 0;
    std::size_t m_special = 0;
    tessivane::ShredTally m_total;
};
