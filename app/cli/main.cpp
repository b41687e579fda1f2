// tessivane-shred: the command-line front end. Takes paths in as the program
// does, asks for the words "Confirm Delete", runs, and prints the error log.
// Every message starts with the program's name and is escaped as paths are:
// a name can neither break a line nor steer the terminal.

#include "freespacecommand.h"
#include "messages.h"
#include "prompt.h"
#include "runreport.h"
#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/system/i18n.h"
#include "shred/report/erasurereport.h"
#include "shred/system/errors.h"
#include "shred/list/foresight.h"
#include "shred/list/intake.h"
#include "shred/list/intaketask.h"
#include "shred/system/paths.h"
#include "shred/list/protectedpaths.h"
#include "shred/run/exitstatus.h"
#include "shred/run/shredrun.h"
#include "shred/run/shredtask.h"
#include "shred/storage/storage.h"
#include "stopsignals.h"
#include "taskrunner.h"
#include "terminalprogress.h"

#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One pass is what current guidance asks of modern disks; the window's
// slider keeps to 8 and more.
constexpr int kMinPasses = 1;
constexpr int kMaxPasses = 50;
constexpr int kMinJobs = 1;
constexpr int kMaxJobs = 64;
constexpr int kDefaultPasses = 8;
constexpr std::string_view kConfirmation = "Confirm Delete";
// --- options -----------------------------------------------------------------

constexpr char kHelp[] = N_(
    "Usage: tessivane-shred [OPTION]... [--] PATH...\n"
    "  or:  tessivane-shred [--yes] [--dry-run] --free-space=DIR\n"
    "Overwrite every file at or under the PATHs several times, flushing each pass\n"
    "to the storage, then delete it; remove the emptied folders. Links are\n"
    "removed, never followed. Asks for the words \"Confirm Delete\" first.\n"
    "\n"
    "  -n, --passes=N   overwrite every file N times (1 to 50; default 8)\n"
    "  -y, --yes        do not ask for the confirmation (needed without a terminal)\n"
    "  -j, --jobs=N     wipe up to N small files at once (1 to 64; default 64);\n"
    "                   1 wipes one file at a time\n"
    "  -v, --verbose    name each item as it is shredded or removed\n"
    "      --log=FILE   also write the run's log to FILE, one line per failure or\n"
    "                   warning as \"message|reason\", names escaped (a new file;\n"
    "                   never replaces one)\n"
    "      --report=FILE  after the run, write an erasure report to FILE: a JSON\n"
    "                   document with one record per item (its outcome, its storage,\n"
    "                   what the extent check proved), mode 0600; never inside what\n"
    "                   is shredded, never over an existing file\n"
    "      --force-report  let --report replace an existing file\n"
    "      --allow-system-folder  let a PATH be one of the system's own top-level\n"
    "                   folders (/etc, /home, /usr, ...) or your home folder,\n"
    "                   which are refused otherwise\n"
    "      --dry-run    list what the run would destroy, one item a line in its\n"
    "                   order, name what it would refuse, and change nothing\n"
    "      --free-space=DIR  overwrite the free space of the file system that holds\n"
    "                   DIR: fill it with random data in a folder of its own in DIR,\n"
    "                   flush it, and remove it again\n"
    "      --help       display this help and exit\n"
    "      --version    output version information and exit\n"
    "\n"
    "Use -- before a PATH that begins with a dash. On a terminal a progress line\n"
    "shows the run and a summary line ends it. Ctrl-C, SIGTERM and SIGHUP stop the\n"
    "run and name the files it left partly overwritten; so does a reader of -v\n"
    "that goes away (a closed pipe). Signals that come together are one request;\n"
    "a later one ends the program at once, naming the file it was on.\n"
    "\n"
    "Exit status:\n"
    "  0    every item was shredded\n"
    "  1    some items could not be shredded, or a PATH was not found, or\n"
    "       standard output could not be written\n"
    "       (--free-space: the wipe failed, or DIR could not be opened)\n"
    "  2    usage error, or a protected PATH (such as /, /etc, your home folder\n"
    "       or a mount point) was refused, or DIR lies where its free space cannot be wiped (read-only,\n"
    "       network, in-memory or overlay storage); nothing was changed\n"
    "  3    the confirmation was refused; nothing was changed\n"
    "  4    everything was shredded, but some old data may remain on the storage\n"
    "       (copy-on-write, shared or unmappable storage; see the warnings); after\n"
    "       --free-space: some free space could not be reached, or the storage\n"
    "       keeps blocks out of reach (snapshots, flash)\n"
    "  129  stopped by SIGHUP (the terminal was closed)\n"
    "  130  stopped by Ctrl-C (SIGINT)\n"
    "  141  stopped because standard output was closed (its reader went away)\n"
    "  143  stopped by SIGTERM\n"
    "\n"
    "Example:\n"
    "  tessivane-shred -n 12 old-letters/ draft.txt\n"
    "\n"
    "Full documentation: man tessivane-shred\n");

// The GNU layout: name and version, copyright, licence, no warranty.
constexpr char kVersionLine[] = "tessivane-shred (Tessivane) " TESSIVANE_VERSION "\n";
constexpr char kVersionNotice[] =
    N_("Copyright (C) 2026 The Tessivane developers.\n"
       "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
       "This is free software: you are free to change and redistribute it.\n"
       "There is NO WARRANTY, to the extent permitted by law.\n");

// Standard output as scripts read it: every write is flushed and checked, and
// the first failure is kept, so that the program can say so and end with 1
// as GNU tools do. A reader that went away (a closed pipe, `| head`) is met
// as EPIPE here, not as a signal that would end the run without a word.
class StandardOutput {
public:
    // Returns 0 or the errno of the failure; after one, nothing more is written.
    int write(std::string_view text)
    {
        if (m_error != 0)
            return m_error;
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            m_error = errno != 0 ? errno : EIO;
        return m_error;
    }
    // At the end: says what failed, unless `told` already did; a status that
    // said all went well becomes 1.
    int close(int status, bool told)
    {
        if (m_error == 0 && std::fflush(stdout) != 0)
            m_error = errno != 0 ? errno : EIO;
        if (m_error == 0 && std::ferror(stdout))
            m_error = EIO;
        if (m_error == 0 || told)
            return status;
        say(_("write error on standard output: ") + tessivane::SystemMessage(m_error));
        return status == kExitClean ? kExitFailed : status;
    }
    bool closedByReader() const { return m_error == EPIPE; }

private:
    int m_error = 0;
};

struct Options {
    int passes = kDefaultPasses;
    int jobs = tessivane::ShredRun::kDefaultJobs;
    bool yes = false;
    bool verbose = false;
    bool dryRun = false;
    std::string logFile;
    std::optional<std::string> freeSpace;
    std::string reportFile;
    bool forceReport = false;
    bool allowSystemFolders = false;
    std::vector<std::string> paths;
};

// Returns kExitUsage after printing the reason and where help is found.
int usageError(const std::string& why)
{
    say(why);
    std::cerr << _("Try '") << kProgram << _(" --help'.\n");
    return kExitUsage;
}

bool parseNumber(std::string_view text, int min, int max, int& out)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool parsePasses(std::string_view text, int& passes) { return parseNumber(text, kMinPasses, kMaxPasses, passes); }

// The option as the user wrote it: "--name" without its value, or "-c" for
// a short option (alone or in a cluster such as "-yx").
std::string optionName(const std::string& word, int shortOption)
{
    if (word.starts_with("--"))
        return word.substr(0, word.find('='));
    return "-" + std::string(1, static_cast<char>(shortOption));
}

enum {
    kHelpOption = 256,
    kVersionOption,
    kDryRunOption,
    kLogOption,
    kFreeSpaceOption,
    kReportOption,
    kForceReportOption,
    kAllowSystemFolderOption
};
const option kLongOptions[] = {
    {"passes", required_argument, nullptr, 'n'},
    {"yes", no_argument, nullptr, 'y'},
    {"jobs", required_argument, nullptr, 'j'},
    {"verbose", no_argument, nullptr, 'v'},
    {"dry-run", no_argument, nullptr, kDryRunOption},
    {"log", required_argument, nullptr, kLogOption},
    {"report", required_argument, nullptr, kReportOption},
    {"force-report", no_argument, nullptr, kForceReportOption},
    {"allow-system-folder", no_argument, nullptr, kAllowSystemFolderOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {"free-space", required_argument, nullptr, kFreeSpaceOption},
    {nullptr, 0, nullptr, 0},
};

// How many long options begin with what was written ("--ver" is both
// --verbose and --version).
int longOptionsStartingWith(const std::string& word)
{
    const std::string name = word.substr(2, word.find('=') - 2);
    int matches = 0;
    for (const option* o = kLongOptions; o->name; ++o)
        matches += std::string_view(o->name).starts_with(name) ? 1 : 0;
    return matches;
}

// Why getopt refused the option in `word`.
std::string optionError(const std::string& word, int result)
{
    const std::string name = optionName(word, optopt);
    if (result == ':')
        return _("option '") + name + _("' needs a value");
    if (word.starts_with("--") && optopt != 0)
        return _("option '") + name + _("' takes no value"); // a known long option keeps its optopt
    if (word.starts_with("--") && longOptionsStartingWith(word) > 1)
        return _("option '") + name + _("' is ambiguous");
    return _("unknown option '") + name + "'";
}

// Applies one option; returns -1 to go on, else the exit status.
int applyOption(int c, Options& options, StandardOutput& out)
{
    switch (c) {
    case 'n':
        if (!parsePasses(optarg, options.passes))
            return usageError(_("the pass count must be a whole number from 1 to 50, not '") + std::string(optarg) + "'");
        break;
    case 'y':
        options.yes = true;
        break;
    case 'j':
        if (!parseNumber(optarg, kMinJobs, kMaxJobs, options.jobs))
            return usageError(_("the number of jobs must be a whole number from 1 to 64, not '") + std::string(optarg) +
                              "'");
        break;
    case 'v':
        options.verbose = true;
        break;
    case kDryRunOption:
        options.dryRun = true;
        break;
    case kLogOption:
        if (*optarg == '\0')
            return usageError(_("--log needs the name of a file"));
        options.logFile = optarg;
        break;
    case kFreeSpaceOption:
        if (options.freeSpace)
            return usageError(_("--free-space is given once, with one folder"));
        options.freeSpace = optarg;
        break;
    case kReportOption:
        if (*optarg == '\0')
            return usageError(_("--report needs the name of a file"));
        options.reportFile = optarg;
        break;
    case kForceReportOption:
        options.forceReport = true;
        break;
    case kAllowSystemFolderOption:
        options.allowSystemFolders = true;
        break;
    case kHelpOption:
        out.write(_(kHelp));
        return kExitClean;
    case kVersionOption:
        out.write(std::string(kVersionLine) + _(kVersionNotice));
        return kExitClean;
    }
    return -1;
}

// GNU conventions: short and long options anywhere among the paths, "--"
// ends them. The arguments are read in place, never reordered, so that an
// error names the word the user wrote. Returns -1 when the program is to go
// on, else the exit status.
int parseArguments(int argc, char** argv, Options& options, StandardOutput& out)
{
    opterr = 0; // the messages are ours, one line each
    optind = 1;
    while (optind < argc) {
        const int word = optind;
        // '+': stop at the first path instead of moving it to the end.
        const int c = getopt_long(argc, argv, "+:n:yj:v", kLongOptions, nullptr);
        if (c == -1) {
            if (optind == word + 1 && std::string_view(argv[word]) == "--") {
                options.paths.insert(options.paths.end(), argv + optind, argv + argc);
                break;
            }
            options.paths.emplace_back(argv[optind++]);
            continue;
        }
        if (c == '?' || c == ':')
            return usageError(optionError(argv[word], c));
        // Written out in full: "--force" or "--allow" alone must not pass for them.
        if ((c == kForceReportOption && std::string_view(argv[word]) != "--force-report") ||
            (c == kAllowSystemFolderOption && std::string_view(argv[word]) != "--allow-system-folder"))
            return usageError(_("unknown option '") + optionName(argv[word], c) + "'");
        if (const int status = applyOption(c, options, out); status >= 0)
            return status;
    }
    if (options.freeSpace && !options.paths.empty())
        return usageError(_("--free-space takes no PATH: wipe the free space and shred in two runs"));
    // The wipe writes neither: refused rather than silently left unwritten.
    if (options.freeSpace && (!options.reportFile.empty() || !options.logFile.empty()))
        return usageError(std::string(_("--free-space writes no ")) + (options.reportFile.empty() ? "--log" : "--report") +
                          _("; nothing was changed"));
    if (options.paths.empty() && !options.freeSpace)
        return usageError(_("no PATH given"));
    return -1;
}

// --- intake --------------------------------------------------------------------

// Protected paths are refused before anything is listed. Returns false when
// one was.
bool noneProtected(const std::vector<std::string>& paths, bool allowSystemFolders)
{
    bool refused = false;
    bool systemFolder = false;
    for (const std::string& path : paths) {
        if (const auto reason = tessivane::ProtectedPathReason(path, allowSystemFolders)) {
            say("'" + path + "' " + *reason);
            refused = true;
            systemFolder = systemFolder || tessivane::SystemFolderReason(path) == reason;
        }
    }
    if (systemFolder)
        say(_("give --allow-system-folder to shred a system folder or your home folder all the same"));
    if (refused)
        say(_("nothing was changed"));
    return !refused;
}

// Takes every path in; one that names nothing, or that the system will not
// let us examine, is reported by name with the reason. Returns a record for
// each path not taken in, for the log and the report.
tessivane::ErrorLog takeIn(const std::vector<std::string>& paths, tessivane::Intake& intake)
{
    struct NotTaken : tessivane::IntakeEvents {
        tessivane::ErrorLog log;
        void Taken(std::size_t, const std::string& path, const tessivane::TakeResult& result) override
        {
            if (result.kind == tessivane::TakeResult::Kind::Taken)
                return;
            say(_("cannot shred '") + path + "': " + result.reason);
            tessivane::FailureRecord record;
            record.path = tessivane::FullPath(path);
            record.reason = result.reason;
            log.push_back(std::move(record));
        }
    } notTaken;
    // Before anything is asked or changed: nothing stops it but the end of
    // the program.
    tessivane::IntakeTask task(intake, paths);
    task.Run({}, notTaken);
    return std::move(notTaken.log);
}

// --- the confirmation ------------------------------------------------------------

// "3 entries: 1 file will be overwritten 8 times and deleted; 1 link and 1
// folder will be removed." Files hold data and are overwritten; folders,
// links and special files are only removed.
std::string whatWillHappen(const KindCounts& counts, int passes)
{
    std::string text = std::to_string(counts.total()) + P_(" entry: ", " entries: ", counts.total());
    KindCounts removed = counts;
    removed.files = 0;
    if (counts.files > 0) {
        text += CountedKinds({counts.files, 0, 0, 0}) + _(" will be overwritten ") + std::to_string(passes) +
                P_(" time and deleted", " times and deleted", passes);
        if (removed.total() > 0)
            text += "; ";
    }
    if (removed.total() > 0)
        text += CountedKinds(removed) + _(" will be removed");
    return text + _(". This cannot be undone.");
}

bool confirmed(const KindCounts& counts, int passes)
{
    const std::optional<std::string> answer =
        askOnTerminal(whatWillHappen(counts, passes) + _("\nType the words ") + std::string(kConfirmation) + _(" to go on: "));
    return answer && *answer == kConfirmation;
}

// --- after the run --------------------------------------------------------------

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + P_(one, many, n);
}

// One failing item as a line: what could not be done to which path, and why.
std::string failureText(const tessivane::FailedItem& item)
{
    const tessivane::FailureRecord& r = item.last;
    std::string text;
    if (r.severity == tessivane::Severity::Warning && r.namesRemain)
        text = _("warning: ") + r.reason;
    else if (r.severity == tessivane::Severity::Warning && r.removalNotDurable)
        text = _("warning: '") + r.path + _("' was removed, but the removal may not have reached the storage: ") + r.reason;
    else if (r.severity == tessivane::Severity::Warning)
        text = _("warning: '") + r.path +
               (r.nameOnly ? _("' was removed, but its data remains on the storage: ")
                           : _("' was overwritten, but its old data may remain on the storage: ")) +
               r.reason;
    else if (r.kind == tessivane::ItemKind::Folder)
        text = _("cannot remove folder '") + r.path + "': " + r.reason;
    else
        text = _("cannot shred '") + r.path + "': " + r.reason;
    if (r.kind == tessivane::ItemKind::Folder && r.filesLeft + r.foldersLeft > 0)
        text += " (" + CountedKinds({r.filesLeft, r.foldersLeft, 0, 0}) + _(" still in it)");
    if (item.attempts > 1)
        text += _(" (tried ") + std::to_string(item.attempts) + _(" times)");
    return text;
}

// Each failing item once, then the warnings of files that were shredded but
// may have left their old data behind; a reason a person can act on gets a
// hint of its own.
void printLog(const tessivane::ErrorLog& log)
{
    const std::vector<tessivane::FailedItem> items = tessivane::FailedItems(log);
    for (const tessivane::Severity severity : {tessivane::Severity::Failure, tessivane::Severity::Warning})
        for (const tessivane::FailedItem& item : items) {
            if (item.last.severity != severity)
                continue;
            say(failureText(item));
            if (const std::string hint = tessivane::ExplainCause(item.last.cause); !hint.empty())
                say(_("hint: ") + hint);
        }
}

// --log: the log's lines for scripts, in a file made before the run (so a
// name that is taken stops it before anything is changed), never over an
// existing one, readable by the user alone.
tessivane::Fd createLogFile(const std::string& path)
{
    tessivane::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        say(_("cannot create the log '") + path + "': " + tessivane::SystemMessage(errno) + _("; nothing was changed"));
    return fd;
}

// Whether `path` (its final link not followed) is the file `fd` is open on.
bool sameFile(const tessivane::Fd& fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd.get(), &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The log made for a run that did not start goes again, so that the next
// run may use its name; only when the name still leads to it.
void removeUnusedLog(const tessivane::Fd& fd, const std::string& path)
{
    if (sameFile(fd, path))
        ::unlink(path.c_str());
}

// Returns false after saying why the log could not be written.
bool writeLogFile(const tessivane::Fd& fd, const std::string& path, const tessivane::ErrorLog& log)
{
    std::string text;
    // Escaped as every shown name is: one record is one line, whatever its name holds.
    for (const tessivane::FailureRecord& record : log)
        text += tessivane::EscapeControlCharacters(tessivane::LogLine(record)) + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            say(_("cannot write the log to '") + path + "': " + tessivane::SystemMessage(errno));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// --report: written after the run, whole or not at all (a name of its own
// renamed into place); its name was checked before the run.
bool writeReport(const Options& options, const std::optional<std::string>& notWritten)
{
    if (notWritten) {
        say(_("cannot write the report to '") + options.reportFile + "': " + *notWritten);
        return false;
    }
    return true;
}

// Where overwriting cannot guarantee that the old data is gone.
void printStorageNotice(const tessivane::cFiles& list)
{
    for (const tessivane::StorageNotice& notice : tessivane::NoticeForList(list))
        say(_("note: ") + tessivane::DescribeNotice(notice));
}

// "Shredded 3 files, 1 link and 1 folder; 1 item failed; 1 warning." Only
// what the run destroyed counts as shredded; each failing item counts once.
// Files and folders are always named, links and special files when there
// were some.
std::string summaryLine(const KindCounts& destroyed, const tessivane::RunSummary& summary)
{
    std::string text = _("Shredded ") + CountedKinds(destroyed, true);
    if (summary.failed > 0)
        text += "; " + counted(summary.failed, "item", "items") + _(" failed");
    if (summary.warnings > 0)
        text += "; " + counted(summary.warnings, "warning", "warnings");
    return text + ".";
}

// --dry-run: the entries the run would destroy, in the order it would take
// them, one a line, escaped as every path is shown; on standard error what
// it would refuse or warn about, found by its own checks; and the status
// the run would end with.
int listRun(const tessivane::cFiles& list, bool allFound, StandardOutput& out)
{
    const tessivane::Foresight foresight = tessivane::ForeseeRun(list);
    std::size_t at = 0;
    for (const tessivane::cFile& entry : list)
        if (foresight.destroyed[at++] && out.write(tessivane::EscapeControlCharacters(entry.File()) + "\n") != 0)
            break;
    for (const tessivane::FailedItem& item : tessivane::FailedItems(foresight.log)) {
        const tessivane::FailureRecord& r = item.last;
        if (r.severity == tessivane::Severity::Failure)
            say(_("the run would not shred '") + r.path + "': " + r.reason);
        else
            say(_("warning: the run would shred '") + r.path + _("', but ") +
                (r.nameOnly ? _("its data would remain on the storage: ") : _("its old data may remain on the storage: ")) +
                r.reason);
        if (const std::string hint = tessivane::ExplainCause(r.cause); !hint.empty())
            say(_("hint: ") + hint);
    }
    return tessivane::ExitStatusFor(tessivane::OutcomeOf(foresight.log), allFound);
}

struct RunOutcome {
    tessivane::RunSummary summary;
    tessivane::ErrorLog log;
    KindCounts destroyed;
    std::optional<std::string> reportNotWritten; // why, with --report
    int lateSignal = 0; // a stop signal that came when the run had done all its work
};

// The run through the task runner: a stop signal becomes a stop request,
// which the run meets within one buffer; a second one later ends the
// program at once.
RunOutcome shredList(tessivane::cFiles& list, std::vector<EntryKind> kinds, const tessivane::ErrorLog& notTaken,
                      const Options& options, tessivane::ReportFile& reportFile, StandardOutput& out)
{
    RunOutcome outcome;
    TerminalProgress shown(stderr, ::isatty(STDERR_FILENO), options.passes);
    TaskRunner runner(StopSignals::Later::EndAtOnce);
    RunReport::Done done;
    if (options.verbose)
        done = [&shown, &out, &runner](const std::string& line) {
            shown.Finish(); // the progress line is drawn again after it
            // Nobody reads any more: a stop, met at the run's next look.
            if (out.write(tessivane::EscapeControlCharacters(line) + "\n") == EPIPE) {
                StopSignals::noteClosedOutput();
                runner.RequestStop();
            }
        };
    {
        // With --report the recorder sees every event before the terminal.
        std::optional<tessivane::ReportRecorder> recorder;
        if (!options.reportFile.empty()) {
            // Its entries wait beside the report, on the storage chosen for it.
            recorder.emplace(list, &shown, reportFile.Folder());
            for (const tessivane::FailureRecord& record : notTaken)
                recorder->NotTaken(record);
        }
        RunReport report(recorder ? static_cast<tessivane::RunEvents&>(*recorder) : shown, list, std::move(kinds),
                         done);
        // Without a thread to wait for the signals, the run's own events
        // take them: right before its checkpoints.
        report.lookForStops([&runner] { runner.Look(); });
        // What a forced end (a later signal) says before the program goes.
        report.followCurrentFile([](const std::string& path) {
            StopSignals::setForcedEndLine(
                path.empty() ? std::string()
                             : std::string(kProgram) + ": " +
                                   tessivane::EscapeControlCharacters(
                                       _("ended at once by a second stop signal; '") + path +
                                       _("' may be left partly overwritten and was not deleted")) +
                                   "\n");
        });
        tessivane::ShredTask task(list);
        tessivane::ShredRun& run = task.Shredder();
        report.follow(run);
        run.setJobs(options.jobs);
        const int passes = options.passes;
        run.setPassCount([passes] { return passes; });
        outcome.summary = runner.Run<tessivane::RunEvents>(task, report);
        // A signal after the run's last look, before its end was seen here.
        outcome.lateSignal = outcome.summary.stopped ? 0 : StopSignals::received();
        outcome.log = run.Log();
        outcome.destroyed = report.destroyed();
        if (recorder) {
            const auto context = tessivane::CurrentContext(kProgram, TESSIVANE_VERSION, options.passes);
            outcome.reportNotWritten = reportFile.Commit([&](int fd) { return recorder->WriteTo(fd, context); });
        }
    }
    shown.Finish();
    return outcome;
}

void printInterruption(const std::vector<std::string>& partlyOverwritten)
{
    const int signal = StopSignals::received();
    const std::string how = signal == SIGPIPE ? std::string(_("stopped because standard output was closed"))
                                              : std::string(_("interrupted by ")) + StopSignals::nameOf(signal);
    if (partlyOverwritten.empty())
        say(how + _(" between files; no file was left partly overwritten"));
    for (const std::string& file : partlyOverwritten)
        say(how + "; '" + file + _("' was left partly overwritten and was not deleted"));
}

// The whole program but for the check of standard output at its end.
int run(int argc, char** argv, StandardOutput& out)
{
    Options options;
    if (const int status = parseArguments(argc, argv, options, out); status >= 0)
        return status;
    RemoveLeftoverFillsAtStart(options.dryRun);
    if (options.freeSpace)
        return WipeFreeSpace(*options.freeSpace, options.yes, options.dryRun);
    if (!noneProtected(options.paths, options.allowSystemFolders))
        return kExitUsage;

    tessivane::RaiseOpenFileLimit();
    tessivane::cFiles list;
    tessivane::Intake intake(list);
    intake.setAllowSystemFolders(options.allowSystemFolders);
    intake.setChangeNothing(options.dryRun);
    const tessivane::ErrorLog notTaken = takeIn(options.paths, intake);
    const bool allFound = notTaken.empty();
    if (list.Count() == 0) {
        say(_("nothing to shred"));
        return allFound ? kExitClean : kExitFailed;
    }

    printStorageNotice(list);
    // Refused as the run would refuse them, a dry run too.
    if (!options.reportFile.empty()) {
        if (const auto why = tessivane::ReportPathRefusal(options.reportFile, list, options.forceReport)) {
            say(_("cannot write the report to '") + options.reportFile + "': " + *why + _("; nothing was changed"));
            return kExitUsage;
        }
    }
    if (!options.logFile.empty()) {
        if (const auto why = tessivane::ReportPathRefusal(options.logFile, list, false)) {
            say(_("cannot create the log '") + options.logFile + "': " + *why + _("; nothing was changed"));
            return kExitUsage;
        }
    }
    if (!options.logFile.empty() && !options.reportFile.empty() &&
        tessivane::FullPath(options.logFile) == tessivane::FullPath(options.reportFile)) {
        say(_("the log and the report must be two files; nothing was changed"));
        return kExitUsage;
    }
    if (options.dryRun)
        return listRun(list, allFound, out);
    std::vector<EntryKind> kinds = KindsOf(list);
    if (!options.yes) {
        if (!::isatty(STDIN_FILENO)) {
            say(_("no terminal to confirm on; nothing was changed (give --yes to confirm)"));
            return kExitRefused;
        }
        if (!confirmed(CountChecked(list, kinds), options.passes)) {
            say(_("not confirmed; nothing was changed"));
            return kExitRefused;
        }
    }

    tessivane::Fd logFile;
    if (!options.logFile.empty() && !(logFile = createLogFile(options.logFile)))
        return kExitUsage;
    // The report's own file is made before the run too: a folder where it
    // cannot be written stops the run before anything changes.
    tessivane::ReportFile reportFile;
    if (!options.reportFile.empty()) {
        std::optional<std::string> why = reportFile.Open(options.reportFile, options.forceReport);
        // The log's name written another way (a link in the path).
        if (!why && logFile && sameFile(logFile, options.reportFile))
            why = _("it is the log's file");
        if (why) {
            say(_("cannot write the report to '") + options.reportFile + "': " + *why + _("; nothing was changed"));
            if (logFile)
                removeUnusedLog(logFile, options.logFile);
            return kExitUsage;
        }
    }
    const RunOutcome outcome = shredList(list, std::move(kinds), notTaken, options, reportFile, out);
    printLog(outcome.log);
    // The paths not taken in first: they were met first.
    tessivane::ErrorLog logged = notTaken;
    logged.insert(logged.end(), outcome.log.begin(), outcome.log.end());
    const bool logWritten = !logFile || writeLogFile(logFile, options.logFile, logged);
    const bool reportWritten = options.reportFile.empty() || writeReport(options, outcome.reportNotWritten);
    if (outcome.summary.stopped)
        printInterruption(outcome.summary.partlyOverwritten);
    if (outcome.lateSignal == SIGPIPE)
        say(_("standard output was closed when the run had already finished"));
    else if (outcome.lateSignal != 0)
        say(std::string(StopSignals::nameOf(outcome.lateSignal)) +
            _(" came when the run had already finished: it did all its work"));
    if (::isatty(STDOUT_FILENO))
        out.write(summaryLine(outcome.destroyed, outcome.summary) + "\n");
    return tessivane::ExitStatusFor(outcome.summary,
                                    {.allDone = allFound && logWritten && reportWritten,
                                     .stopped = StopSignals::exitStatusFor(StopSignals::received())});
}

// Where the message catalogues lie: beside the program's own folder as the
// installed tree (and the build tree) lays them out.
std::string localeFolder()
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return TESSIVANE_LOCALE_DIR;
    const std::string program(self, static_cast<std::size_t>(n));
    return program.substr(0, program.rfind('/')) + "/" TESSIVANE_LOCALE_FROM_BIN;
}

} // namespace

int main(int argc, char** argv)
{
    // The messages in the user's language; numbers as scripts and the
    // report's readers expect them, with a decimal point.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    tessivane::UseMessageCatalogues(localeFolder());
    // A reader that goes away is met as EPIPE where the program writes.
    ::signal(SIGPIPE, SIG_IGN);
    StandardOutput out;
    const int status = run(argc, argv, out);
    // A closed pipe that stopped the run was told with the stop.
    return out.close(status, out.closedByReader() && StopSignals::received() == SIGPIPE);
}
