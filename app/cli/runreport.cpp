/*
 * Sorts the list's entries into the kinds the user is told about, words their counts as a
 * sentence, and follows a run to report each entry that goes. KindsOf makes one kind per entry in
 * list order, and CountChecked and RunReport both read that vector by position, so it must match
 * its list. RunReport learns an entry's fate only when the next Item or an unstopped Finished
 * arrives, by comparing the run's tally with the one taken when that entry's turn began.
 */
#include "runreport.h"
#include "shred/system/i18n.h"

#include "shred/run/shredrun.h"

#include <sys/stat.h>

#include <utility>

namespace {

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + P_(one, many, n);
}

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Every part after the first gets a separator, and only the last gets " and ": for three
        // parts, ", " goes before the second and " and " before the third.
        if (i > 0)
            text += i + 1 == parts.size() ? _(" and ") : ", ";
        text += parts[i];
    }
    return text;
}

EntryKind kindOf(const tessivane::cFile& entry)
{
    if (entry.IsFolder())
        return EntryKind::Folder;
    // The listing said what it is: no second look by path.
    switch (entry.Type()) {
    case tessivane::ItemType::Regular:
        return EntryKind::File;
    case tessivane::ItemType::Link:
        return EntryKind::Link;
    case tessivane::ItemType::Special: // FIFOs and sockets apart from device nodes: looked at
    case tessivane::ItemType::Folder:
    case tessivane::ItemType::Unknown:
        break;
    }
    // Special entries, unflagged folders and unknown types are looked at without following links;
    // device nodes and anything that is not a link, FIFO or socket end up as File.
    struct stat st {};
    if (::lstat(entry.File().c_str(), &st) != 0)
        return EntryKind::File; // its turn will say what became of it
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return EntryKind::Special;
    return EntryKind::File;
}

// What -v prints for an entry its turn destroyed, as rm -v does.
std::string doneLine(EntryKind kind, const std::string& path)
{
    switch (kind) {
    case EntryKind::File:
        return _("shredded '") + path + "'";
    case EntryKind::Folder:
        return _("removed folder '") + path + "'";
    case EntryKind::Link:
        return _("removed link '") + path + "'";
    case EntryKind::Special:
        break;
    }
    return _("removed '") + path + "'";
}

} // namespace

std::vector<EntryKind> KindsOf(const tessivane::cFiles& list)
{
    std::vector<EntryKind> kinds;
    kinds.reserve(list.Count());
    for (const tessivane::cFile& entry : list)
        kinds.push_back(kindOf(entry));
    return kinds;
}

KindCounts CountChecked(const tessivane::cFiles& list, const std::vector<EntryKind>& kinds)
{
    KindCounts counts;
    std::size_t i = 0;
    for (const tessivane::cFile& entry : list) {
        // Kinds are read by position in step with the list, before the checked test, so the index
        // keeps pace; at() throws if the vector is shorter than the list.
        const EntryKind kind = kinds.at(i++);
        if (!entry.Delete())
            continue;
        switch (kind) {
        case EntryKind::File:
            ++counts.files;
            break;
        case EntryKind::Folder:
            ++counts.folders;
            break;
        case EntryKind::Link:
            ++counts.links;
            break;
        case EntryKind::Special:
            ++counts.special;
            break;
        }
    }
    return counts;
}

std::string CountedKinds(const KindCounts& counts, bool always)
{
    std::vector<std::string> parts;
    if (always || counts.files > 0)
        parts.push_back(counted(counts.files, "file", "files"));
    if (counts.links > 0)
        parts.push_back(counted(counts.links, "link", "links"));
    if (counts.special > 0)
        parts.push_back(counted(counts.special, "special file", "special files"));
    if (always || counts.folders > 0)
        parts.push_back(counted(counts.folders, "folder", "folders"));
    return joined(parts);
}

RunReport::RunReport(tessivane::RunEvents& shown, const tessivane::cFiles& list, std::vector<EntryKind> kinds,
                     Done done)
    : m_shown(shown), m_list(list), m_kinds(std::move(kinds)), m_done(std::move(done))
{}

void RunReport::Item(std::size_t index, const tessivane::cFile& entry)
{
    // The entry before this one had its whole turn.
    entryDone();
    // The tally taken here is what entryDone compares against; without a followed run, no entry is
    // reported.
    m_position = index;
    if (m_run)
        m_before = m_run->Shredded();
    look();
    m_shown.Item(index, entry);
}

void RunReport::Finished(const tessivane::RunSummary& summary)
{
    // A stop ends the current entry's turn before it is through: only a run
    // that went to its end finished its last entry.
    if (!summary.stopped)
        entryDone();
    // Reset so that a later entryDone returns at once; m_total is what destroyed() splits by kind.
    m_position = 0;
    m_total = summary.shredded;
    m_shown.Finished(summary);
}

void RunReport::entryDone()
{
    if (m_position == 0 || !m_run)
        return;
    const tessivane::ShredTally& now = m_run->Shredded();
    const tessivane::cFile& entry = m_list.Item(m_position);
    const EntryKind kind = m_kinds.at(m_position - 1);
    // Only the tally the kind falls in is compared: folders for a folder, files for every other
    // kind.
    const bool gone = kind == EntryKind::Folder ? now.folders > m_before.folders : now.files > m_before.files;
    if (!entry.Delete() || !gone)
        return;
    // Plain files are not counted here; destroyed() takes them from the run's own total.
    if (kind == EntryKind::Link)
        ++m_links;
    else if (kind == EntryKind::Special)
        ++m_special;
    if (m_done)
        m_done(doneLine(kind, entry.File()));
}

KindCounts RunReport::destroyed() const
{
    KindCounts counts;
    const std::size_t apart = m_links + m_special;
    // Links and special files are taken out of the engine's file count, held at zero: 5 files with
    // 1 link and 1 special file gives 3 files.
    counts.files = m_total.files > apart ? m_total.files - apart : 0;
    counts.links = m_links;
    counts.special = m_special;
    counts.folders = m_total.folders;
    return counts;
}
