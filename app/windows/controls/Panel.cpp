#include "app/windows/controls/Panel.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

Panel::Panel(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing.
const host::PropertyTable<Panel>& Panel::properties()
{
    using host::Colour;
    using Self = Panel;
    return host::propertyTable<Self>([](host::PropertyTable<Self>& t) {
        t.onEqualValue(host::EqualValue::Ignore)
            .member<Colour>("BackColor", &Self::m_backColor, DefaultBackColor, &Self::redraw)
            .member<Colour>("ForeColor", &Self::m_foreColor, DefaultForeColor)
            .accessor<QFont>(
                "Font", [](const Self& c) { return c.font(); }, [](Self& c, const QFont& f) { c.setFont(f); },
                [](const Self& c) { return c.ambientFont(); }, [](const Self& c) { return c.ambientFont(); });
    });
}

void Panel::setBackColor(uint colour) { properties().set<host::OleColour>(*this, "BackColor", colour); }
void Panel::setForeColor(uint colour) { properties().set<host::OleColour>(*this, "ForeColor", colour); }
void Panel::setFont_(const QFont& f) { properties().set(*this, "Font", f); }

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
