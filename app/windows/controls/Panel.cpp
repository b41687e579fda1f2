#include "app/windows/controls/Panel.h"

#include "host/SystemColours.h"

#include <QPainter>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::ButtonFace;
constexpr host::OleColour DefaultFore = host::SysColour::ButtonText;
} // namespace

Panel::Panel(QWidget* parent) : HostedControl(parent), m_backColor(DefaultBack), m_foreColor(DefaultFore) {}

void Panel::setBackColor(uint colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BackColor"));
}

void Panel::setForeColor(uint colour)
{
    if (colour == m_foreColor)
        return;
    m_foreColor = colour;
    notifyPropertyChanged(QStringLiteral("ForeColor"));
}

void Panel::setFont_(const QFont& f)
{
    setFont(f);
    notifyPropertyChanged(QStringLiteral("Font"));
}

void Panel::initProperties() { setFont(ambientFont()); }

void Panel::readProperties(const host::PropertyBag& bag)
{
    m_backColor = bag.read(QStringLiteral("BackColor"), host::Colour{DefaultBack}).value;
    m_foreColor = bag.read(QStringLiteral("ForeColor"), host::Colour{DefaultFore}).value;
    setFont(bag.read(QStringLiteral("Font"), ambientFont()));
}

void Panel::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), host::Colour{m_backColor}, host::Colour{DefaultBack});
    bag.write(QStringLiteral("ForeColor"), host::Colour{m_foreColor}, host::Colour{DefaultFore});
    bag.write(QStringLiteral("Font"), font(), ambientFont());
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(m_backColor));
}

} // namespace tessivane::windows
