/*
 * Holds the list's selection, meaning the selected indices, the anchor and the current row. It
 * turns clicks, keys and typed letters into new indices, and finds the top row that keeps a given
 * row in view.
 */
#include "app/controls/listbox/ListSelection.h"

#include <algorithm>

namespace appcontrols::listbox {
namespace {
constexpr int KeyPageUp = 33, KeyPageDown = 34, KeyEnd = 35, KeyHome = 36, KeyUp = 38, KeyDown = 40;
}

bool SelectionState::isSelected(int i) const
{
    return std::find(selection.begin(), selection.end(), i) != selection.end();
}

void SelectionState::clamp(int count, bool multiSelect)
{
    std::erase_if(selection, [count](int i) { return i < 0 || i >= count; });
    // Drops indices that no longer exist, then pulls the current row into 0..count-1, or to -1
    // when the list is empty.
    if (count <= 0 || listIndex < 0)
        listIndex = -1;
    else if (listIndex > count - 1)
        listIndex = count - 1;
    // In single selection, a current row that is not selected is cleared.
    if (!multiSelect && listIndex >= 0 && !isSelected(listIndex))
        listIndex = -1;
}

void SelectionState::selectRange(int i)
{
    selection.clear();
    // Selects from the anchor to i inclusive, starting no lower than 0. With anchor 5 and i 2 the
    // selection is 2, 3, 4, 5. With anchor -1 it runs from 0 to i.
    for (int k = std::max(0, std::min(anchor, i)); k <= std::max(anchor, i); ++k)
        selection.push_back(k);
}

void SelectionState::selectAll(int count)
{
    selection.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k)
        selection[static_cast<std::size_t>(k)] = k;
}

void applyPress(SelectionState& s, int index, bool leftButton, bool ctrl, bool shift, bool multiSelect)
{
    if (leftButton && ctrl && multiSelect) {
        const auto at = std::find(s.selection.begin(), s.selection.end(), index);
        if (at != s.selection.end())
            s.selection.erase(at);
        else
            s.selection.insert(std::upper_bound(s.selection.begin(), s.selection.end(), index), index);
        s.anchor = index;
    } else if (shift && multiSelect) {
        // A shift press keeps the old anchor, so successive shift presses extend from the same
        // row.
        s.selectRange(index);
    } else {
        s.anchor = index;
        s.selectOnly(index);
    }
}

int visibleRowsFor(int clientHeight, int rowHeight)
{
    if (rowHeight <= 0)
        return 1;
    // Never less than 1. A zero or negative row height also gives 1.
    return std::max(1, clientHeight / rowHeight);
}

int keyTarget(int keyCode, int current, int count, int visibleRows)
{
    if (count <= 0)
        return -1;
    int target = 0;
    switch (keyCode) {
    case KeyUp:
        target = current - 1;
        break;
    case KeyDown:
        target = current + 1;
        break;
    case KeyHome:
        target = 0;
        break;
    case KeyEnd:
        target = count - 1;
        break;
    case KeyPageUp:
        target = current - visibleRows;
        break;
    case KeyPageDown:
        target = current + visibleRows;
        break;
    default:
        return -1;
    }
    // Clamps to the list's ends. With current -1, Down gives 0. With 10 rows and current 8,
    // PageDown over 5 rows gives 9.
    return std::clamp(target, 0, count - 1);
}

int typeAheadTarget(const std::function<QString(int)>& nameOf, int count, int current, const QString& typed)
{
    if (count <= 0 || typed.isEmpty())
        return -1;
    // When the same letter is typed repeatedly, as in "aaa", only the first letter is matched, and
    // the search starts after the current row, so each press moves to the next row with that
    // letter.
    const bool oneLetter = typed.count(typed.front()) == typed.size();
    const QString prefix = oneLetter ? typed.left(1) : typed;
    const int start = std::max(current, 0) + (oneLetter && current >= 0 ? 1 : 0);
    for (int k = 0; k < count; ++k) {
        // Wraps past the last row back to row 0.
        const int i = (start + k) % count;
        if (nameOf(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int ensureVisibleTop(int top, int index, int fullRows, int visibleRows, int barMaximum)
{
    if (index < top)
        top = index;
    // Scrolls so that index becomes the last visible row, unless the top is already at the bar's
    // maximum. With top 0, five full rows and five visible rows, index 7 gives top 3.
    if (top + fullRows <= index && top != barMaximum)
        top = index - visibleRows + 1;
    return top;
}

int shiftedIndex(int index, const QList<int>& inserted)
{
    // Each row put in at or above where the row now stands pushes it down.
    for (const int at : inserted) {
        // Expects inserted in ascending order. Each position is compared with the index after
        // earlier shifts: index 4 with inserted rows 1, 3 and 9 becomes 6.
        if (at > index)
            break;
        ++index;
    }
    return index;
}

} // namespace appcontrols::listbox
