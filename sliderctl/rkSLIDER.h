#pragma once
#include "host/HostedControl.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"
#include "sliderctl/Export.h"

#include <QImage>
#include <cstdint>

class QLabel;

/// The slider library (rkSLIDERCTL).
namespace sliderctl {

/// A slider: a groove with tick marks painted into the control's persistent
/// image, and a separate arrow element (`imgARROW`) lying above it that the
/// user drags, or moves by releasing a mouse button on the groove or with the
/// keys. Horizontal when wider than high, vertical otherwise; the orientation
/// is decided afresh every time it paints or places the arrow.
///
/// Positions along the track are in twips (15 to a pixel): from the left edge
/// when horizontal, from the bottom edge when vertical. The arrow sits on whole
/// pixels (the pixel containing its computed twips position), and its left and
/// top in twips are read back from there, so a drag and a release on the
/// groove at the same pointer position give the same value.
class SLIDERCTL_EXPORT rkSLIDER : public host::HostedControl {
    Q_OBJECT
    /// The colour of the groove's face and of the control's background:
    /// default 0x8000000F (button face). Colours are 0x00BBGGRR, or
    /// 0x80000000 plus a system colour index.
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    /// Whether the slider takes the mouse and the keys: default true.
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    /// The window handle (read-only).
    Q_PROPERTY(int hwnd READ windowHandle)
    /// The picture of the custom pointer: default none.
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    /// The pointer over the control: default host::MousePointers::Default.
    Q_PROPERTY(host::MousePointers::ePointer MousePointer READ MousePointer WRITE setMousePointer)
    // Max before Min: a form's code sets them in this order, and each keeps
    // Min below Max, so a Min above the constructed Max of 0 would be cut.
    /// The value at the right (or top) end: default 100 (0 when only
    /// constructed); any int, kept above Min (a Max not above Min becomes Min + 1).
    Q_PROPERTY(int Max READ Max WRITE setMax)
    /// The value at the left (or bottom) end: default 0; any int, kept below
    /// Max (a Min not below Max becomes Max - 1).
    Q_PROPERTY(int Min READ Min WRITE setMin)
    /// The value the arrow shows: default 0; a value outside Min..Max, or
    /// between two whole percentages of the track, is corrected by the
    /// arrow's placement (raising Change()).
    Q_PROPERTY(int Value READ Value WRITE setValue)
    /// The number of tick marks along the groove: default 10 (0 when only
    /// constructed); 0 or more, a negative count is taken as 0.
    Q_PROPERTY(int Ticks READ Ticks WRITE setTicks)
    /// The picture of the draggable arrow: default the built-in arrow (none
    /// when only constructed).
    Q_PROPERTY(QImage ArrowPicture READ ArrowPicture WRITE setArrowPicture)
    /// The colour of the groove's shadow edges and tick marks: default
    /// 0x80000010 (button shadow).
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE setShadowColor)
    /// Whether a focus frame is drawn while the slider has the focus:
    /// default false; takes effect at the next change of focus.
    Q_PROPERTY(bool FocusRect READ FocusRect WRITE setFocusRect)
    /// The colour of the groove's lit edges: default 0x00FFFFFF (white).
    Q_PROPERTY(uint HighlightColor READ HighlightColor WRITE setHighlightColor)

public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;   ///< BackColor's default
    static constexpr host::OleColour DefaultShadowColor = host::SysColour::ButtonShadow; ///< ShadowColor's default
    static constexpr host::OleColour DefaultHighlightColor = 0x00FFFFFFu;              ///< HighlightColor's default
    static constexpr int DefaultMin = 0;    ///< Min's default
    static constexpr int DefaultMax = 100;  ///< Max's default
    static constexpr int DefaultValue = 0;  ///< Value's default
    static constexpr int DefaultTicks = 10; ///< Ticks' default
    /// A page (PageUp, PageDown) is this fraction of the range.
    static constexpr int PagesPerRange = 10;

    /// A slider with its constructed values (Min, Max, Value and Ticks 0,
    /// no arrow picture): a host or a designer then calls initProperties()
    /// or readProperties().
    explicit rkSLIDER(QWidget* parent = nullptr);
    ~rkSLIDER() override;

    ///@{
    /// See the property of the same name.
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
    ///@}

    /// Whether the arrow is being dragged.
    bool Dragging() const { return m_dragging; }
    /// Horizontal when wider than high.
    bool isHorizontal() const { return width() > height(); }

    /// Value <-> position along the track, in twips. A value turns into a
    /// whole percentage of the track; a position turns into a value through a
    /// single-precision fraction. With Min equal to Max (only a bag can store
    /// that) a value has no position: ValueToX/ValueToY give 0 and placing the
    /// arrow for the value is skipped.
    ///@{
    float ValueToX(int value) const;
    ///@}
    /// The position of `value`, in twips measured from the bottom edge.
    float ValueToY(int value) const;
    /// The value at `x` twips from the left edge.
    int XToValue(float x) const;
    /// The value at `d` twips from the top edge.
    int YToValue(float d) const;

    /// Moves the arrow's centre to p (clamped so the arrow stays inside) and
    /// takes the value under p; a value that differs is stored and Change raised.
    void MoveArrowTo(float p);
    /// Moves the value by key code, within Min..Max: Left (37) and Down (40)
    /// lower it by one, Right (39) and Up (38) raise it by one, PageDown (34)
    /// and PageUp (33) by a page, Home (36) and End (35) go to Min and Max;
    /// every other code changes nothing. Raises Change after a move.
    void StepByKey(short keyCode);
    /// A page: a tenth of the range, rounded, at least one.
    int pageStep() const;
    /// Repaints the groove into the persistent image.
    void PaintTrack(bool withFocusFrame);

    /// The persistent image of the groove (the arrow is not in it).
    const QImage& image() const { return m_image; }
    /// The arrow element's geometry in pixels, relative to the control.
    QRect arrowGeometry() const;
    /// The arrow's left in twips.
    float arrowLeft() const;
    /// The arrow's top in twips.
    float arrowTop() const;

    /// Gives a new control the defaults of its properties.
    void initProperties() override;
    /// Loads the properties in the bag order Ticks, FocusRect, BackColor,
    /// Enabled, MouseIcon, MousePointer, Min, Max, Value, ArrowPicture,
    /// ShadowColor, HighlightColor.
    void readProperties(const host::PropertyBag& bag) override;
    /// Saves the properties in the bag order; defaults are not written.
    void writeProperties(host::PropertyBag& bag) const override;

signals:
    /// A click: a press and a release of the left button on the control.
    void Click();
    /// A double click of the left button.
    void DblClick();
    /// A key went down: its key code (which a handler may change) and the
    /// shift state (1 shift, 2 control, 4 alt).
    void KeyDown(short& KeyCode, short& Shift);
    /// A character was typed: its code, which a handler may change.
    void KeyPress(short& KeyAscii);
    /// A key came up: its key code and the shift state.
    void KeyUp(short& KeyCode, short& Shift);
    /// A mouse button went down: Button 1 left, 2 right, 4 middle; the shift
    /// state; the position in twips from the control's top-left corner.
    void MouseDown(short& Button, short& Shift, float& x, float& Y);
    /// The mouse moved over the control (as MouseDown()).
    void MouseMove(short& Button, short& Shift, float& x, float& Y);
    /// A mouse button came up (as MouseDown()).
    void MouseUp(short& Button, short& Shift, float& x, float& Y);
    /// The control was resized.
    void Resize();
    /// Value changed by the user or by the arrow's placement.
    void Change();

protected:
    ///@{
    /// Reimplemented from QWidget: draws the groove, moves the arrow, and
    /// raises the events.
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
    ///@}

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
