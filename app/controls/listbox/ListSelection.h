#pragma once
#include "app/controls/Export.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

// The browser list's current item, selection list and anchor, and the rules
// that move them (press, drag, keys), apart from the widget that raises the events.
namespace appcontrols::listbox {

struct SelectionState {
    int listIndex = -1;         // -1: no current item
    std::vector<int> selection; // ranges ascending; a plain selection holds the current item alone
    int anchor = 0;
    int dragIndex = -1;

    bool isSelected(int i) const;
    // Forced into range before every redraw: -1 for an empty list, the last
    // index for one beyond it, and -1 (no current item) stays -1. Selected
    // indexes beyond the list are dropped. In a single selection the current
    // item is always highlighted: one that is not selected (after a refill,
    // say) is no current item at all, so Text never names a row the user
    // does not see chosen.
    void clamp(int count, bool multiSelect);
    void selectOnly(int i) { selection.assign(1, i); }
    // Every index from min(anchor, i) to max(anchor, i), ascending, negatives skipped.
    void selectRange(int i);
    void selectAll(int count);
};

// What a press at an item does to the selection (the current item is set by the caller).
APPCONTROLS_EXPORT void applyPress(SelectionState& s, int index, bool leftButton, bool ctrl, bool shift,
                                   bool multiSelect);

// Where the row that stood at `index` stands after rows were put in at
// `inserted` (their new indexes, ascending).
APPCONTROLS_EXPORT int shiftedIndex(int index, const QList<int>& inserted);

// Rows that fit: max(1, floor(height / rowHeight)).
APPCONTROLS_EXPORT int visibleRowsFor(int clientHeight, int rowHeight);
// The rows are stretched so that a whole number of them fills the height.
inline double rowPitchFor(int clientHeight, int visibleRows) { return double(clientHeight) / visibleRows; }

// The item a key moves to (Up, Down, Home, End, Page Up, Page Down), limited
// to the list; -1 for any other key or an empty list.
APPCONTROLS_EXPORT int keyTarget(int keyCode, int current, int count, int visibleRows);

// Type-ahead: the row whose name starts with `typed` (without regard to
// case), looked for from `current` on and round past the end. Typing one
// letter again and again ("sss") steps through the rows that start with it,
// from the row after the current one. -1 when no row matches.
APPCONTROLS_EXPORT int typeAheadTarget(const std::function<QString(int)>& nameOf, int count, int current,
                                       const QString& typed);

// The top row that shows `index` (only while the vertical bar is shown).
APPCONTROLS_EXPORT int ensureVisibleTop(int top, int index, int fullRows, int visibleRows, int barMaximum);

} // namespace appcontrols::listbox
