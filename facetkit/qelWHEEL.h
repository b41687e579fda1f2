#pragma once
#include "facetkit/Export.h"
#include "host/HostedControl.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <span>

class QTimer;

/// The thumb wheel: a shaded cylinder with moving notches inside a ridged
/// frame, optionally between two bevelled arrow buttons. Dragging the wheel
/// or holding a button turns it; every three pixels of turning step the
/// 16-bit Value by one within Min and Max (wrapping round with SpinOver). The
/// wheel can show the part of the range passed and the part remaining in two
/// colours.
class FACETKIT_EXPORT qelWHEEL : public host::HostedControl {
    Q_OBJECT
    /// Which input turns the wheel: default AllowAllInput. Without
    /// FromDataOnly's bit, setting Min, Max or Value does nothing; without
    /// FromDevicesOnly's, the mouse and the keys do nothing.
    Q_PROPERTY(eInputStates AllowedInput READ AllowedInput WRITE setAllowedInput)
    /// The arrows' colour: default 0x80000012 (button text). Colours are
    /// 0x00BBGGRR, or 0x80000000 plus a system colour index.
    Q_PROPERTY(uint ArrowColour READ ArrowColour WRITE setArrowColour)
    /// The arrows' colour under the pointer: default 0x8000000E (highlight text).
    Q_PROPERTY(uint ArrowHover READ ArrowHover WRITE setArrowHover)
    /// The base colour of frame and buttons: default 0x8000000F (button face);
    /// a colour too dull or too dark to shade is made livelier.
    Q_PROPERTY(uint BackColour READ BackColour WRITE setBackColour)
    /// Whether the bevel height is worked out from the size: default true.
    Q_PROPERTY(bool BevelAutoAdjust READ BevelAutoAdjust WRITE setBevelAutoAdjust)
    /// The bevel height in pixels: default 0; 0 to MaxBevelHeight (other
    /// numbers are clamped). With BevelAutoAdjust it becomes 0 (automatic).
    Q_PROPERTY(int BevelHeight READ BevelHeight WRITE setBevelHeight)
    /// When the wheel shows the range passed and the range remaining in
    /// WheelElapsed and WheelRemain: default WithControlFocus.
    Q_PROPERTY(eBiColourUsage BiColourUsage READ BiColourUsage WRITE setBiColourUsage)
    /// The arrow buttons' shape: default CircularButtons; adding or removing
    /// the buttons lengthens or shortens the control by two thicknesses.
    Q_PROPERTY(eBTNShape ButtonShape READ ButtonShape WRITE setButtonShape)
    /// The frame's shape: default RoundedRectangle.
    Q_PROPERTY(eWHLShape FrameShape READ FrameShape WRITE setFrameShape)
    /// Whether the wheel is drawn without notches: default false.
    Q_PROPERTY(bool HideNotches READ HideNotches WRITE setHideNotches)
    /// The window handle (read-only).
    Q_PROPERTY(int hWnd READ windowHandle)
    /// Which way turning raises Value: default LeftToRight; a direction across
    /// the wheel (BottomToTop on a horizontal one, say) is ignored.
    Q_PROPERTY(eINCRdrctn IncrementDirection READ IncrementDirection WRITE setIncrementDirection)
    /// The largest Value: default 100; a 16-bit number (a wider one is cut to
    /// -32768..32767); a Max below Value or Min is refused with a message.
    Q_PROPERTY(int Max READ Max WRITE setMax)
    /// The smallest Value: default 0; a 16-bit number (a wider one is cut to
    /// -32768..32767); a Min above Value or Max is refused with a message.
    Q_PROPERTY(int Min READ Min WRITE setMin)
    /// Horizontal or vertical: default Horizontal; a change swaps the width and
    /// the height, and the increment direction with them.
    Q_PROPERTY(eOrientation Orientation READ Orientation WRITE setOrientation)
    /// Whether turning past Max goes on from Min, and past Min from Max:
    /// default true; without, turning stops at the bounds.
    Q_PROPERTY(bool SpinOver READ SpinOver WRITE setSpinOver)
    /// The value: default 50; Min to Max (another is refused with a message),
    /// a 16-bit number. Setting it turns the wheel there, raising Change() and
    /// Spin() on the way.
    Q_PROPERTY(int Value READ Value WRITE setValue)
    /// The colour of the range passed: default 0x8000000F (button face), made
    /// livelier as BackColour.
    Q_PROPERTY(uint WheelElapsed READ WheelElapsed WRITE setWheelElapsed)
    /// The colour of the range remaining: default 0x8000000E (highlight text),
    /// made livelier as BackColour.
    Q_PROPERTY(uint WheelRemain READ WheelRemain WRITE setWheelRemain)

public:
    /// Which input turns the wheel (bit 1 the mouse and the keys, bit 2 the properties).
    enum eInputStates : int { LockInput = 0, FromDevicesOnly = 1, FromDataOnly = 2, AllowAllInput = 3 };
    /// When the wheel shows its two colours.
    enum eBiColourUsage : int { Never = 0, WithWheelGrab = 1, WithControlFocus = 2, Always = 3 };
    /// The arrow buttons' shapes; square, circular and rounded square are
    /// bevelled as the rectangle, circle and rounded rectangle of the same codes.
    enum eBTNShape : int { NoButtons = -1, SquareButtons = 0, CircularButtons = 1, RoundedSquareButtons = 2 };
    /// The frame's shapes: the bevel shapes without the circle, by the same codes.
    enum eWHLShape : int { Rectangular = 0, RoundedRectangle = 2, Capsule = 3 };
    /// Which way turning raises Value.
    enum eINCRdrctn : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    /// Horizontal or vertical.
    enum eOrientation : int { Horizontal = 0, Vertical = 1 };
    Q_ENUM(eInputStates)
    Q_ENUM(eBiColourUsage)
    Q_ENUM(eBTNShape)
    Q_ENUM(eWHLShape)
    Q_ENUM(eINCRdrctn)
    Q_ENUM(eOrientation)

    /// A member of an enumeration: its value and its name as the user of the control sees it.
    struct EnumMember {
        int value;        ///< the member's value
        const char* name; ///< its name, with blanks
    };
    /// The members of `enumeration` ("eInputStates", ...); empty when unknown.
    static std::span<const EnumMember> members(const char* enumeration);

    ///@{
    /// Bits of AllowedInput.
    static constexpr int InputFromDevices = 1;
    static constexpr int InputFromData = 2;
    ///@}
    /// A held arrow button turns the wheel every this many milliseconds.
    static constexpr int RepeatIntervalMs = 50;
    /// Every this many pixels of turning step Value by one (see phase()).
    static constexpr int PixelsPerStep = 3;
    /// The smallest thickness, in pixels.
    static constexpr int MinThickness = 16;
    static constexpr int MaxLength = 4096; ///< longer wheels are cut to this
    /// The largest BevelHeight.
    static constexpr int MaxBevelHeight = 64;
    /// Turns longer than this many pixels are drawn at their end only (the
    /// events still come for every pixel).
    static constexpr int MaxAnimatedPixels = 300;

    ///@{
    /// Button states: bit 1 pressed, bit 2 hover (the cell shown).
    static constexpr int ButtonPressed = 1;
    static constexpr int ButtonHover = 2;
    ///@}

    /// A wheel with the defaults of its properties.
    explicit qelWHEEL(QWidget* parent = nullptr);
    /// Releases the images and the timer.
    ~qelWHEEL() override;

    /// Loads the properties in the bag order (that of the properties), without
    /// the setters' checks.
    void readProperties(const host::PropertyBag& bag) override;
    /// Saves the properties in the bag order; defaults are not written.
    void writeProperties(host::PropertyBag& bag) const override;

    ///@{
    /// See the property of the same name; every setter tells the host.
    eInputStates AllowedInput() const { return eInputStates(m_allowedInput); }
    void setAllowedInput(int input);
    uint ArrowColour() const { return m_arrowColour; }
    void setArrowColour(uint colour);
    uint ArrowHover() const { return m_arrowHover; }
    void setArrowHover(uint colour);
    uint BackColour() const { return m_backColour; }
    void setBackColour(uint colour);
    bool BevelAutoAdjust() const { return m_bevelAutoAdjust; }
    void setBevelAutoAdjust(bool on);
    short BevelHeight() const { return m_bevelHeight; }
    void setBevelHeight(int pixels);
    eBiColourUsage BiColourUsage() const { return eBiColourUsage(m_biColourUsage); }
    void setBiColourUsage(int usage);
    eBTNShape ButtonShape() const { return eBTNShape(m_buttonShape); }
    void setButtonShape(int shape);
    void setButtonShape(eBTNShape shape) { setButtonShape(static_cast<int>(shape)); }
    eWHLShape FrameShape() const { return eWHLShape(m_frameShape); }
    void setFrameShape(int shape);
    void setFrameShape(eWHLShape shape) { setFrameShape(static_cast<int>(shape)); }
    bool HideNotches() const { return m_hideNotches; }
    void setHideNotches(bool on);
    eINCRdrctn IncrementDirection() const { return eINCRdrctn(m_incrementDirection); }
    void setIncrementDirection(int direction);
    short Max() const { return m_max; }
    void setMax(int max);
    short Min() const { return m_min; }
    void setMin(int min);
    eOrientation Orientation() const { return eOrientation(m_orientation); }
    void setOrientation(int orientation);
    bool SpinOver() const { return m_spinOver; }
    void setSpinOver(bool on);
    short Value() const { return m_value; }
    void setValue(int value);
    uint WheelElapsed() const { return m_wheelElapsed; }
    void setWheelElapsed(uint colour);
    uint WheelRemain() const { return m_wheelRemain; }
    void setWheelRemain(uint colour);
    ///@}

    /// What the control shows, the 27-line strip, and the places of its parts.
    ///@{
    const QImage& image() const { return m_surface; }
    const QImage& picWHEEL() const { return m_picWHEEL; }
    QRect frameBox() const { return m_frameBox; }
    ///@}
    /// Where the wheel turns, inside the frame.
    QRect wheelArea() const;
    ///@{
    /// The arrow buttons' boxes: first top or left, second bottom or right.
    QRect firstButtonBox() const;
    QRect secondButtonBox() const;
    ///@}
    /// The notches' phase, 0 to 8: every third pixel of turning steps Value.
    int phase() const { return m_phase; }
    /// The state of button `which` (0 first, 1 second): ButtonPressed, ButtonHover.
    int buttonState(int which) const { return m_buttonState[which]; }

    /// Turns the wheel by n pixels (signed), as a drag or a held button does.
    void Rotate(int n);

signals:
    /// Value changed.
    void Change();
    /// The wheel turned one pixel: SpinSign 1 or -1, the way it turned.
    void Spin(short SpinSign);

protected:
    ///@{
    /// Reimplemented from QWidget: draws the wheel, turns it with the mouse and
    /// follows the focus.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    ///@}

private:
    bool vertical() const { return m_orientation == Vertical; }
    bool hasButtons() const { return m_buttonShape != static_cast<int>(eBTNShape::NoButtons); }
    int thickness() const { return vertical() ? width() : height(); }
    /// The size the wheel takes for the one asked: its thickness and length
    /// within their limits, long enough for its buttons.
    QSize fittedSize(int W, int H) const;
    QRegion frameRegion(QRect frame, int W, int H) const;
    QRegion buttonRegion(QRect box, int T) const;
    void fullResize();
    void BuildWheel();
    void BuildButtonCells();
    void DrawArrowsOnCells();
    void BuildWheelStrip();
    void ComposeWheel();
    void onTimer();
    int buttonAt(QPoint p) const; ///< 0 first, 1 second, -1 neither
    void refuse(const QString& title, const QString& text);
    static std::int16_t sixteenBits(int value);

    /// The design-time properties, in bag order, with their defaults (the
    /// same for a new control and for a bag without the name).
    struct Properties; ///< the property rows, in bag order
    static const Properties& properties();
    static constexpr std::int16_t DefaultMin = 0;
    static constexpr std::int16_t DefaultMax = 100;
    static constexpr std::int16_t DefaultValue = 50;
    std::int32_t m_allowedInput = AllowAllInput;
    host::OleColour m_arrowColour = host::SysColour::ButtonText;
    host::OleColour m_arrowHover = host::SysColour::HighlightText;
    host::OleColour m_backColour = host::SysColour::ButtonFace;
    bool m_bevelAutoAdjust = true;
    std::int16_t m_bevelHeight = 0;
    std::int32_t m_biColourUsage = WithControlFocus;
    std::int32_t m_buttonShape = static_cast<int>(eBTNShape::CircularButtons);
    std::int32_t m_frameShape = static_cast<int>(eWHLShape::RoundedRectangle);
    bool m_hideNotches = false;
    std::int32_t m_incrementDirection = LeftToRight;
    std::int16_t m_max = DefaultMax;
    std::int16_t m_min = DefaultMin;
    std::int32_t m_orientation = Horizontal;
    bool m_spinOver = true;
    std::int16_t m_value = DefaultValue;
    host::OleColour m_wheelElapsed = host::SysColour::ButtonFace;
    host::OleColour m_wheelRemain = host::SysColour::HighlightText;

    int m_phase = 0;
    int m_buttonState[2] = {0, 0};
    bool m_dragging = false;
    bool m_focus = false;
    bool m_loading = false;
    bool m_resizing = false;
    bool m_terminating = false;
    bool m_animating = true;
    QPoint m_last;
    QRect m_frameBox;
    QRegion m_ring;
    QRegion m_frameRegion;
    QRegion m_buttonRegion[2];
    QImage m_picFRAME;
    QImage m_picTOPLFT;
    QImage m_picBTMRHT;
    QImage m_picWHEEL;
    QImage m_surface;
    QTimer* m_tmrWHEEL = nullptr;
};
