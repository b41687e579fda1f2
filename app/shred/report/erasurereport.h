#pragma once

#include "shred/list/cfiles.h"
#include "shred/system/descriptors.h"
#include "shred/run/runevents.h"
#include "shred/storage/storage.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessivane {

// The erasure report: a JSON document of what a run destroyed, how, and
// what the extent checks proved, one record per entry in run order. It
// never holds file contents: names, sizes, identities, outcomes and times.
// Its layout is described by docs/report.schema.json.

// Who made the report, and how.
struct ReportContext {
    std::string program; // "tessivane-shred", "tessivane"
    std::string version;
    std::string host;
    std::string user;
    std::uint32_t uid = 0;
    int passes = 0;
};
// The host and user this process runs as; program, version and passes are
// the caller's.
ReportContext CurrentContext(std::string program, std::string version, int passes);

// Follows a run and keeps what the report needs; every event is passed on
// to `next` (when given). The entries are looked at (without following
// links) when the run starts, on its thread, before it changes them.
// Nothing of an entry stays in memory: what was found before the run and
// each entry's result as its turn ends go to two unnamed files (spools), in
// `spoolFolder` (a folder's descriptor: the report's own folder, on the
// storage chosen for it) or, without one, in memory. Only the records that
// come for an entry after its turn, the devices' storage and the run's
// summary are kept.
class ReportRecorder : public RunEvents {
public:
    explicit ReportRecorder(const cFiles& list, RunEvents* next = nullptr, int spoolFolder = -1);
    ~ReportRecorder() override;

    void Started(std::size_t count) override;
    void Item(std::size_t index, const cFile& entry) override;
    void ItemEnded(std::size_t index, const cFile& entry, const EntryResult& result) override;
    void Current(const std::string& path) override;
    void Progress(int percent) override;
    void Failure(const FailureRecord& record) override;
    void Finished(const RunSummary& summary) override;

    // A path handed to the run that could not be taken in (it names
    // nothing, or the system would not say what is there): its record goes
    // into the report's "notTaken" list and makes the outcome "failed".
    void NotTaken(FailureRecord record) { m_notTaken.push_back(std::move(record)); }

    // Writes the whole document to `fd`, the entries read back from the
    // spools one at a time; after the run has finished. Returns the reason
    // when it could not.
    std::optional<std::string> WriteTo(int fd, const ReportContext& context) const;
    // The whole document as text.
    std::string Json(const ReportContext& context) const;

    using Clock = std::chrono::system_clock;

private:
    class Spool;
    struct Tally {
        std::size_t shredded = 0, warned = 0, failed = 0, unchecked = 0, kept = 0, reached = 0;
    };
    // The entry a record is about, and whether the record names it.
    std::pair<std::size_t, bool> entryFor(const std::string& path) const;
    void lookAtEntries();

    const cFiles& m_list;
    RunEvents* m_next;
    std::unique_ptr<Spool> m_before; // each entry as found before the run, fixed-size records
    std::unique_ptr<Spool> m_results; // a line for each entry whose turn ended, in turn order
    std::vector<StorageInfo> m_storage; // by the index an entry's record holds
    // Records not yet written with their entry's line (its turn has not
    // ended, or ended before they came), as JSON, by entry (1-based).
    std::map<std::size_t, std::vector<std::string>> m_records;
    std::size_t m_count = 0;
    std::size_t m_turn = 0; // 1-based, 0 before the first
    Clock::time_point m_turnBegun{};
    Tally m_counts;
    std::set<std::string> m_namesKeptIn; // folders and mount points where removed names may remain
    Clock::time_point m_started{};
    Clock::time_point m_finished{};
    RunSummary m_summary;
    bool m_finishedSeen = false;
    std::vector<FailureRecord> m_notTaken;
};

// The report's name, looked at before the run: why it cannot be used, or
// nothing. Refused: a name inside the selection (one of the list's items, or
// inside a listed folder, however the path is written), a name that is
// taken unless `replace`, and a folder that is not there.
std::optional<std::string> ReportPathRefusal(const std::string& path, const cFiles& list, bool replace);

// The report's file, made before the run so that a folder where it cannot
// be written stops the run before anything changes: a new file of its own
// (mode 0600) beside the report's name, written, flushed and renamed into
// place by Commit (never over an existing file unless `replace`), and the
// folder flushed. One never committed is removed again.
class ReportFile {
public:
    ReportFile() = default;
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Returns the reason when the file cannot be made.
    std::optional<std::string> Open(const std::string& path, bool replace);
    // Returns the reason when the report could not be written.
    std::optional<std::string> Commit(std::string_view text);
    // The same, the text written by `write` to the file's descriptor, which
    // returns the reason when it could not.
    std::optional<std::string> Commit(const std::function<std::optional<std::string>(int fd)>& write);
    // The folder the report goes to, open; -1 before Open.
    int Folder() const { return m_dir ? m_dir.get() : -1; }

private:
    void discard();

    Fd m_dir;
    Fd m_fd;
    std::string m_name;
    std::string m_temporary;
    bool m_replace = false;
};

// Writes a report's text to a descriptor; the reason when it could not.
using ReportWriter = std::function<std::optional<std::string>(int fd)>;
// A writer of a text already made, and the text a writer writes (made in
// memory).
ReportWriter WriterOf(std::string text);
std::string ReportText(const ReportWriter& write);

// Writes the report atomically with mode 0600: a new file of its own in
// the same folder, flushed, then renamed to `path` (never over an existing
// file unless `replace`), and the folder flushed. Returns the reason when it
// could not.
std::optional<std::string> WriteReportFile(const std::string& path, std::string_view text, bool replace);
std::optional<std::string> WriteReportFile(const std::string& path, const ReportWriter& write, bool replace);

// JSON helpers, exposed for the tests: a string literal with every needed
// escape (the text must be valid UTF-8), and base64 of raw bytes.
std::string JsonString(std::string_view text);
std::string Base64(std::string_view bytes);
// RFC 3339 in UTC with milliseconds: "2026-12-13T09:52:25.120Z".
std::string Rfc3339(std::chrono::system_clock::time_point time);

} // namespace tessivane
