#include "app/windows/controls/PlainLabel.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

PlainLabel::PlainLabel(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing. A new label's caption is
// its own name.
struct PlainLabel::Properties : host::PropertyTable<PlainLabel> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    host::CaptionRow<Self> Caption{*this, "Caption", &Self::m_caption, &Self::redraw};
    Row<std::int16_t> Alignment{*this, "Alignment", &Self::m_alignment, AlignLeft, &Self::redraw};
    Row<std::int16_t> BackStyle{*this, "BackStyle", &Self::m_backStyle, Opaque, &Self::redraw};
    Row<bool> WordWrap{*this, "WordWrap", &Self::m_wordWrap, false, &Self::redraw};
    ColourRow BackColor{*this, "BackColor", &Self::m_backColor, DefaultBackColor, &Self::redraw};
    ColourRow ForeColor{*this, "ForeColor", &Self::m_foreColor, DefaultForeColor, &Self::redraw};
    host::AmbientFontRow<Self> Font{*this, &Self::redraw};
};

const PlainLabel::Properties& PlainLabel::properties() { return host::propertyTable<Properties>(); }

void PlainLabel::setCaption(const QString& caption) { properties().Caption.set(*this, caption); }
void PlainLabel::setAlignment(short alignment) { properties().Alignment.set(*this, alignment); }
void PlainLabel::setBackStyle(short style) { properties().BackStyle.set(*this, style); }
void PlainLabel::setWordWrap(bool on) { properties().WordWrap.set(*this, on); }
void PlainLabel::setBackColor(uint colour) { properties().BackColor.set(*this, colour); }
void PlainLabel::setForeColor(uint colour) { properties().ForeColor.set(*this, colour); }
void PlainLabel::setFont_(const QFont& f) { properties().Font.set(*this, f); }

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
