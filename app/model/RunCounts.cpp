#include "app/model/RunCounts.h"

#include "shred/list/cfiles.h"

namespace tessivane::model {

std::size_t FilesToShred(const cFiles& list)
{
    std::size_t n = 0;
    for (const cFile& entry : list)
        n += entry.Delete() && !entry.IsFolder() ? 1 : 0;
    return n;
}

StopAccount AccountForStop(const cFiles& list, const std::vector<bool>& turnEnded, const RunSummary& summary)
{
    StopAccount account;
    account.destroyed = summary.shredded;
    account.partlyOverwritten = summary.partlyOverwritten;
    account.failed = summary.failed;
    std::size_t position = 0;
    std::size_t filesNotEnded = 0;
    for (const cFile& entry : list) {
        ++position;
        if (!entry.Delete() || (position < turnEnded.size() && turnEnded[position]))
            continue;
        if (entry.IsFolder())
            ++account.untouched.folders;
        else
            ++filesNotEnded;
    }
    // A file cut short by the stop has no ended turn either; whatever was
    // begun is not "untouched", even where it is not one of the entries (a
    // file found inside a folder's walk), so the count errs towards fewer.
    const std::size_t begun = summary.partlyOverwritten.size();
    account.untouched.files = filesNotEnded > begun ? filesNotEnded - begun : 0;
    return account;
}

} // namespace tessivane::model
