#include "app/windows/controls/ListBox.h"

#include "host/PropertyTable.h"

#include <QListWidget>

namespace tessivane::windows {

ListBox::ListBox(QWidget* parent) : HostedControl(parent), m_list(new QListWidget(this))
{
    setFocusProxy(m_list);
    setFocusPolicy(m_list->focusPolicy());
    applyLook();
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
    return item ? item->text() : QString();
}

// In bag order; an equal value changes nothing.
struct ListBox::Properties : host::PropertyTable<ListBox> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    ColourRow BackColor{*this, "BackColor", &Self::m_backColor, DefaultBackColor, &Self::applyLook};
    ColourRow ForeColor{*this, "ForeColor", &Self::m_foreColor, DefaultForeColor, &Self::applyLook};
    host::AmbientFontRow<Self> Font{*this, &Self::applyLook};
};

const ListBox::Properties& ListBox::properties() { return host::propertyTable<Properties>(); }

void ListBox::setBackColor(uint colour) { properties().BackColor.set(*this, colour); }

void ListBox::setForeColor(uint colour) { properties().ForeColor.set(*this, colour); }

void ListBox::setFont_(const QFont& f) { properties().Font.set(*this, f); }

void ListBox::applyLook()
{
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, host::toQColor(m_backColor));
    pal.setColor(QPalette::Text, host::toQColor(m_foreColor));
    m_list->setPalette(pal);
    m_list->setFont(font());
}

void ListBox::initProperties()
{
    properties().initialise(*this);
    applyLook();
}

void ListBox::readProperties(const host::PropertyBag& bag)
{
    properties().read(*this, bag);
    applyLook();
}

void ListBox::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void ListBox::resizeEvent(QResizeEvent*) { m_list->setGeometry(rect()); }

} // namespace tessivane::windows
