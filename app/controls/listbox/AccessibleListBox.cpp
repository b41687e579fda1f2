/*
 * Presents McListBox to assistive technology as a QAccessibleWidget whose children are row
 * interfaces made on demand by child() and cached by row index in m_rows. Each AccessibleRow holds
 * only its owner, the list and an index, and asks the owner for its text, rectangle and selection.
 * The list's signals keep the cache in step: inserted rows move cached interfaces to their new
 * indexes, removed rows delete them, and each posts created or destroyed events. A current-row
 * change or a change in reading state posts selection, focus or name events. The destructor cuts
 * the constructor's connections and deletes every cached row interface.
 */
#include "app/controls/listbox/AccessibleListBox.h"

#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ListMode.h"
#include "app/controls/listbox/ListSelection.h"
#include "app/controls/listbox/McListBox.h"
#include "host/Accessibility.h"

#include <cmath>

namespace appcontrols {

using listbox::ListMode;

namespace {

// One row of the list: no object of its own, everything read from the list
// by index.
class AccessibleRow : public QAccessibleInterface {
public:
    // The list is held by QPointer so that isValid reports false once the widget is destroyed; the
    // index is kept current by moveTo as rows shift around it.
    AccessibleRow(AccessibleListBox* owner, int index) : m_owner(owner), m_list(owner->list()), m_index(index) {}

    bool isValid() const override { return m_list && m_index < m_list->ListCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_owner; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_owner->rowText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? m_owner->rowRect(m_index) : QRect(); }
    QAccessible::Role role() const override
    {
        return m_owner->role() == QAccessible::Tree ? QAccessible::TreeItem : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = m_owner->rowSelected(m_index);
        s.focused = m_list->hasFocus() && m_list->ListIndex() == m_index;
        // Example: with topRow 10 and 8 visible rows, rows 10 to 17 are shown; row 18 gives shown
        // 8 and is marked invisible and offscreen, as is row 9 with shown -1.
        const int shown = m_index - m_list->topRow();
        s.invisible = s.offscreen = shown < 0 || shown >= m_list->visibleRows();
        return s;
    }

    // Rows came or went above this one: it follows its row.
    void moveTo(int index) { m_index = index; }

private:
    AccessibleListBox* m_owner;
    QPointer<McListBox> m_list;
    int m_index;
};

} // namespace

// Each connection uses the list as context, so it ends with the list; the destructor also cuts
// them, because this interface can be deleted while the list lives and every lambda captures this.
AccessibleListBox::AccessibleListBox(McListBox* list) : QAccessibleWidget(list, QAccessible::List)
{
    // The current row moves by the keys, the mouse or the host.
    m_selChange = QObject::connect(list, &McListBox::SelChange, list, [this] { announceCurrentRow(); });
    // An opened folder's entries come after it is opened, while the user
    // may be elsewhere in the list.
    m_inserted = QObject::connect(list, &McListBox::rowsInserted, list,
                                  [this](const QList<int>& rows) { rowsInserted(rows); });
    m_removed = QObject::connect(list, &McListBox::rowsRemoved, list,
                                 [this](int first, int count) { rowsRemoved(first, count); });
    // A folder's row that stops answering says so in its name; the user is
    // most likely on the row just opened.
    m_reading = QObject::connect(&list->treeReader(), &listbox::TreeReader::stateChanged, list,
                                 [this] { announceCurrentName(); });
}

AccessibleListBox::~AccessibleListBox()
{
    QObject::disconnect(m_selChange);
    QObject::disconnect(m_inserted);
    QObject::disconnect(m_removed);
    QObject::disconnect(m_reading);
    // Row interfaces were registered with QAccessible in child(), so they are removed through its
    // registry rather than deleted directly.
    for (QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

McListBox* AccessibleListBox::list() const { return static_cast<McListBox*>(widget()); }

QAccessible::Role AccessibleListBox::role() const
{
    return listbox::isTree(static_cast<ListMode>(list()->Mode())) ? QAccessible::Tree : QAccessible::List;
}

int AccessibleListBox::childCount() const { return list()->ListCount(); }

QAccessibleInterface* AccessibleListBox::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A row asked for before returns its registered interface, so its id stays stable; otherwise a
    // new AccessibleRow is registered and its id cached, the const_cast and the mutable hash
    // letting this const getter fill the cache.
    if (const auto it = m_rows.constFind(index); it != m_rows.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto* row = new AccessibleRow(const_cast<AccessibleListBox*>(this), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int AccessibleListBox::indexOfChild(const QAccessibleInterface* child) const
{
    // Linear search over the cache; a cached row whose index now lies past the list's end counts
    // as no child.
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key() < childCount() ? it.key() : -1;
    return -1;
}

QAccessibleInterface* AccessibleListBox::childAt(int x, int y) const
{
    const McListBox* l = list();
    // Screen point to client coordinates. Example: at.y 45 with a pitch of 20 gives row topRow +
    // 2; an index past the last row gets nullptr from child().
    const QPoint at = l->mapFromGlobal(QPoint(x, y)) - l->clientRect().topLeft();
    if (at.y() < 0 || at.x() < 0 || at.x() >= l->clientRect().width())
        return nullptr;
    return child(l->topRow() + static_cast<int>(std::floor(at.y() / l->rowPitch())));
}

QAccessibleInterface* AccessibleListBox::focusChild() const
{
    // A row is reported only while the list has keyboard focus and has a current row.
    return list()->hasFocus() && list()->ListIndex() >= 0 ? child(list()->ListIndex()) : nullptr;
}

QString AccessibleListBox::rowText(int index) const
{
    McListBox* l = list();
    QString text = l->List(index);
    const auto mode = static_cast<ListMode>(l->Mode());
    // A top-level drive row reads its label, then its mount point in parentheses, so a label Data
    // on /mnt/data reads "Data (/mnt/data)"; tree rows are cut to their own name.
    if (listbox::showsDrives(mode) && l->items().depth(index) == 0) {
        text = l->driveRowLabel(text) + QStringLiteral(" (") + text + QLatin1Char(')');
    } else if (listbox::isTree(mode)) {
        int shift = 0;
        l->CheckItem(text, shift, -1); // cut to the row's own name, nothing drawn
    }
    // An opened folder that is being read, or does not answer, says so.
    const QString status = l->rowStatus(index);
    // Example: "src" with a status S reads "src, S".
    return status.isEmpty() ? text : text + QStringLiteral(", ") + status;
}

bool AccessibleListBox::rowSelected(int index) const
{
    const McListBox* l = list();
    // Scans every selected index, so the cost grows with the size of the selection.
    for (int i = 0; i < l->SelCount(); ++i)
        if (l->SelItem(i) == index)
            return true;
    return false;
}

QRect AccessibleListBox::rowRect(int index) const
{
    const McListBox* l = list();
    const QRect client = l->clientRect();
    const double pitch = l->rowPitch();
    // Example: topRow 10, index 12, pitch 18.5 gives a top 37 pixels below the client top and a
    // height of 19; rows above topRow get a negative offset.
    const int top = client.top() + static_cast<int>(std::lround((index - l->topRow()) * pitch));
    const QRect local(client.left(), top, client.width(), static_cast<int>(std::lround(pitch)));
    return QRect(l->mapToGlobal(local.topLeft()), local.size());
}

void AccessibleListBox::rowsInserted(const QList<int>& rows)
{
    // The rows already known keep their interfaces, at their new places.
    QHash<int, QAccessible::Id> moved;
    // Each cached interface is moved to the index shiftedIndex gives for it and re-keyed there, so
    // rows already known keep their ids.
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        const int to = listbox::shiftedIndex(it.key(), rows);
        if (auto* row = static_cast<AccessibleRow*>(QAccessible::accessibleInterface(it.value())))
            row->moveTo(to);
        moved.insert(to, it.value());
    }
    m_rows = std::move(moved);
    if (!QAccessible::isActive())
        return; // nobody listens: no interface is made for rows no one asks about
    // Calling child() registers interfaces for the new rows, so each created event refers to a
    // live object.
    for (const int row : rows)
        if (QAccessibleInterface* iface = child(row)) {
            QAccessibleEvent created(iface, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        }
}

void AccessibleListBox::rowsRemoved(int first, int count)
{
    QHash<int, QAccessible::Id> kept;
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        const int index = it.key();
        // Example: first 3, count 2 deletes rows 3 and 4 after a destroyed event, moves row 5 to
        // index 3, and leaves row 2 where it is.
        if (index >= first && index < first + count) {
            QAccessibleInterface* iface = QAccessible::accessibleInterface(it.value());
            if (iface && QAccessible::isActive()) {
                QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&gone);
            }
            QAccessible::deleteAccessibleInterface(it.value());
            continue;
        }
        const int to = index >= first + count ? index - count : index;
        if (auto* row = static_cast<AccessibleRow*>(QAccessible::accessibleInterface(it.value())))
            row->moveTo(to);
        kept.insert(to, it.value());
    }
    m_rows = std::move(kept);
}

void AccessibleListBox::announceCurrentName()
{
    const int current = list()->ListIndex();
    if (!QAccessible::isActive() || current < 0)
        return;
    if (QAccessibleInterface* row = child(current)) {
        // A name change, because rowText appends the reading status, so the current row's text
        // changes without the row moving.
        QAccessibleEvent renamed(row, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void AccessibleListBox::announceCurrentRow()
{
    const int current = list()->ListIndex();
    QAccessibleInterface* row = current >= 0 ? child(current) : nullptr;
    if (!row)
        return;
    // The selection event is posted whether or not the list has focus; the focus event follows
    // only when it does.
    QAccessibleEvent selection(row, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    if (list()->hasFocus()) {
        QAccessibleEvent focus(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void registerAccessibleListBox()
{
    // The factory is keyed by McListBox's class name and wraps the widget it is handed.
    host::registerAccessible(
        McListBox::staticMetaObject.className(),
        [](QWidget* w) -> QAccessibleInterface* { return new AccessibleListBox(static_cast<McListBox*>(w)); }, {});
}

} // namespace appcontrols
