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
    Q_PROPERTY(eInputStates AllowedInput READ AllowedInput WRITE setAllowedInput)
    Q_PROPERTY(uint ArrowColour READ ArrowColour WRITE setArrowColour)
    Q_PROPERTY(uint ArrowHover READ ArrowHover WRITE setArrowHover)
    Q_PROPERTY(uint BackColour READ BackColour WRITE setBackColour)
    Q_PROPERTY(bool BevelAutoAdjust READ BevelAutoAdjust WRITE setBevelAutoAdjust)
    Q_PROPERTY(int BevelHeight READ BevelHeight WRITE setBevelHeight)
    Q_PROPERTY(eBiColourUsage BiColourUsage READ BiColourUsage WRITE setBiColourUsage)
    Q_PROPERTY(eBTNShape ButtonShape READ ButtonShape WRITE setButtonShape)
    Q_PROPERTY(eWHLShape FrameShape READ FrameShape WRITE setFrameShape)
    Q_PROPERTY(bool HideNotches READ HideNotches WRITE setHideNotches)
    Q_PROPERTY(int hWnd READ windowHandle)
    Q_PROPERTY(eINCRdrctn IncrementDirection READ IncrementDirection WRITE setIncrementDirection)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(eOrientation Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(bool SpinOver READ SpinOver WRITE setSpinOver)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(uint WheelElapsed READ WheelElapsed WRITE setWheelElapsed)
    Q_PROPERTY(uint WheelRemain READ WheelRemain WRITE setWheelRemain)

public:
    enum eInputStates : int { LockInput = 0, FromDevicesOnly = 1, FromDataOnly = 2, AllowAllInput = 3 };
    enum eBiColourUsage : int { Never = 0, WithWheelGrab = 1, WithControlFocus = 2, Always = 3 };
    /// The arrow buttons' shapes; square, circular and rounded square are
    /// bevelled as the rectangle, circle and rounded rectangle of the same codes.
    enum eBTNShape : int { NoButtons = -1, SquareButtons = 0, CircularButtons = 1, RoundedSquareButtons = 2 };
    /// The frame's shapes: the bevel shapes without the circle, by the same codes.
    enum eWHLShape : int { Rectangular = 0, RoundedRectangle = 2, Capsule = 3 };
    enum eINCRdrctn : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    enum eOrientation : int { Horizontal = 0, Vertical = 1 };
    Q_ENUM(eInputStates)
    Q_ENUM(eBiColourUsage)
    Q_ENUM(eBTNShape)
    Q_ENUM(eWHLShape)
    Q_ENUM(eINCRdrctn)
    Q_ENUM(eOrientation)

    struct EnumMember {
        int value;
        const char* name;
    };
    static std::span<const EnumMember> members(const char* enumeration); ///< "eInputStates", ...

    static constexpr int InputFromDevices = 1; ///< bits of AllowedInput
    static constexpr int InputFromData = 2;
    static constexpr int RepeatIntervalMs = 50;
    static constexpr int PixelsPerStep = 3;
    static constexpr int MinThickness = 16;
    static constexpr int MaxLength = 4096; ///< longer wheels are cut to this
    static constexpr int MaxBevelHeight = 64;
    /// Turns longer than this many pixels are drawn at their end only (the
    /// events still come for every pixel).
    static constexpr int MaxAnimatedPixels = 300;

    /// Button states: bit 1 pressed, bit 2 hover (the cell shown).
    static constexpr int ButtonPressed = 1;
    static constexpr int ButtonHover = 2;

    explicit qelWHEEL(QWidget* parent = nullptr);
    ~qelWHEEL() override;

    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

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

    /// What the control shows, the 27-line strip, and the places of its parts.
    const QImage& image() const { return m_surface; }
    const QImage& picWHEEL() const { return m_picWHEEL; }
    QRect frameBox() const { return m_frameBox; }
    QRect wheelArea() const;
    QRect firstButtonBox() const;  ///< top or left
    QRect secondButtonBox() const; ///< bottom or right
    int phase() const { return m_phase; }
    int buttonState(int which) const { return m_buttonState[which]; }

    /// Turns the wheel by n pixels (signed), as a drag or a held button does.
    void Rotate(int n);

signals:
    void Change();
    void Spin(short SpinSign);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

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
