#pragma once
#include "app/controls/Export.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace appcontrols {

class McListBox;

// The browser list as assistive technology sees it: a list (a tree in the
// tree modes) whose rows are its children, each with the text it shows and
// its selected and current state. Moving the current row is announced as
// the focus moving to that row; rows that come in (an opened folder's
// entries, as they are read) are announced as created, rows that go as
// destroyed, and the current row's name again when its reading's state
// changes ("not answering").
class APPCONTROLS_EXPORT AccessibleListBox : public QAccessibleWidget {
public:
    explicit AccessibleListBox(McListBox* list);
    ~AccessibleListBox() override;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    McListBox* list() const;
    // The text row `index` shows: its name in a tree, a drive row's label
    // with its mount point.
    QString rowText(int index) const;
    bool rowSelected(int index) const;
    QRect rowRect(int index) const; // on the screen

private:
    void announceCurrentRow();
    void announceCurrentName();
    void rowsInserted(const QList<int>& rows);
    void rowsRemoved(int first, int count);

    // Row interfaces live as long as the list's own: a row keeps its id.
    mutable QHash<int, QAccessible::Id> m_rows;
    QMetaObject::Connection m_selChange;
    QMetaObject::Connection m_inserted;
    QMetaObject::Connection m_removed;
    QMetaObject::Connection m_reading;
};

// Registers the list's interface with the host.
void registerAccessibleListBox();

} // namespace appcontrols
