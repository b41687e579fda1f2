#include "app/windows/controls/PlainLabel.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

PlainLabel::PlainLabel(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing. A new label's caption is
// its own name.
const host::PropertyTable<PlainLabel>& PlainLabel::properties()
{
    using host::Colour;
    using Self = PlainLabel;
    const auto name = [](const Self& c) { return c.objectName(); };
    return host::propertyTable<Self>([&](host::PropertyTable<Self>& t) {
        t.onEqualValue(host::EqualValue::Ignore)
            .accessor<QString>(
                "Caption", [](const Self& c) { return c.m_caption; },
                [](Self& c, const QString& v) { c.m_caption = v; }, name, name, &Self::redraw)
            .member<std::int16_t>("Alignment", &Self::m_alignment, AlignLeft, &Self::redraw)
            .member<std::int16_t>("BackStyle", &Self::m_backStyle, Opaque, &Self::redraw)
            .member("WordWrap", &Self::m_wordWrap, false, &Self::redraw)
            .member<Colour>("BackColor", &Self::m_backColor, DefaultBackColor, &Self::redraw)
            .member<Colour>("ForeColor", &Self::m_foreColor, DefaultForeColor, &Self::redraw)
            .accessor<QFont>(
                "Font", [](const Self& c) { return c.font(); }, [](Self& c, const QFont& f) { c.setFont(f); },
                [](const Self& c) { return c.ambientFont(); }, [](const Self& c) { return c.ambientFont(); },
                &Self::redraw);
    });
}

void PlainLabel::setCaption(const QString& caption) { properties().set(*this, "Caption", caption); }
void PlainLabel::setAlignment(short alignment) { properties().set<std::int16_t>(*this, "Alignment", alignment); }
void PlainLabel::setBackStyle(short style) { properties().set<std::int16_t>(*this, "BackStyle", style); }
void PlainLabel::setWordWrap(bool on) { properties().set(*this, "WordWrap", on); }
void PlainLabel::setBackColor(uint colour) { properties().set<host::OleColour>(*this, "BackColor", colour); }
void PlainLabel::setForeColor(uint colour) { properties().set<host::OleColour>(*this, "ForeColor", colour); }
void PlainLabel::setFont_(const QFont& f) { properties().set(*this, "Font", f); }

void PlainLabel::redraw() { update(); }

void PlainLabel::initProperties() { properties().initialise(*this); }
void PlainLabel::readProperties(const host::PropertyBag& bag) { properties().read(*this, bag); }
void PlainLabel::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void PlainLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backStyle == Opaque)
        p.fillRect(rect(), host::toQColor(m_backColor));
    Qt::Alignment align = Qt::AlignTop;
    align |= m_alignment == AlignRight ? Qt::AlignRight : m_alignment == AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft;
    p.setPen(host::toQColor(m_foreColor));
    p.setFont(font());
    p.drawText(rect(), static_cast<int>(align) | (m_wordWrap ? Qt::TextWordWrap : 0), m_caption);
}

} // namespace tessivane::windows
