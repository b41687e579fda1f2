#include "app/windows/controls/ListBox.h"

#include "host/SystemColours.h"

#include <QListWidget>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::Window;
constexpr host::OleColour DefaultFore = host::SysColour::WindowText;
} // namespace

ListBox::ListBox(QWidget* parent)
    : HostedControl(parent), m_list(new QListWidget(this)), m_backColor(DefaultBack), m_foreColor(DefaultFore)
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

void ListBox::setBackColor(uint colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    applyLook();
    notifyPropertyChanged(QStringLiteral("BackColor"));
}

void ListBox::setForeColor(uint colour)
{
    if (colour == m_foreColor)
        return;
    m_foreColor = colour;
    applyLook();
    notifyPropertyChanged(QStringLiteral("ForeColor"));
}

void ListBox::setFont_(const QFont& f)
{
    setFont(f);
    applyLook();
    notifyPropertyChanged(QStringLiteral("Font"));
}

void ListBox::applyLook()
{
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, host::toQColor(m_backColor));
    pal.setColor(QPalette::Text, host::toQColor(m_foreColor));
    m_list->setPalette(pal);
    m_list->setFont(font());
}

void ListBox::initProperties() { setFont(ambientFont()); }

void ListBox::readProperties(const host::PropertyBag& bag)
{
    m_backColor = bag.read(QStringLiteral("BackColor"), host::Colour{DefaultBack}).value;
    m_foreColor = bag.read(QStringLiteral("ForeColor"), host::Colour{DefaultFore}).value;
    setFont(bag.read(QStringLiteral("Font"), ambientFont()));
    applyLook();
}

void ListBox::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), host::Colour{m_backColor}, host::Colour{DefaultBack});
    bag.write(QStringLiteral("ForeColor"), host::Colour{m_foreColor}, host::Colour{DefaultFore});
    bag.write(QStringLiteral("Font"), font(), ambientFont());
}

void ListBox::resizeEvent(QResizeEvent*) { m_list->setGeometry(rect()); }

} // namespace tessivane::windows
