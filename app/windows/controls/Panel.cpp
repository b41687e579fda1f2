#include "app/windows/controls/Panel.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

Panel::Panel(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing.
struct Panel::Properties : host::PropertyTable<Panel> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    ColourRow BackColor{*this, "BackColor", &Self::m_backColor, DefaultBackColor, &Self::redraw};
    ColourRow ForeColor{*this, "ForeColor", &Self::m_foreColor, DefaultForeColor};
    host::AmbientFontRow<Self> Font{*this};
};

const Panel::Properties& Panel::properties() { return host::propertyTable<Properties>(); }

void Panel::setBackColor(uint colour) { properties().BackColor.set(*this, colour); }
void Panel::setForeColor(uint colour) { properties().ForeColor.set(*this, colour); }
void Panel::setFont_(const QFont& f) { properties().Font.set(*this, f); }

void Panel::redraw() { update(); }

void Panel::initProperties() { properties().initialise(*this); }
void Panel::readProperties(const host::PropertyBag& bag) { properties().read(*this, bag); }
void Panel::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(m_backColor));
}

} // namespace tessivane::windows
