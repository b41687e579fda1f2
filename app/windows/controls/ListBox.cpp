/*
 * Puts a QListWidget across the whole control, passing focus and the control's look to it; each
 * row's tooltip holds its full text.
 */
#include "app/windows/controls/ListBox.h"

#include <QListWidget>

namespace tessivane::windows {

ListBox::ListBox(QWidget* parent)
    : TextColourControl(parent, DefaultBackColor, DefaultForeColor), m_list(new QListWidget(this))
{
    setFocusProxy(m_list);
    setFocusPolicy(m_list->focusPolicy());
    passLookTo(m_list);
}

void ListBox::AddItem(const QString& item)
{
    // A row wider than the box can still be read whole from its tip.
    auto* row = new QListWidgetItem(item, m_list);
    row->setToolTip(item);
}

void ListBox::Clear() { m_list->clear(); }

int ListBox::ListCount() const { return m_list->count(); }

QString ListBox::List(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    // QListWidget::item gives null for an index out of range, which yields an empty string here.
    return item ? item->text() : QString();
}

void ListBox::lookChanged() { passLookTo(m_list); }

void ListBox::resizeEvent(QResizeEvent*) { m_list->setGeometry(rect()); }

} // namespace tessivane::windows
