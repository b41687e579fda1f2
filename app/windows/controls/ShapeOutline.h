#pragma once

#include "host/HostedControl.h"
#include "host/SystemColours.h"

#include <cstdint>

namespace tessivane::windows {

// What the drawn shapes share: a border colour and width ("BorderColor",
// "BorderWidth" in pixels, at least 1), no input of their own (pointer
// input goes to what lies beneath).
class BorderShape : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(short BorderWidth READ BorderWidth WRITE setBorderWidth)
public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBorderColor = host::SysColour::WindowText;
    static constexpr std::int16_t MinBorderWidth = 1;

    explicit BorderShape(QWidget* parent = nullptr);

    uint BorderColor() const { return m_borderColor; }
    void setBorderColor(uint colour);
    short BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(short width);

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    QColor borderColour() const;

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void redraw();

    host::OleColour m_borderColor = DefaultBorderColor;
    std::int16_t m_borderWidth = MinBorderWidth;
};

// A rectangle outline drawn just inside the control's edges; the inside
// shows what lies beneath.
class ShapeOutline : public BorderShape {
    Q_OBJECT
public:
    using BorderShape::BorderShape;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A straight line across the control: horizontal through its middle when
// it is wider than tall, else vertical.
class LineShape : public BorderShape {
    Q_OBJECT
public:
    using BorderShape::BorderShape;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessivane::windows
