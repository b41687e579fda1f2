#include "app/windows/controls/PlainLabel.h"

#include "host/SystemColours.h"

#include <QPainter>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::ButtonFace;
constexpr host::OleColour DefaultFore = host::SysColour::ButtonText;
} // namespace

PlainLabel::PlainLabel(QWidget* parent) : HostedControl(parent), m_backColor(DefaultBack), m_foreColor(DefaultFore) {}

void PlainLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    notifyPropertyChanged(QStringLiteral("Caption"));
}

void PlainLabel::setAlignment(short alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
    notifyPropertyChanged(QStringLiteral("Alignment"));
}

void PlainLabel::setBackStyle(short style)
{
    if (style == m_backStyle)
        return;
    m_backStyle = style;
    update();
    notifyPropertyChanged(QStringLiteral("BackStyle"));
}

void PlainLabel::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    update();
    notifyPropertyChanged(QStringLiteral("WordWrap"));
}

void PlainLabel::setBackColor(uint colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BackColor"));
}

void PlainLabel::setForeColor(uint colour)
{
    if (colour == m_foreColor)
        return;
    m_foreColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("ForeColor"));
}

void PlainLabel::setFont_(const QFont& f)
{
    setFont(f);
    update();
    notifyPropertyChanged(QStringLiteral("Font"));
}

void PlainLabel::initProperties()
{
    m_caption = objectName();
    setFont(ambientFont());
}

void PlainLabel::readProperties(const host::PropertyBag& bag)
{
    m_caption = bag.read(QStringLiteral("Caption"), objectName());
    m_alignment = bag.read<std::int16_t>(QStringLiteral("Alignment"), AlignLeft);
    m_backStyle = bag.read<std::int16_t>(QStringLiteral("BackStyle"), Opaque);
    m_wordWrap = bag.read(QStringLiteral("WordWrap"), false);
    m_backColor = bag.read(QStringLiteral("BackColor"), host::Colour{DefaultBack}).value;
    m_foreColor = bag.read(QStringLiteral("ForeColor"), host::Colour{DefaultFore}).value;
    setFont(bag.read(QStringLiteral("Font"), ambientFont()));
}

void PlainLabel::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("Caption"), m_caption, objectName());
    bag.write<std::int16_t>(QStringLiteral("Alignment"), m_alignment, AlignLeft);
    bag.write<std::int16_t>(QStringLiteral("BackStyle"), m_backStyle, Opaque);
    bag.write(QStringLiteral("WordWrap"), m_wordWrap, false);
    bag.write(QStringLiteral("BackColor"), host::Colour{m_backColor}, host::Colour{DefaultBack});
    bag.write(QStringLiteral("ForeColor"), host::Colour{m_foreColor}, host::Colour{DefaultFore});
    bag.write(QStringLiteral("Font"), font(), ambientFont());
}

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
