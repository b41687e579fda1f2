/*
 * Draws border-only shapes whose colour and width live in a shared base, BorderShape, which stores
 * and loads them through its static property table. Both rows repaint on change, and the width
 * stays at MinBorderWidth or more whether it comes from a setter or from the bag. ShapeOutline
 * paints four edge strips and LineShape paints one centred strip, both in the colour from
 * borderColour.
 */
#include "app/windows/controls/ShapeOutline.h"

#include "app/windows/controls/ColourControl.h"
#include "host/PropertyTable.h"

#include <algorithm>

#include <QPainter>

namespace tessivane::windows {

BorderShape::BorderShape(QWidget* parent) : HostedControl(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

// In bag order; an equal value changes nothing. A width below one pixel,
// set or stored, is one pixel.
struct BorderShape::Properties : host::PropertyTable<BorderShape> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    ColourRow BorderColor{*this, "BorderColor", &Self::m_borderColor, DefaultBorderColor, &Self::redraw};
    Row<std::int16_t> BorderWidth{*this,
                                  "BorderWidth",
                                  [](const Self& c) { return c.m_borderWidth; },
                                  [](Self& c, const std::int16_t& w) { c.m_borderWidth = std::max(MinBorderWidth, w); },
                                  host::always(MinBorderWidth),
                                  host::always(MinBorderWidth),
                                  &Self::redraw};
};

const BorderShape::Properties& BorderShape::properties() { return host::propertyTable<Properties>(); }

QColor BorderShape::borderColour() const
{
    // A palette colour still shows on a fixed background below the shape.
    if (host::isSystemColour(m_borderColor))
        return host::readableOn(host::toQColor(m_borderColor), colourBehind(this));
    // A fixed colour is drawn as given, never adjusted.
    return host::toQColor(m_borderColor);
}

void BorderShape::setBorderColor(uint colour) { properties().BorderColor.set(*this, colour); }
void BorderShape::setBorderWidth(short width) { properties().BorderWidth.set(*this, std::max(MinBorderWidth, width)); }

void BorderShape::redraw() { update(); }

void BorderShape::initProperties() { properties().initialise(*this); }
void BorderShape::readProperties(const host::PropertyBag& bag) { properties().read(*this, bag); }
void BorderShape::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void ShapeOutline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = borderColour();
    const int w = BorderWidth();
    // The strips are top, bottom, left and right, each w pixels thick; they overlap at the
    // corners, and a width over half the size fills the whole control.
    p.fillRect(0, 0, width(), w, c);
    p.fillRect(0, height() - w, width(), w, c);
    p.fillRect(0, 0, w, height(), c);
    p.fillRect(width() - w, 0, w, height(), c);
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = BorderWidth();
    // A square control counts as wide and gets a horizontal line. The line is centred by integer
    // halving: a height of 7 and a width of 2 put it at y 2.
    if (width() >= height())
        p.fillRect(0, (height() - w) / 2, width(), w, borderColour());
    else
        p.fillRect((width() - w) / 2, 0, w, height(), borderColour());
}

} // namespace tessivane::windows
