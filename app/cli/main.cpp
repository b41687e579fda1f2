// tessivane-shred: the command-line front end. Takes paths in as the program
// does, asks for the words "Confirm Delete", runs, and prints the error log.

#include "interruptiblesurface.h"
#include "shred/descriptors.h"
#include "shred/errors.h"
#include "shred/failures.h"
#include "shred/intake.h"
#include "shred/protectedpaths.h"
#include "shred/shredrun.h"
#include "shred/storage.h"
#include "stopsignals.h"
#include "terminalsurface.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitClean = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitRefused = 3;
constexpr int kExitWarned = 4;
constexpr int kMinPasses = 8;
constexpr int kMaxPasses = 50;
constexpr int kMinJobs = 1;
constexpr int kMaxJobs = 64;
constexpr int kDefaultPasses = 8;
constexpr std::string_view kConfirmation = "Confirm Delete";
constexpr char kProgram[] = "tessivane-shred";

// --- options -----------------------------------------------------------------

constexpr char kHelp[] =
    "Usage: tessivane-shred [OPTION]... [--] PATH...\n"
    "Overwrite every file at or under the PATHs several times, flushing each pass\n"
    "to the storage, then delete it; remove the emptied folders. Links are\n"
    "removed, never followed. Asks for the words \"Confirm Delete\" first.\n"
    "\n"
    "  -n, --passes=N   overwrite every file N times (8 to 50; default 8)\n"
    "  -y, --yes        do not ask for the confirmation (needed without a terminal)\n"
    "  -j, --jobs=N     wipe up to N small files at once (1 to 64; default 64);\n"
    "                   1 wipes one file at a time\n"
    "      --help       display this help and exit\n"
    "      --version    output version information and exit\n"
    "\n"
    "Use -- before a PATH that begins with a dash. On a terminal a progress line\n"
    "shows the run and a summary line ends it. Ctrl-C, SIGTERM and SIGHUP stop the\n"
    "run and name the files it left partly overwritten; a second one ends the\n"
    "program at once.\n"
    "\n"
    "Exit status:\n"
    "  0    every item was shredded\n"
    "  1    some items could not be shredded, or a PATH was not found\n"
    "  2    usage error, or a protected PATH (such as / or a mount point) was\n"
    "       refused; nothing was changed\n"
    "  3    the confirmation was refused; nothing was changed\n"
    "  4    everything was shredded, but some old data may remain on the storage\n"
    "       (copy-on-write, shared or unmappable storage; see the warnings)\n"
    "  129  stopped by SIGHUP (the terminal was closed)\n"
    "  130  stopped by Ctrl-C (SIGINT)\n"
    "  143  stopped by SIGTERM\n"
    "\n"
    "Example:\n"
    "  tessivane-shred -n 12 old-letters/ draft.txt\n";

struct Options {
    int passes = kDefaultPasses;
    int jobs = tessivane::ShredRun::kDefaultJobs;
    bool yes = false;
    std::vector<std::string> paths;
};

// Returns kExitUsage after printing the reason and where help is found. The
// reason quotes what was given, which may be a file's name (find -exec).
int usageError(const std::string& why)
{
    std::cerr << kProgram << ": " << tessivane::EscapeControlCharacters(why) << "\nTry '" << kProgram << " --help'.\n";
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

// The option as the user wrote it: "--name" without its value, or "-c".
std::string optionName(const std::string& given, int shortOption)
{
    if (given.starts_with("--"))
        return given.substr(0, given.find('='));
    return "-" + std::string(1, static_cast<char>(shortOption));
}

// GNU conventions: short and long options anywhere among the paths, "--"
// ends them. Returns -1 when the program is to go on, else the exit status.
int parseArguments(int argc, char** argv, Options& options)
{
    enum { kHelpOption = 256, kVersionOption };
    static const option longOptions[] = {
        {"passes", required_argument, nullptr, 'n'},       {"yes", no_argument, nullptr, 'y'},
        {"jobs", required_argument, nullptr, 'j'},         {"help", no_argument, nullptr, kHelpOption},
        {"version", no_argument, nullptr, kVersionOption}, {nullptr, 0, nullptr, 0},
    };
    opterr = 0; // the messages are ours, one line each
    for (;;) {
        const int previous = optind;
        const int c = getopt_long(argc, argv, ":n:yj:", longOptions, nullptr);
        if (c == -1)
            break;
        const std::string given = previous < argc ? argv[previous] : "";
        switch (c) {
        case 'n':
            if (!parsePasses(optarg, options.passes))
                return usageError("the pass count must be a whole number from 8 to 50, not '" + std::string(optarg) +
                                  "'");
            break;
        case 'y':
            options.yes = true;
            break;
        case 'j':
            if (!parseNumber(optarg, kMinJobs, kMaxJobs, options.jobs))
                return usageError("the number of jobs must be a whole number from 1 to 64, not '" +
                                  std::string(optarg) + "'");
            break;
        case kHelpOption:
            std::cout << kHelp;
            return kExitClean;
        case kVersionOption:
            std::cout << kProgram << " (Tessivane) " << TESSIVANE_VERSION << "\n";
            return kExitClean;
        case ':':
            return usageError("option '" + optionName(given, optopt) + "' needs a value");
        default:
            // A known long option given a value it does not take keeps its optopt.
            if (given.starts_with("--") && optopt != 0)
                return usageError("option '" + optionName(given, optopt) + "' takes no value");
            return usageError("unknown option '" + optionName(given, optopt) + "'");
        }
    }
    for (int i = optind; i < argc; ++i)
        options.paths.emplace_back(argv[i]);
    if (options.paths.empty())
        return usageError("no PATH given");
    return -1;
}

// --- intake --------------------------------------------------------------------

// Takes every path in; one that names nothing, or that the system will not
// let us examine, is reported by name with the reason. Returns false when
// some path was not taken in.
bool takeIn(const std::vector<std::string>& paths, tessivane::Intake& intake)
{
    bool allFound = true;
    for (const std::string& path : paths) {
        const tessivane::TakeResult result = intake.TakePath(path);
        if (result.kind == tessivane::TakeResult::Kind::Taken)
            continue;
        allFound = false;
        std::cerr << kProgram << ": cannot shred '" << tessivane::EscapeControlCharacters(path)
                  << "': " << result.reason << "\n";
    }
    return allFound;
}

bool confirmed(const tessivane::cFiles& list, int passes)
{
    std::size_t folders = 0;
    for (const tessivane::cFile& f : list)
        folders += f.IsFolder() ? 1 : 0;
    std::cerr << list.Count() << " entries (" << list.Count() - folders << " files, " << folders
              << " folders) will be overwritten " << passes << " times and deleted. They cannot be recovered.\n"
              << "Type the words " << kConfirmation << " to go on: " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer))
        return false;
    return answer == kConfirmation;
}

// --- after the run --------------------------------------------------------------

void printLines(const std::vector<const std::string*>& lines)
{
    for (const std::string* line : lines) {
        const auto [message, description] = tessivane::SplitLogLine(*line);
        const std::string text = description.empty() ? message : message + " " + description;
        // Escaped, so that a name can neither break the line nor steer a terminal.
        std::cerr << tessivane::EscapeControlCharacters(text) << "\n";
    }
}

// Errors first, then the warnings of files that were shredded but may have
// left their old data behind. Returns the exit status the log stands for.
int printLog(const tessivane::ErrorLog& log)
{
    std::vector<const std::string*> errors, warnings;
    for (const std::string& line : log)
        (tessivane::IsWarningLine(line) ? warnings : errors).push_back(&line);
    printLines(errors);
    printLines(warnings);
    if (!errors.empty())
        return kExitFailed;
    return warnings.empty() ? kExitClean : kExitWarned;
}

// Where overwriting cannot guarantee that the old data is gone.
void printStorageNotice(const tessivane::cFiles& list)
{
    for (const tessivane::StorageNotice& notice : tessivane::NoticeForList(list))
        std::cerr << kProgram << ": note: " << tessivane::EscapeControlCharacters(tessivane::DescribeNotice(notice))
                  << "\n";
}

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "Shredded 3 files and 1 folder; 1 item failed; 1 warning." Only what the
// run destroyed counts as shredded; each failing item counts once.
std::string summary(const tessivane::ShredTally& tally, const tessivane::ErrorLog& log)
{
    const std::size_t files = tally.files;
    const std::size_t folders = tally.folders;
    tessivane::ErrorLog errors, warnings;
    for (const std::string& line : log)
        (tessivane::IsWarningLine(line) ? warnings : errors).push_back(line);
    std::string text = "Shredded " + counted(files, "file", "files") + " and " + counted(folders, "folder", "folders");
    if (const std::size_t failed = tessivane::FailedItems(errors).size(); failed > 0)
        text += "; " + counted(failed, "item", "items") + " failed";
    if (const std::size_t warned = tessivane::FailedItems(warnings).size(); warned > 0)
        text += "; " + counted(warned, "warning", "warnings");
    return text + ".";
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int status = parseArguments(argc, argv, options); status >= 0)
        return status;

    // Protected paths are refused before anything is listed.
    bool refused = false;
    for (const std::string& path : options.paths) {
        if (const auto reason = tessivane::ProtectedPathReason(path)) {
            std::cerr << "tessivane-shred: '" << tessivane::EscapeControlCharacters(path) << "' " << *reason << "\n";
            refused = true;
        }
    }
    if (refused) {
        std::cerr << "tessivane-shred: nothing was changed\n";
        return kExitUsage;
    }

    tessivane::RaiseOpenFileLimit();
    const bool errTerminal = ::isatty(STDERR_FILENO);
    tessivane::FileSystemObject fs;
    tessivane::cFiles list;
    tessivane::Intake intake(fs, list);
    const bool allFound = takeIn(options.paths, intake);
    if (list.Count() == 0) {
        std::cerr << kProgram << ": nothing to shred\n";
        return allFound ? kExitClean : kExitFailed;
    }

    printStorageNotice(list);
    if (!options.yes) {
        if (!::isatty(STDIN_FILENO)) {
            std::cerr << kProgram << ": no terminal to confirm on; nothing was changed (give --yes to confirm)\n";
            return kExitRefused;
        }
        if (!confirmed(list, options.passes)) {
            std::cerr << "Not confirmed; nothing was changed.\n";
            return kExitRefused;
        }
    }

    tessivane::ErrorLog log;
    TerminalSurface shown(stderr, errTerminal, options.passes);
    bool interrupted = false;
    std::vector<std::string> partlyOverwritten;
    tessivane::ShredTally tally;
    {
        const StopSignals signals;
        InterruptibleSurface surface(shown);
        tessivane::ShredRun run(fs, list, log, surface);
        run.setJobs(options.jobs);
        run.ClearErrorList();
        try {
            run.ShredAll();
        } catch (const tessivane::StopRequested&) {
            interrupted = true;
            partlyOverwritten = run.PartlyOverwritten();
        }
        tally = run.Shredded();
    }
    shown.Finish();

    const int status = printLog(log);
    // The run is abandoned only when a stop signal came.
    const int stoppedBy = StopSignals::received();
    if (interrupted) {
        const std::string how = std::string(": interrupted by ") + StopSignals::nameOf(stoppedBy);
        if (partlyOverwritten.empty())
            std::cerr << kProgram << how << " between files; no file was left partly overwritten\n";
        for (const std::string& file : partlyOverwritten)
            std::cerr << kProgram << how << "; '" << tessivane::EscapeControlCharacters(file)
                      << "' was left partly overwritten and was not deleted\n";
    }
    if (::isatty(STDOUT_FILENO))
        std::cout << summary(tally, log) << "\n";
    if (interrupted)
        return StopSignals::exitStatusFor(stoppedBy);
    return allFound ? status : kExitFailed;
}
