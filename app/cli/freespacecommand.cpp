#include "freespacecommand.h"

#include "freespaceline.h"
#include "messages.h"
#include "prompt.h"
#include "stopsignals.h"

#include "shred/errors.h"
#include "shred/freespace.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kYes[] = "yes";

void sayLeftovers(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        say("removed the free-space fill '" + path + "' that an earlier wipe left behind");
}

bool confirmedOnTerminal()
{
    const std::optional<std::string> answer = askOnTerminal(
        "While the fill lasts, programs that write to this file system may find it full.\n"
        "Type yes to fill the free space and remove the fill again: ");
    return answer && *answer == kYes;
}

// The lines after a wipe that went its whole way; returns the exit status.
int reportComplete(const tessivane::FreeSpacePlan& plan, const tessivane::FreeSpaceOutcome& out)
{
    std::string done = "filled " + tessivane::ReadableBytes(out.written) + " of free space with random data";
    if (out.smallFiles > 0)
        done += " (the last of it in " + std::to_string(out.smallFiles) + " small files" +
                (out.inlineBytes > 0 ? ", kept inline in the file system's metadata where they fit" : "") + ")";
    char timing[96];
    std::snprintf(timing, sizeof timing, " in %.1f s (%s/s), and removed it again in %.1f s", out.fillSeconds,
                  tessivane::ReadableBytes(static_cast<std::uint64_t>(out.written / std::max(out.fillSeconds, 0.001)))
                      .c_str(),
                  out.removalSeconds);
    say(done + ", flushed it to the storage" + timing);
    bool warned = !plan.notes.empty();
    if (out.unreachedBytes > 0) {
        say("warning: " + tessivane::ReadableBytes(out.unreachedBytes) +
            " of free space could not be reached: the file system keeps it in reserve, and old data there may "
            "remain");
        warned = true;
    } else {
        say("every free block the file system counted was reached");
    }
    for (const std::string& note : plan.notes)
        say("warning: " + note);
    return warned ? kExitWarned : kExitClean;
}

} // namespace

void RemoveLeftoverFillsAtStart()
{
    for (const tessivane::LeftoverFill& left : tessivane::RemoveLeftoverFills(tessivane::FreeSpaceWipe::DefaultStateFile())) {
        if (left.removed)
            sayLeftovers({left.path});
        else
            say("cannot remove the free-space fill '" + left.path + "' that an earlier wipe left behind: " + left.reason);
    }
}

int WipeFreeSpace(const std::string& folder, bool yes, bool dryRun)
{
    tessivane::FreeSpaceWipe wipe(folder);
    const tessivane::FreeSpacePlan& plan = wipe.Plan();
    if (plan.refused) {
        say("cannot wipe the free space: " + plan.reason);
        if (!plan.unreachable)
            say("nothing was changed");
        return plan.unreachable ? kExitFailed : kExitUsage;
    }
    for (const std::string& note : plan.notes)
        say("note: " + note);
    say("the free space of '" + folder + "' (" + plan.fileSystem + "): " + tessivane::ReadableBytes(plan.freeBytes) +
        " to fill with random data");
    if (dryRun)
        return kExitClean;
    if (!yes) {
        if (!::isatty(STDIN_FILENO)) {
            say("no terminal to confirm on; nothing was changed (give --yes to confirm)");
            return kExitRefused;
        }
        if (!confirmedOnTerminal()) {
            say("not confirmed; nothing was changed");
            return kExitRefused;
        }
    }

    FreeSpaceLine line(stderr, ::isatty(STDERR_FILENO));
    tessivane::FreeSpaceOutcome out;
    {
        const StopSignals signals;
        try {
            out = wipe.Run([&line](const tessivane::FreeSpaceProgress& progress) {
                line.Show(progress);
                if (StopSignals::stopRequested())
                    throw tessivane::StopRequested{};
            });
        } catch (const tessivane::Error& e) {
            line.Finish();
            say("cannot wipe the free space of '" + folder + "': " + e.description());
            return kExitFailed;
        }
        line.Finish();
        // A signal that came while the fill was being removed (they wait
        // then) still ends the program as the signal asks.
        out.stopped = out.stopped || StopSignals::stopRequested();
    }
    sayLeftovers(out.leftoversRemoved);
    int status = kExitClean;
    if (!out.removalError.empty()) {
        say("the fill could not be removed: " + out.removalError +
            "; it is removed at the next start of tessivane-shred or tessivane");
        status = kExitFailed;
    }
    if (out.stopped) {
        const int signal = StopSignals::received();
        say(std::string("interrupted by ") + StopSignals::nameOf(signal) + " after " +
            tessivane::ReadableBytes(out.written) + "; " +
            (out.removalError.empty() ? "the fill was removed and the free space is back" : "the fill remains"));
        return StopSignals::exitStatusFor(signal);
    }
    if (!out.error.empty()) {
        say("the free-space wipe failed: " + out.error + "; " +
            (out.removalError.empty() ? "the fill was removed" : "the fill remains"));
        return kExitFailed;
    }
    const int complete = reportComplete(plan, out);
    return status == kExitClean ? complete : status;
}
