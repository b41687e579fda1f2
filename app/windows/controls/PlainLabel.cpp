/*
 * Paints a text label whose properties are read from and written to a bag through a static table,
 * each row triggering a repaint when it changes. The label's own rows come first, then the
 * background, text colour and font rows shared from ColourControl's look table. paintEvent fills
 * the background only when BackStyle is Opaque and takes its pen from textColour. textColour keeps
 * the caption readable against either the label's own fill or whatever shows through it.
 */
#include "app/windows/controls/PlainLabel.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

PlainLabel::PlainLabel(QWidget* parent) : TextColourControl(parent, DefaultBackColor, DefaultForeColor) {}

// In bag order; an equal value changes nothing. A new label's caption is
// its own name.
struct PlainLabel::Properties : host::PropertyTable<PlainLabel> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    host::CaptionRow<Self> Caption{*this, "Caption", &Self::m_caption, &Self::redraw};
    Row<std::int16_t> Alignment{*this, "Alignment", &Self::m_alignment, AlignLeft, &Self::redraw};
    Row<std::int16_t> BackStyle{*this, "BackStyle", &Self::m_backStyle, Opaque, &Self::redraw};
    Row<bool> WordWrap{*this, "WordWrap", &Self::m_wordWrap, false, &Self::redraw};
    // These rows are ColourControl's own, reused so that the label stores its colours and font the
    // same way as the other coloured controls.
    Inherited<ColourControl> BackColor{*this, lookRows().BackColor};
    Inherited<ColourControl> ForeColor{*this, lookRows().ForeColor};
    Inherited<ColourControl> Font{*this, lookRows().Font};
};

const PlainLabel::Properties& PlainLabel::properties() { return host::propertyTable<Properties>(); }

void PlainLabel::setCaption(const QString& caption) { properties().Caption.set(*this, caption); }
void PlainLabel::setAlignment(short alignment) { properties().Alignment.set(*this, alignment); }
void PlainLabel::setBackStyle(short style) { properties().BackStyle.set(*this, style); }
void PlainLabel::setWordWrap(bool on) { properties().WordWrap.set(*this, on); }

void PlainLabel::redraw() { update(); }

void PlainLabel::initProperties() { properties().initialise(*this); }
void PlainLabel::readProperties(const host::PropertyBag& bag) { properties().read(*this, bag); }
void PlainLabel::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

QColor PlainLabel::textColour() const
{
    // On an opaque label the text is judged against the label's own back colour.
    if (m_backStyle == Opaque)
        return host::toQColor(host::readableTextColour(m_foreColor, m_backColor));
    // A palette colour still reads on whatever the label lies on.
    if (host::isSystemColour(m_foreColor))
        return host::readableOn(host::toQColor(m_foreColor), colourBehind(this));
    return host::toQColor(m_foreColor);
}

void PlainLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backStyle == Opaque)
        p.fillRect(rect(), host::toQColor(m_backColor));
    Qt::Alignment align = Qt::AlignTop;
    // Any value other than AlignRight or AlignCentre draws left-aligned, unexpected values
    // included; the text always starts at the top.
    align |= m_alignment == AlignRight ? Qt::AlignRight : m_alignment == AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft;
    p.setPen(textColour());
    p.setFont(font());
    p.drawText(rect(), static_cast<int>(align) | (m_wordWrap ? Qt::TextWordWrap : 0), m_caption);
}

} // namespace tessivane::windows
