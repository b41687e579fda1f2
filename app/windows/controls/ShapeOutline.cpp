#include "app/windows/controls/ShapeOutline.h"

#include "host/SystemColours.h"

#include <QPainter>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBorder = host::SysColour::WindowText;
constexpr short DefaultWidth = 1;
} // namespace

BorderShape::BorderShape(QWidget* parent) : HostedControl(parent), m_borderColor(DefaultBorder)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor BorderShape::borderColour() const { return host::toQColor(m_borderColor); }

void BorderShape::setBorderColor(uint colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BorderColor"));
}

void BorderShape::setBorderWidth(short width)
{
    width = std::max(DefaultWidth, width);
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
    notifyPropertyChanged(QStringLiteral("BorderWidth"));
}

void BorderShape::readProperties(const host::PropertyBag& bag)
{
    m_borderColor = bag.read(QStringLiteral("BorderColor"), host::Colour{DefaultBorder}).value;
    m_borderWidth = std::max(DefaultWidth, bag.read<std::int16_t>(QStringLiteral("BorderWidth"), DefaultWidth));
}

void BorderShape::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BorderColor"), host::Colour{m_borderColor}, host::Colour{DefaultBorder});
    bag.write<std::int16_t>(QStringLiteral("BorderWidth"), m_borderWidth, DefaultWidth);
}

void ShapeOutline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = borderColour();
    const int w = BorderWidth();
    p.fillRect(0, 0, width(), w, c);
    p.fillRect(0, height() - w, width(), w, c);
    p.fillRect(0, 0, w, height(), c);
    p.fillRect(width() - w, 0, w, height(), c);
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = BorderWidth();
    if (width() >= height())
        p.fillRect(0, (height() - w) / 2, width(), w, borderColour());
    else
        p.fillRect((width() - w) / 2, 0, w, height(), borderColour());
}

} // namespace tessivane::windows
