// tessivane-shred: the command-line front end. Takes paths in as the program
// does, asks for the words "Confirm Delete", runs, and prints the error log.

#include "shred/descriptors.h"
#include "shred/intake.h"
#include "shred/protectedpaths.h"
#include "shred/shredrun.h"
#include "terminalsurface.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitClean = 0;
constexpr int kExitLogged = 1;
constexpr int kExitUsage = 2;
constexpr int kExitRefused = 3;
constexpr int kMinPasses = 8;
constexpr int kMaxPasses = 50;
constexpr int kDefaultPasses = 8;
constexpr std::string_view kConfirmation = "Confirm Delete";

constexpr char kUsage[] =
    "usage: tessivane-shred [--passes N] [--yes] [--] PATH...\n"
    "Overwrites every file at or under the PATHs N times (8 to 50, default 8),\n"
    "then deletes it, and removes the emptied folders. Links are removed, never\n"
    "followed. Asks for the words \"Confirm Delete\" unless --yes is given.\n";

struct Options {
    int passes = kDefaultPasses;
    bool yes = false;
    std::vector<std::string> paths;
};

int usageError(const std::string& why)
{
    std::cerr << "tessivane-shred: " << why << "\n" << kUsage;
    return kExitUsage;
}

bool parsePasses(std::string_view text, int& passes)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < kMinPasses || value > kMaxPasses)
        return false;
    passes = value;
    return true;
}

// Returns -1 when the arguments are good, else the exit status.
int parseArguments(int argc, char** argv, Options& options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.paths.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--yes") {
            options.yes = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kExitClean;
        } else if (arg == "--passes" || arg.rfind("--passes=", 0) == 0) {
            std::string_view value;
            if (arg == "--passes") {
                if (i + 1 >= argc)
                    return usageError("--passes needs a number");
                value = argv[++i];
            } else {
                value = arg.substr(std::string_view("--passes=").size());
            }
            if (!parsePasses(value, options.passes))
                return usageError("the pass count must be a whole number from 8 to 50, not '" + std::string(value) + "'");
        } else {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (options.paths.empty())
        return usageError("no paths given");
    return -1;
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

void printLog(const tessivane::ErrorLog& log)
{
    for (const std::string& line : log) {
        // The description follows the last bar; a path may hold bars itself.
        const std::size_t bar = line.rfind('|');
        const std::string text = bar == std::string::npos ? line : line.substr(0, bar) + " " + line.substr(bar + 1);
        // Escaped, so that a name can neither break the line nor steer a terminal.
        std::cerr << tessivane::EscapeControlCharacters(text) << "\n";
    }
}

}  // namespace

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
    bool pathProblem = false;
    for (const std::string& path : options.paths) {
        const tessivane::TakeResult result = intake.TakePath(path);
        if (result.kind == tessivane::TakeResult::Kind::Taken)
            continue;
        pathProblem = true;
        std::cerr << "tessivane-shred: cannot shred '" << tessivane::EscapeControlCharacters(path)
                  << "': " << result.reason << "\n";
    }
    if (list.Count() == 0) {
        std::cerr << "tessivane-shred: nothing to shred\n";
        return pathProblem ? kExitLogged : kExitClean;
    }

    if (!options.yes) {
        if (!::isatty(STDIN_FILENO)) {
            std::cerr << "tessivane-shred: no terminal to confirm on; nothing was changed (give --yes to confirm)\n";
            return kExitRefused;
        }
        if (!confirmed(list, options.passes)) {
            std::cerr << "Not confirmed; nothing was changed.\n";
            return kExitRefused;
        }
    }

    tessivane::ErrorLog log;
    TerminalSurface surface(stderr, errTerminal, options.passes);
    tessivane::ShredRun run(fs, list, log, surface);
    run.ClearErrorList();
    run.ShredAll();
    surface.Finish();

    printLog(log);
    return log.empty() && !pathProblem ? kExitClean : kExitLogged;
}
