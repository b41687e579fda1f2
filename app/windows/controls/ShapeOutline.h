#pragma once

#include "host/HostedControl.h"

namespace tessivane::windows {

// A rectangle outline drawn just inside the control's edges, "BorderWidth"
// pixels wide in "BorderColor"; the inside shows what lies beneath.
class ShapeOutline : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(short BorderWidth READ BorderWidth WRITE setBorderWidth)
public:
    explicit ShapeOutline(QWidget* parent = nullptr);

    uint BorderColor() const { return m_borderColor; }
    void setBorderColor(uint colour);
    short BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(short width);

    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint m_borderColor;
    short m_borderWidth = 1;
};

// A straight line across the control: horizontal through its middle when
// it is wider than tall, else vertical; "BorderWidth" pixels thick.
class LineShape : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(short BorderWidth READ BorderWidth WRITE setBorderWidth)
public:
    explicit LineShape(QWidget* parent = nullptr);

    uint BorderColor() const { return m_borderColor; }
    void setBorderColor(uint colour);
    short BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(short width);

    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint m_borderColor;
    short m_borderWidth = 1;
};

} // namespace tessivane::windows
