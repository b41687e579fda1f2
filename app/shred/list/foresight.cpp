#include "shred/list/foresight.h"

#include "shred/wipe/edcrypt.h"
#include "shred/system/errors.h"
#include "shred/system/paths.h"
#include "shred/run/runfolders.h"
#include "shred/run/shredrun.h"

#include <algorithm>
#include <string>

namespace tessivane {

namespace {

// Whether any of the sorted paths lies inside `folder`.
bool holdsAny(const std::vector<std::string>& sorted, const std::string& folder)
{
    const std::string prefix = folder == "/" ? folder : folder + "/";
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), prefix);
    return it != sorted.end() && it->compare(0, prefix.size(), prefix) == 0;
}

} // namespace

Foresight ForeseeRun(const cFiles& list)
{
    Foresight out;
    out.destroyed.assign(list.Count(), false);
    const ChosenNames names = CountChosenNames(list);

    RunFolders folders(list);
    EDCrypt wiper;
    std::vector<std::string> kept; // full paths of what stays
    std::size_t index = 0;
    for (const cFile& entry : list) {
        const std::size_t at = index++;
        const std::string full = FullPath(entry.File());
        if (!entry.Delete()) {
            kept.push_back(full);
            continue;
        }
        if (entry.IsFolder())
            continue;
        FailureRecord record;
        record.path = entry.File();
        try {
            const auto [folder, name] = SplitFullPath(full);
            const ItemIdentity id = entry.Identity();
            const auto chosenNames = names.find(id);
            const std::uint64_t chosen = chosenNames == names.end() ? 1 : chosenNames->second;
            const OverwriteCheck check = wiper.LookAt(folders.Open(folder), name, id, chosen);
            out.destroyed[at] = true;
            if (!check.warning())
                continue;
            record.severity = Severity::Warning;
            record.reason = check.reason;
            record.nameOnly = check.result == OverwriteCheck::Result::NameOnly;
        } catch (const WipeError& e) {
            record.reason = e.description();
            record.step = e.step();
            record.errnum = e.errnum();
        } catch (const Error& e) {
            record.reason = e.description();
            record.errnum = e.errnum();
        }
        record.cause = FindCause(record.path, record.errnum);
        if (record.severity == Severity::Failure)
            kept.push_back(full);
        out.log.push_back(std::move(record));
    }
    std::sort(kept.begin(), kept.end());
    index = 0;
    for (const cFile& entry : list) {
        const std::size_t at = index++;
        if (entry.Delete() && entry.IsFolder())
            out.destroyed[at] = !holdsAny(kept, FullPath(entry.File()));
    }
    return out;
}

} // namespace tessivane
