/*
 * Fills the rows below opened folders with entries that a worker thread streams in. open records a
 * Reading under the work id and starts its silence timer. The worker posts each batch to take and
 * then a call to finish, and these run on this object's thread. take filters and sorts a batch,
 * then merges it into the rows directly below the folder, keeping each existing child together
 * with its descendants, and stores the merged order in the Reading. A Reading is dropped when it
 * finishes, is forgotten, or no longer matches its rows; m_kinds keeps folders and links by full
 * path.
 */
#include "app/controls/listbox/TreeReader.h"

#include "app/controls/listbox/DetachedWork.h"

#include <QTimerEvent>
#include <algorithm>

namespace appcontrols::listbox {
namespace {

// A path that already ends in the separator is used as it is, so no separator is doubled.
QString childPrefix(const QString& path) { return path.endsWith(PathSeparator) ? path : path + PathSeparator; }

// A closed, plain row: each record built in one allocation, a folder of many
// entries being the common heavy case.
QString childRecord(const QString& prefix, const QString& name)
{
    // Built once and shared by every record.
    static const QString tail = ItemSeparator + QStringLiteral("-1") + ItemSeparator + QStringLiteral("False");
    QString r;
    // The exact size is reserved, so the three appends allocate once.
    r.reserve(prefix.size() + name.size() + tail.size());
    r.append(prefix).append(name).append(tail);
    return r;
}

} // namespace

TreeReader::TreeReader(ListItems& items, QObject* parent)
    : QObject(parent), m_items(items), m_work(new DetachedWork(this))
{
}

TreeReader::~TreeReader() = default;

void TreeReader::open(int index, ListMode mode, const QString& filter, const WalkSettings& settings)
{
    if (!m_items.valid(index))
        return;
    Reading r;
    r.path = itemText(m_items.record(index));
    r.depth = m_items.depth(index);
    r.mode = mode;
    r.filter = filter;
    // A drive row is entered although it is a mount point; below it the
    // reading stays on the drive's file system.
    WalkSettings walk = settings;
    // Depth 0 is the drive row. Any deeper row's walk is held to its parent's device.
    walk.stayOnParentDevice = r.depth > 0;
    // The worker reads and posts; `this` travels only inside the posted
    // calls, which run on this object's thread while it lives.
    const Id id = m_work->start([this, folder = r.path, walk, pace = m_pace](Id id, const DetachedWork::Post& post) {
        streamFolder(
            folder, walk,
            [&](ListedBatch&& batch) {
                // Each batch is moved into its own posted call, and post's result goes back to
                // streamFolder.
                return post([this, id, batch = std::move(batch)]() mutable { take(id, std::move(batch)); });
            },
            pace);
        post([this, id] { finish(id); });
    });
    // No Reading is recorded, so isReading stays false for this row.
    if (id == 0)
        return; // no thread to read with: the folder shows as empty
    // Keyed by id. Calls posted for an id that has since been dropped find nothing and return.
    Reading& added = m_readings.emplace(id, std::move(r)).first->second;
    listenAgain(added);
}

void TreeReader::listenAgain(Reading& r)
{
    // The old timer is killed first, so a reading has at most one.
    if (r.silence != 0)
        killTimer(r.silence);
    r.silence = startTimer(NotAnsweringMs);
}

void TreeReader::timerEvent(QTimerEvent* event)
{
    for (auto& [id, r] : m_readings)
        if (r.silence == event->timerId()) {
            // Acts once: the timer is killed and cleared. The next batch resets the state and
            // starts a new timer.
            killTimer(r.silence);
            r.silence = 0;
            r.state = ReadingState::NotAnswering;
            emit stateChanged();
            return;
        }
    QObject::timerEvent(event);
}

int TreeReader::rowOf(const Reading& r) const
{
    // startsWith is a cheap test before itemText is extracted. The scan is linear for every
    // lookup.
    for (int i = 0; i < m_items.count(); ++i)
        if (m_items.depth(i) == r.depth && m_items.record(i).startsWith(r.path) &&
            itemText(m_items.record(i)) == r.path)
            return i;
    return -1;
}

TreeReader::Readings::iterator TreeReader::readingAt(int index)
{
    if (m_readings.empty() || !m_items.valid(index))
        return m_readings.end();
    const QString path = itemText(m_items.record(index));
    const int depth = m_items.depth(index);
    return std::find_if(m_readings.begin(), m_readings.end(),
                        [&](const auto& entry) { return entry.second.depth == depth && entry.second.path == path; });
}

TreeReader::Readings::const_iterator TreeReader::readingAt(int index) const
{
    // The const version reuses the non-const search.
    return const_cast<TreeReader*>(this)->readingAt(index);
}

bool TreeReader::isReading(int index) const { return readingAt(index) != m_readings.end(); }

ReadingState TreeReader::state(int index) const
{
    const auto it = readingAt(index);
    return it == m_readings.end() ? ReadingState::None : it->second.state;
}

// A path with no kind recorded, including one never read, counts as a file.
EntryKind TreeReader::kindOf(const QString& path) const { return m_kinds.value(path, EntryKind::File); }

void TreeReader::drop(Readings::iterator it)
{
    if (it->second.silence != 0)
        killTimer(it->second.silence);
    // Cancels the worker. Calls it has already posted carry this id, and take and finish then
    // ignore them.
    m_work->cancel(it->first);
    m_readings.erase(it);
}

void TreeReader::forget(int first, int count)
{
    // drop(it++) moves on before the erase, so the loop iterator stays valid. A reading whose row
    // is gone has row -1 and is kept.
    for (auto it = m_readings.begin(); it != m_readings.end();) {
        const int row = rowOf(it->second);
        if (row >= first && row < first + count)
            drop(it++);
        else
            ++it;
    }
}

void TreeReader::forgetAll()
{
    while (!m_readings.empty())
        drop(m_readings.begin());
    m_kinds.clear();
}

void TreeReader::finish(Id id)
{
    const auto it = m_readings.find(id);
    if (it == m_readings.end())
        return;
    drop(it);
    emit stateChanged();
}

void TreeReader::take(Id id, ListedBatch batch)
{
    const auto it = m_readings.find(id);
    if (it == m_readings.end())
        return;
    Reading& r = it->second;
    const int parent = rowOf(r);
    if (parent < 0) {
        drop(it); // the host took the row away
        return;
    }
    // True when the row showed Reading or NotAnswering. Any batch, even an empty one, clears that.
    const bool wasQuiet = r.state != ReadingState::None;
    r.state = ReadingState::None;
    listenAgain(r);

    // What this tree shows of the batch, each part in name order.
    const QString prefix = childPrefix(r.path);
    std::vector<NamePlace> folders;
    std::vector<NamePlace> files;
    for (ListedEntry& e : batch) {
        const bool folder = e.kind == EntryKind::Folder;
        // Folders are always shown. Files are shown only in FileTree mode and only when they match
        // the filter.
        if (!folder && (r.mode != ListMode::FileTree || !matchesPattern(e.name, r.filter)))
            continue;
        if (e.kind != EntryKind::File) // files are the many: they are what is not kept
            m_kinds.insert(prefix + e.name, e.kind);
        (folder ? folders : files).push_back(namePlace(e.name));
    }
    // Nothing to put in, so a signal is sent only if the state changed.
    if (folders.empty() && files.empty()) {
        if (wasQuiet)
            emit stateChanged();
        return;
    }
    std::sort(folders.begin(), folders.end(), placedBefore);
    std::sort(files.begin(), files.end(), placedBefore);

    // The rows directly below the folder, each followed by its own
    // descendants: the new entries go between these blocks.
    const int first = parent + 1;
    const int end = subtreeEnd(m_items, parent);
    std::vector<int> starts;
    for (int i = first; i < end; ++i)
        if (m_items.depth(i) == r.depth + 1)
            starts.push_back(i);
    // The direct children must be exactly the entries this reading put in. Any other count means
    // the host edited them.
    if (starts.size() != r.folders.size() + r.files.size()) {
        drop(it); // the host changed the rows: the places are no longer known
        emit stateChanged();
        return;
    }
    // An end marker, so the last block stops at the subtree's end.
    starts.push_back(end);

    std::vector<QString> records;
    std::vector<int> depths;
    const std::size_t total = std::size_t(end - first) + folders.size() + files.size();
    records.reserve(total);
    depths.reserve(total);
    QList<int> inserted;
    std::size_t block = 0;
    // Copies one existing child together with its descendants, in order.
    auto keepBlock = [&] {
        for (int i = starts[block]; i < starts[block + 1]; ++i) {
            records.push_back(m_items.record(i));
            depths.push_back(m_items.depth(i));
        }
        ++block;
    };
    auto addEntry = [&](const QString& name) {
        // The index is taken before the push, so it is the row's final position, and the indexes
        // come out ascending.
        inserted.push_back(first + int(records.size()));
        records.push_back(childRecord(prefix, name));
        depths.push_back(r.depth + 1);
    };
    auto merge = [&](std::vector<NamePlace>& shown, std::vector<NamePlace>& arrived) {
        std::vector<NamePlace> merged;
        merged.reserve(shown.size() + arrived.size());
        std::size_t a = 0, b = 0;
        while (a < shown.size() || b < arrived.size()) {
            // On a tie the shown entry goes first. Example: shown [a, c] and arrived [b] give the
            // block of a, then b, then the block of c.
            if (b == arrived.size() || (a < shown.size() && !placedBefore(arrived[b], shown[a]))) {
                keepBlock();
                merged.push_back(std::move(shown[a++]));
            } else {
                addEntry(arrived[b].name);
                merged.push_back(std::move(arrived[b++]));
            }
        }
        shown = std::move(merged);
    };
    // Folders are merged before files, matching the order of the blocks in starts, so block keeps
    // counting across both calls.
    merge(r.folders, folders);
    merge(r.files, files);
    // A single splice replaces the whole range below the parent.
    m_items.spliceRange(first, end - first, std::move(records), depths);
    emit rowsInserted(inserted);
}

} // namespace appcontrols::listbox
