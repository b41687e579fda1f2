/*
 * Runs the command-line free-space wipe and the start-up cleanup of fills that an earlier wipe
 * left behind. WipeFreeSpace builds a FreeSpaceWipe and reports its plan. It stops on a refusal or
 * a dry run, and otherwise asks for confirmation unless `yes` is set. It then runs the wipe
 * through a TaskRunner, with a Shown events object that redraws the progress line and lets the
 * runner look for stop signals. Afterwards it reports errors, a stop or a failure, and leaves the
 * full summary to reportComplete. RemoveLeftoverFillsAtStart restores lowered reserves before it
 * removes, or only lists, the recorded fills.
 */
#include "freespacecommand.h"

#include "shred/system/i18n.h"

#include "freespaceline.h"
#include "messages.h"
#include "prompt.h"
#include "stopsignals.h"
#include "taskrunner.h"

#include "shred/system/errors.h"
#include "shred/freespace/freespace.h"
#include "shred/freespace/freespacestate.h"
#include "shred/freespace/reserve.h"
#include "shred/system/escaping.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// The typed answer must equal this word exactly; anything else, or no answer at all, counts as a
// refusal.
constexpr char kYes[] = "yes";
void sayLeftovers(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        say(_("removed the free-space fill '") + path + _("' that an earlier wipe left behind"));
}

bool confirmedOnTerminal(const tessivane::FreeSpacePlan& plan)
{
    // The target description is escaped so that a control character in a device or folder name
    // cannot steer the terminal.
    const std::optional<std::string> answer = askOnTerminal(
        _("While the fill lasts, programs that write to this file system may find it full.\n"
          "Type yes to fill the free space of ") +
        tessivane::EscapeControlCharacters(tessivane::DescribeTarget(plan)) + _(" and remove the fill again: "));
    return answer && *answer == kYes;
}

// The lines after a wipe that went its whole way; returns the exit status.
int reportComplete(const tessivane::FreeSpacePlan& plan, const tessivane::FreeSpaceOutcome& out)
{
    // The speed below divides by at least 0.001 s, so an instant fill never divides by zero; for
    // example, 2 GiB in 4.0 s shows as 512 MiB/s.
    std::string done = _("filled ") + tessivane::ReadableBytes(out.written) + _(" of free space with random data");
    if (out.smallFiles > 0)
        done += _(" (the last of it in ") + std::to_string(out.smallFiles) + _(" small files") +
                (out.inlineBytes > 0 ? _(", kept inline in the file system's metadata where they fit") : "") + ")";
    // snprintf cuts a translated text longer than the buffer instead of writing past it.
    char timing[96];
    std::snprintf(timing, sizeof timing, _(" in %.1f s (%s/s), and removed it again in %.1f s"), out.fillSeconds,
                  tessivane::ReadableBytes(static_cast<std::uint64_t>(out.written / std::max(out.fillSeconds, 0.001)))
                      .c_str(),
                  out.removalSeconds);
    say(done + _(", flushed it to the storage") + timing);
    // Plan notes alone make the result warned, since they are repeated as warnings at the end.
    bool warned = !plan.notes.empty();
    if (out.unreachedBytes > 0) {
        say(_("warning: ") + tessivane::ReadableBytes(out.unreachedBytes) +
            _(" of free space could not be reached: the file system keeps it in reserve, and old data there may "
              "remain") +
            (out.reserveKept.empty() ? std::string() : " (" + out.reserveKept + ")"));
        warned = true;
    } else {
        say(_("every free block the file system counted was reached"));
    }
    if (out.journalPushed > 0) {
        char took[64];
        std::snprintf(took, sizeof took, _(" in %.1f s"), out.journalSeconds);
        say(_("pushed ") + tessivane::ReadableBytes(out.journalPushed) +
            _(" of new data through the file system's journal") + took +
            _(", so that its old copies of names, sizes and journalled contents are overwritten"));
    }
    if (!out.journalKept.empty()) {
        say(_("warning: the file system's journal may still hold old copies of names and sizes of removed items "
              "(and their contents, where data is journalled): ") +
            out.journalKept);
        warned = true;
    }
    for (const std::string& note : plan.notes)
        say(_("warning: ") + note);
    // kExitWarned tells a script that the wipe finished but old data may remain somewhere.
    return warned ? kExitWarned : kExitClean;
}

} // namespace

void RemoveLeftoverFillsAtStart(bool changeNothing)
{
    const std::string stateFile = tessivane::FreeSpaceWipe::DefaultStateFile();
    // Reserves are restored first, and a dry run passes changeNothing through so that the records
    // are only reported.
    for (const std::string& line :
         tessivane::RestoreLoweredReserves(tessivane::FreeSpaceWipe::ReserveRecordFile(stateFile), changeNothing))
        say(line);
    if (changeNothing) {
        // A dry run only reads the fill records; nothing is removed.
        for (const tessivane::fillrecords::Entry& fill : tessivane::fillrecords::Read(stateFile))
            say(_("the free-space fill '") + fill.path +
                _("' that an earlier wipe left behind is removed at the next start that is not a dry run"));
        return;
    }
    for (const tessivane::LeftoverFill& left : tessivane::RemoveLeftoverFills(stateFile)) {
        // Each leftover ends one of three ways: removed, pending because its disk is not mounted,
        // or failed with a reason and retried at the next start.
        if (left.removed)
            sayLeftovers({left.path});
        else if (left.pending)
            say(_("the free-space fill '") + left.path +
                _("' that an earlier wipe left behind is still pending: its disk "
                  "is not mounted here now; it is removed at the first start after that disk is mounted again"));
        else
            say(_("cannot remove the free-space fill '") + left.path + _("' that an earlier wipe left behind: ") +
                left.reason + _("; it is tried again at the next start"));
    }
}

int WipeFreeSpace(const std::string& folder, bool yes, bool dryRun)
{
    tessivane::FreeSpaceWipe wipe(folder);
    const tessivane::FreeSpacePlan& plan = wipe.Plan();
    // An unreachable target ends with kExitFailed and without the "nothing was changed" line; any
    // other refusal is a usage error.
    if (plan.refused) {
        say(_("cannot wipe the free space: ") + plan.reason);
        if (!plan.unreachable)
            say(_("nothing was changed"));
        return plan.unreachable ? kExitFailed : kExitUsage;
    }
    for (const std::string& note : plan.notes)
        say(_("note: ") + note);
    say(_("the free space of '") + folder + "' (" + tessivane::DescribeTarget(plan) +
        "): " + tessivane::ReadableBytes(plan.freeBytes) + _(" to fill with random data"));
    if (plan.insideMount)
        say(_("note: '") + folder + _("' is not a mount point: the file system filled is the one mounted at '") +
            plan.mountPoint + "'" + (plan.device.empty() ? "" : " (" + plan.device + ")") +
            _(", whose free space is the one filled"));
    // A dry run ends once the plan has been shown.
    if (dryRun)
        return kExitClean;
    if (!yes) {
        // Without a terminal on standard input and without --yes, the command refuses instead of
        // waiting for an answer nobody can give.
        if (!::isatty(STDIN_FILENO)) {
            say(_("no terminal to confirm on; nothing was changed (give --yes to confirm)"));
            return kExitRefused;
        }
        if (!confirmedOnTerminal(plan)) {
            say(_("not confirmed; nothing was changed"));
            return kExitRefused;
        }
    }

    // The progress line goes to standard error and is drawn only when that is a terminal.
    FreeSpaceLine line(stderr, ::isatty(STDERR_FILENO));
    tessivane::FreeSpaceOutcome out;
    // Ctrl-C, SIGTERM and SIGHUP are held for the whole wipe: the first ends
    // the fill, which is then removed; any further one is dropped, and the
    // program ends as the first asked once the removal is done.
    TaskRunner runner(StopSignals::Later::Drop);
    // Each progress event redraws the line and then lets the runner look for stop signals, so a
    // stop is met at the next report.
    struct Shown : tessivane::FreeSpaceEvents {
        FreeSpaceLine& line;
        TaskRunner& runner;
        Shown(FreeSpaceLine& l, TaskRunner& r) : line(l), runner(r) {}
        void Progress(const tessivane::FreeSpaceProgress& progress) override
        {
            line.Show(progress);
            runner.Look();
        }
    } shown(line, runner);
    try {
        out = runner.Run<tessivane::FreeSpaceEvents>(wipe, shown);
    } catch (const tessivane::Error& e) {
        // The line is cleared before the message so that the text does not land on the progress
        // line.
        line.Finish();
        say(_("cannot wipe the free space of '") + folder + "': " + e.description());
        return kExitFailed;
    }
    line.Finish();
    // A signal that came after the last checkpoint still ends the program
    // as the signal asks.
    const int signal = StopSignals::received();
    // A signal that arrived after the last look still counts as a stop.
    out.stopped = out.stopped || signal != 0;
    sayLeftovers(out.leftoversRemoved);
    int status = kExitClean;
    // A removal error sets a failing status but reporting goes on, so the stop or failure lines
    // below can still say that the fill remains.
    if (!out.removalError.empty()) {
        say(_("the fill could not be removed: ") + out.removalError +
            _("; it is removed at the next start of tessivane-shred or tessivane"));
        status = kExitFailed;
    }
    if (!out.reserveError.empty()) {
        say(_("warning: ") + out.reserveError);
        status = kExitFailed;
    }
    // A stop ends with the signal's status, which overrides a failing status set above.
    if (out.stopped) {
        say(std::string(_("interrupted by ")) + StopSignals::nameOf(signal) + _(" after ") +
            tessivane::ReadableBytes(out.written) + "; " +
            (out.removalError.empty() ? _("the fill was removed and the free space is back") : _("the fill remains")));
        return StopSignals::exitStatusFor(signal);
    }
    if (!out.error.empty()) {
        say(_("the free-space wipe failed: ") + out.error + "; " +
            (out.removalError.empty() ? _("the fill was removed") : _("the fill remains")));
        return kExitFailed;
    }
    // A fill that remains was not "removed again": the line above said so.
    if (!out.removalError.empty())
        return status;
    const int complete = reportComplete(plan, out);
    // A reserve error keeps kExitFailed even after a full report; for example, a complete wipe
    // whose reserve could not be restored prints its summary but still ends with kExitFailed.
    return status == kExitClean ? complete : status;
}
