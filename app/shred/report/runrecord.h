#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessivane {

// What a record is about.
enum class ItemKind { File, Folder };

// A failure leaves the item where it was; a warning names a file that is
// gone but whose old data may remain on the storage.
enum class Severity { Failure, Warning };

// The common reasons behind a refusal, found out when it happened, so that
// a view can say in plain words what a person can do about it.
enum class Cause {
    None,
    Immutable,          // the item or its folder is marked immutable (chattr -i clears it)
    AppendOnly,         // the item or its folder is marked append-only (chattr -a clears it)
    ReadOnlyFileSystem, // the file system is mounted read-only
    StickyFolder,       // another user's item in a folder with the sticky bit
    NoSpace,            // no space (or quota) left for the step
};

// One line of a run's log, as data: what it is about, which step failed
// and why. The log's text lines are rendered from it (LogLine).
struct FailureRecord {
    ItemKind kind = ItemKind::File;
    Severity severity = Severity::Failure;
    std::string path;   // the item's full path, bytes as on disk
    std::string reason; // the whole description, as the log line ends
    std::string step;   // the step the system refused ("cannot open for writing"), when there is one
    int errnum = 0;     // the system's error behind it, 0 when there is none
    Cause cause = Cause::None;
    // A folder that stays: what is still directly in it.
    std::size_t filesLeft = 0;
    std::size_t foldersLeft = 0;
    // A warning: the name was removed, the data was not reached at all
    // (rather than overwritten in a place that may not be the old one).
    bool nameOnly = false;
    // A warning about a folder or a file system rather than a file: the
    // names (and sizes) of shredded items may remain there.
    bool namesRemain = false;
    // A failure after the file's bytes had begun to change: it stays, partly
    // overwritten.
    bool partlyOverwritten = false;
    // The full path the file stays under when that is not its own (the
    // short name that hid it, after a failure past the rename).
    std::string remainsAs;
    // A warning: the item was removed, but the removal may not have reached
    // the storage (its folder's flush failed).
    bool removalNotDurable = false;

    bool operator==(const FailureRecord&) const = default;
};

// The run's log: its records in the order they happened.
using ErrorLog = std::vector<FailureRecord>;

// The message of a record's log line, before its vertical bar:
// "Error attempting to delete file '<path>'." and so on, the path as bytes.
std::string LogMessage(const FailureRecord& record);
// The same with the path escaped as every view shows a path.
std::string ShownMessage(const FailureRecord& record);
// The whole log line: "message|reason".
std::string LogLine(const FailureRecord& record);

// The remainder of a folder line for what is still directly in the folder.
std::string FolderRemainder(std::size_t files, std::size_t subFolders);

// A failing item, however often the run tried it: a file that failed inside
// a checked folder is tried again at every checked folder above it.
struct FailedItem {
    FailureRecord last; // the latest try says best how the item was left
    int attempts = 1;
};

// The log's items in the order they first appeared, each once (a file's
// failure and its warning are two items).
std::vector<FailedItem> FailedItems(const ErrorLog& log);
std::size_t CountItems(const ErrorLog& log, Severity severity);

// How a run ended, as the exit status tells it.
enum class RunOutcome { Clean, Failed, Warned };
RunOutcome OutcomeOf(const ErrorLog& log);

// What the system's refusal of a step on the item at `path` comes from,
// looked at right after it (the item's attribute flags, its folder's sticky
// bit, the file system's mount flags).
Cause FindCause(const std::string& path, int errnum);
// A plain sentence on what the person can do, empty for Cause::None.
std::string ExplainCause(Cause cause);

} // namespace tessivane
