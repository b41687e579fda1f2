#pragma once
#include "host/HostedControl.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"
#include "sliderctl/Export.h"

#include <QImage>
#include <cstdint>

class QLabel;

namespace sliderctl {

// A slider: a groove with tick marks painted into the control's persistent
// image, and a separate arrow element (`imgARROW`) lying above it that the
// user drags, or moves by releasing a mouse button on the groove or with the
// keys. Horizontal when wider than high, vertical otherwise; the orientation
// is decided afresh every time it paints or places the arrow.
//
// Positions along the track are in twips (15 to a pixel): from the left edge
// when horizontal, from the bottom edge when vertical. The arrow sits on whole
// pixels (the pixel containing its computed twips position), and its left and
// top in twips are read back from there, so a drag and a release on the
// groove at the same pointer position give the same value.
class SLIDERCTL_EXPORT rkSLIDER : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int hwnd READ windowHandle)
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(short MousePointer READ MousePointer WRITE setMousePointer)
    // Max before Min: a form's code sets them in this order, and each keeps
    // Min below Max, so a Min above the constructed Max of 0 would be cut.
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int Ticks READ Ticks WRITE setTicks)
    Q_PROPERTY(QImage ArrowPicture READ ArrowPicture WRITE setArrowPicture)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(bool FocusRect READ FocusRect WRITE setFocusRect)
    Q_PROPERTY(uint HighlightColor READ HighlightColor WRITE setHighlightColor)

public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;
    static constexpr host::OleColour DefaultShadowColor = host::SysColour::ButtonShadow;
    static constexpr host::OleColour DefaultHighlightColor = 0x00FFFFFFu;
    static constexpr int DefaultMin = 0;
    static constexpr int DefaultMax = 100;
    static constexpr int DefaultValue = 0;
    static constexpr int DefaultTicks = 10;
    static constexpr int PagesPerRange = 10;

    explicit rkSLIDER(QWidget* parent = nullptr);
    ~rkSLIDER() override;

    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool on);
    int Min() const { return m_min; }
    void setMin(int value);
    int Max() const { return m_max; }
    void setMax(int value);
    int Value() const { return m_value; }
    void setValue(int value);
    int Ticks() const { return m_ticks; }
    void setTicks(int ticks);
    QImage ArrowPicture() const { return m_arrowPicture; }
    void setArrowPicture(const QImage& picture);
    uint ShadowColor() const { return m_shadowColor; }
    void setShadowColor(uint colour);
    bool FocusRect() const { return m_focusRect; }
    void setFocusRect(bool on);
    uint HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(uint colour);

    bool Dragging() const { return m_dragging; }
    bool isHorizontal() const { return width() > height(); }

    // Value <-> position along the track, in twips. A value turns into a
    // whole percentage of the track; a position turns into a value through a
    // single-precision fraction. With Min equal to Max (only a bag can store
    // that) a value has no position: ValueToX/ValueToY give 0 and placing the
    // arrow for the value is skipped.
    float ValueToX(int value) const;
    float ValueToY(int value) const; // measured from the bottom edge
    int XToValue(float x) const;
    int YToValue(float d) const; // d measured from the top edge

    // Moves the arrow's centre to p (clamped so the arrow stays inside) and
    // takes the value under p; a value that differs is stored and Change raised.
    void MoveArrowTo(float p);
    // Moves the value by key code, within Min..Max: Left (37) and Down (40)
    // lower it by one, Right (39) and Up (38) raise it by one, PageDown (34)
    // and PageUp (33) by a page, Home (36) and End (35) go to Min and Max;
    // every other code changes nothing. Raises Change after a move.
    void StepByKey(short keyCode);
    // A page: a tenth of the range, rounded, at least one.
    int pageStep() const;
    // Repaints the groove into the persistent image.
    void PaintTrack(bool withFocusFrame);

    // The persistent image of the groove (the arrow is not in it).
    const QImage& image() const { return m_image; }
    // The arrow element's geometry in pixels, relative to the control.
    QRect arrowGeometry() const;
    // The arrow's left and top in twips.
    float arrowLeft() const;
    float arrowTop() const;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseDown(short& Button, short& Shift, float& x, float& Y);
    void MouseMove(short& Button, short& Shift, float& x, float& Y);
    void MouseUp(short& Button, short& Shift, float& x, float& Y);
    void Resize();
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double trackWidth() const;  // W in twips
    double trackHeight() const; // H in twips
    bool hasRange() const { return m_min != m_max; }
    // Whole percentage of the track for a value (clamped into Min..Max).
    std::int64_t percentFor(int value) const;
    // R(f x (Max - Min) + Min) for the fraction f of `length` at `pos` (clamped).
    std::int64_t valueAlong(double pos, double length) const;
    void showArrowPicture(const QImage& picture);
    // Places the arrow for the current value; skipped on a zero range.
    void placeArrowForValue();
    void setArrowPosition(double leftTwips, double topTwips);
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    // What a change of a look property redraws: the groove, without the focus frame.
    void repaintLook();
    // Arrow events carry the arrow's left/top plus the pointer's offset on it.
    void arrowMouse(QMouseEvent* event);
    void raiseMouse(void (rkSLIDER::*signal)(short&, short&, float&, float&), QMouseEvent* event, QPointF twips);

    bool m_dragging = false;
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
    int m_ticks = 0;
    bool m_focusRect = false;
    host::OleColour m_shadowColor = 0;
    host::OleColour m_highlightColor = 0;
    host::OleColour m_backColor = DefaultBackColor;
    QImage m_arrowPicture;
    QImage m_image;
    QLabel* m_imgARROW = nullptr;
    bool m_surfacePressed = false;
};

} // namespace sliderctl
