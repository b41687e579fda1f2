#include "app/windows/controls/ShapeOutline.h"

#include "host/SystemColours.h"

#include <QPainter>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBorder = host::SysColour::WindowText;
constexpr short DefaultWidth = 1;

// The shapes only draw; pointer input goes to what lies beneath.
void makeTransparent(QWidget* w) { w->setAttribute(Qt::WA_TransparentForMouseEvents); }
} // namespace

ShapeOutline::ShapeOutline(QWidget* parent) : HostedControl(parent), m_borderColor(DefaultBorder) { makeTransparent(this); }

void ShapeOutline::setBorderColor(uint colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BorderColor"));
}

void ShapeOutline::setBorderWidth(short width)
{
    width = std::max<short>(1, width);
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
    notifyPropertyChanged(QStringLiteral("BorderWidth"));
}

void ShapeOutline::readProperties(const host::PropertyBag& bag)
{
    m_borderColor = bag.read(QStringLiteral("BorderColor"), host::Colour{DefaultBorder}).value;
    m_borderWidth = std::max<short>(1, bag.read<std::int16_t>(QStringLiteral("BorderWidth"), DefaultWidth));
}

void ShapeOutline::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BorderColor"), host::Colour{m_borderColor}, host::Colour{DefaultBorder});
    bag.write<std::int16_t>(QStringLiteral("BorderWidth"), m_borderWidth, DefaultWidth);
}

void ShapeOutline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = host::toQColor(m_borderColor);
    const int w = m_borderWidth;
    p.fillRect(0, 0, width(), w, c);
    p.fillRect(0, height() - w, width(), w, c);
    p.fillRect(0, 0, w, height(), c);
    p.fillRect(width() - w, 0, w, height(), c);
}

LineShape::LineShape(QWidget* parent) : HostedControl(parent), m_borderColor(DefaultBorder) { makeTransparent(this); }

void LineShape::setBorderColor(uint colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BorderColor"));
}

void LineShape::setBorderWidth(short width)
{
    width = std::max<short>(1, width);
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
    notifyPropertyChanged(QStringLiteral("BorderWidth"));
}

void LineShape::readProperties(const host::PropertyBag& bag)
{
    m_borderColor = bag.read(QStringLiteral("BorderColor"), host::Colour{DefaultBorder}).value;
    m_borderWidth = std::max<short>(1, bag.read<std::int16_t>(QStringLiteral("BorderWidth"), DefaultWidth));
}

void LineShape::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BorderColor"), host::Colour{m_borderColor}, host::Colour{DefaultBorder});
    bag.write<std::int16_t>(QStringLiteral("BorderWidth"), m_borderWidth, DefaultWidth);
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = host::toQColor(m_borderColor);
    const int w = m_borderWidth;
    if (width() >= height())
        p.fillRect(0, (height() - w) / 2, width(), w, c);
    else
        p.fillRect((width() - w) / 2, 0, w, height(), c);
}

} // namespace tessivane::windows
