#pragma once
#include "app/controls/Export.h"
#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ListItems.h"
#include "app/controls/listbox/ListMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <map>
#include <optional>
#include <vector>

namespace appcontrols::listbox {

class DetachedWork;

// How an opened folder's reading stands, as its row shows it.
enum class ReadingState {
    None,        // nothing to show: not being read, or its entries are coming
    Reading,     // opened, nothing come yet
    NotAnswering // nothing has come for a while: the file system does not answer
};

// The tree's opened folders, read off the windows' thread. A folder's row is
// marked at once; its entries are put in below it as they arrive, in the
// order the tree shows them (folders, then files matching the filter, each
// by name), between the entries already there and whatever of those is open.
// A reading that gives nothing for NotAnsweringMs shows as not answering and
// stays wanted: should the file system answer after all, its entries come.
// The rows of a reading are found again by path and depth, which no two
// rows of a tree share.
class APPCONTROLS_EXPORT TreeReader : public QObject {
    Q_OBJECT
public:
    static constexpr int NotAnsweringMs = 3000;

    explicit TreeReader(ListItems& items, QObject* parent = nullptr);
    ~TreeReader() override;

    // Starts reading the folder of row `index`. Below a drive the reading
    // stays on the drive's file system.
    void open(int index, ListMode mode, const QString& filter, const WalkSettings& settings);
    // Forgets the readings of the `count` rows from `first` on (they are
    // closed or about to go); whatever they still read is dropped.
    void forget(int first, int count);
    // Forgets every reading and every entry read (the rows are filled anew).
    void forgetAll();

    // Whether row `index` has a reading that has not finished.
    bool isReading(int index) const;
    ReadingState state(int index) const;
    // Whether any reading has not finished.
    bool busy() const { return !m_readings.empty(); }
    // What the entry at `path` (a row below a drive: one a reading put in)
    // is, as its folder's reading found it. Only folders and links are kept;
    // any other entry is a file.
    EntryKind kindOf(const QString& path) const;
    void setPace(StreamPace pace) { m_pace = pace; }

signals:
    // Rows were put in, at these indexes as they now stand (ascending).
    void rowsInserted(const QList<int>& rows);
    // A reading's state changed without rows being put in.
    void stateChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using Id = quint64;
    struct Reading {
        QString path; // the folder's row text
        int depth = 0;
        ListMode mode = ListMode::FileTree;
        QString filter;
        ReadingState state = ReadingState::Reading;
        int silence = 0; // the timer that marks the reading as not answering
        // The entries shown so far, in their order: the rows directly below.
        std::vector<NamePlace> folders;
        std::vector<NamePlace> files;
    };
    using Readings = std::map<Id, Reading>;

    int rowOf(const Reading& r) const;
    Readings::iterator readingAt(int index);
    Readings::const_iterator readingAt(int index) const;
    void take(Id id, ListedBatch batch);
    void finish(Id id);
    void drop(Readings::iterator it);
    void listenAgain(Reading& r);

    ListItems& m_items;
    DetachedWork* m_work;
    Readings m_readings;
    QHash<QString, EntryKind> m_kinds; // the folders and links listed
    StreamPace m_pace;
};

} // namespace appcontrols::listbox
