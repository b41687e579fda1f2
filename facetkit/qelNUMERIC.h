#pragma once
#include "facetkit/Export.h"
#include "facetkit/NumericDrawing.h"
#include "host/HostedControl.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"

#include <QImage>
#include <QRegion>
#include <QVariant>
#include <array>
#include <span>

class QLabel;

/// The calculator-style number display: a sunken bevelled well, optionally
/// with a drop shadow inside, showing NumericText in the control's font
/// (shrunk down to 8 points when it does not fit), and a status line of five
/// small labels that show and cycle the base, the format, the angle unit, the
/// function shift and the trigonometry type. Value is formatted into
/// NumericText by base and format; a NumericText set is read back into Value.
class FACETKIT_EXPORT qelNUMERIC : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(eAngles ActiveAngle READ ActiveAngle WRITE setActiveAngle)
    Q_PROPERTY(eBase ActiveBase READ ActiveBase WRITE setActiveBase)
    Q_PROPERTY(eFormat ActiveFormat READ ActiveFormat WRITE setActiveFormat)
    Q_PROPERTY(eFunction ActiveFunction READ ActiveFunction WRITE setActiveFunction)
    Q_PROPERTY(eTrigonometry ActiveTrigonometry READ ActiveTrigonometry WRITE setActiveTrigonometry)
    Q_PROPERTY(eAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(eNumShape Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(bool BevelAutoAdjust READ BevelAutoAdjust WRITE setBevelAutoAdjust)
    Q_PROPERTY(int BevelHeight READ BevelHeight WRITE setBevelHeight)
    Q_PROPERTY(bool DropShadow READ DropShadow WRITE setDropShadow)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int FixDecimals READ FixDecimals WRITE setFixDecimals)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(uint FrameColour READ FrameColour WRITE setFrameColour)
    Q_PROPERTY(int hWnd READ windowHandle)
    Q_PROPERTY(uint InteriorColour READ InteriorColour WRITE setInteriorColour)
    Q_PROPERTY(uint NumericColour READ NumericColour WRITE setNumericColour)
    Q_PROPERTY(QString NumericText READ NumericText WRITE setNumericText)
    Q_PROPERTY(uint StatusColour READ StatusColour WRITE setStatusColour)
    Q_PROPERTY(eStatusPosition StatusPosition READ StatusPosition WRITE setStatusPosition)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    /// The display's shapes: the bevel shapes without the circle, by the same codes.
    enum eNumShape : int { Rectangular = 0, RoundedRectangle = 2, Capsule = 3 };
    enum eAlignment : int { JustifyLeft = 0, JustifyCentre = 1, JustifyRight = 2 };
    enum eAngles : int { Degrees = 0, Radians = 1, Gradians = 2 };
    enum eBase : int { Binary = 2, Octal = 8, Decimal = 10, Hexadecimal = 16 };
    enum eFormat : int { Float = 0, Fixed = 1, Scientific = 2, Engineering = 3 };
    enum eFunction : int { Standard = 0, Inverse = -1 };
    enum eTrigonometry : int { Regular = 0, Hyperbolic = -1 };
    enum eStatusPosition : int { Above = 0, NoStatus = 1, Beneath = 2 };
    enum ePropertyChanged : int {
        NumberBase = 0,
        AngleType = 1,
        DisplayFormat = 2,
        FunctionShift = 3,
        TrigonometryType = 4
    };
    Q_ENUM(eNumShape)
    Q_ENUM(eAlignment)
    Q_ENUM(eAngles)
    Q_ENUM(eBase)
    Q_ENUM(eFormat)
    Q_ENUM(eFunction)
    Q_ENUM(eTrigonometry)
    Q_ENUM(eStatusPosition)

    struct EnumMember {
        int value;
        const char* name;
    };
    static std::span<const EnumMember> members(const char* enumeration); ///< "eNumShape", "eBase", ...

    static constexpr int MinWidth = 60;
    static constexpr int MinHeight = 30;
    static constexpr int MaxSize = 2048; ///< larger sizes are cut to this (even)
    static constexpr int MinTextPoints = 8;
    static constexpr int MaxBevelHeight = 64;
    static constexpr std::uint8_t DefaultFixDecimals = 8;
    static constexpr const char* DefaultToolTip = "Numeric Display";
    /// A bag written without these two colours means button text, whereas a
    /// new control starts with window text and highlight.
    static constexpr host::OleColour StoredDefaultStatusColour = host::SysColour::ButtonText;
    static constexpr host::OleColour StoredDefaultNumericColour = host::SysColour::ButtonText;

    /// The five status labels, in the order of the status line.
    enum StatusLabel : int { LabelBase = 0, LabelFormat, LabelAngle, LabelFunction, LabelTrigonometry };

    explicit qelNUMERIC(QWidget* parent = nullptr);
    ~qelNUMERIC() override;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

    eAngles ActiveAngle() const { return eAngles(m_activeAngle); }
    void setActiveAngle(int angle);
    eBase ActiveBase() const { return eBase(m_activeBase); }
    void setActiveBase(int base);
    eFormat ActiveFormat() const { return eFormat(m_activeFormat); }
    void setActiveFormat(int format);
    eFunction ActiveFunction() const { return eFunction(m_activeFunction); }
    void setActiveFunction(int function);
    eTrigonometry ActiveTrigonometry() const { return eTrigonometry(m_activeTrigonometry); }
    void setActiveTrigonometry(int trigonometry);
    eAlignment Alignment() const { return eAlignment(m_alignment); }
    void setAlignment(int alignment);
    eNumShape Appearance() const { return eNumShape(m_appearance); }
    void setAppearance(int shape);
    void setAppearance(eNumShape shape) { setAppearance(static_cast<int>(shape)); }
    bool BevelAutoAdjust() const { return m_bevelAutoAdjust; }
    void setBevelAutoAdjust(bool on);
    short BevelHeight() const { return m_bevelHeight; }
    void setBevelHeight(int pixels); ///< clamped to 0..MaxBevelHeight
    bool DropShadow() const { return m_dropShadow; }
    void setDropShadow(bool on);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool on);
    int FixDecimals() const { return m_fixDecimals; }
    void setFixDecimals(int decimals); ///< 1 to 14, else a message and no change
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    uint FrameColour() const { return m_frameColour; }
    void setFrameColour(uint colour);
    uint InteriorColour() const { return m_interiorColour; }
    void setInteriorColour(uint colour);
    uint NumericColour() const { return m_numericColour; }
    void setNumericColour(uint colour);
    QString NumericText() const { return m_numericText; }
    void setNumericText(const QString& text);
    uint StatusColour() const { return m_statusColour; }
    void setStatusColour(uint colour);
    eStatusPosition StatusPosition() const { return eStatusPosition(m_statusPosition); }
    void setStatusPosition(int position); ///< kept in one byte
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    double Value() const { return m_value; }
    void setValue(double value); ///< NaN is refused, infinities clamp to the largest doubles

    Q_INVOKABLE void Refresh();
    Q_INVOKABLE QVariant Update() { return QVariant(); }
    Q_INVOKABLE void FormatDisplay();

    /// What the control shows without its labels, the interior well, the
    /// frame's ring, and the labels themselves.
    const QImage& image() const { return m_surface; }
    const QImage& picINTERIOR() const { return m_picINTERIOR; }
    QRegion frameRing() const { return m_ring; }
    QLabel* label(StatusLabel which) const { return m_labels[std::size_t(which)]; }
    /// The point size the last drawing used for the number.
    int drawnPointSize() const { return m_drawnPoints; }
    QRect textRect() const { return m_textRect; }

signals:
    void Change(int& ChangedProperty);
    void Click();
    void DblClick();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseDown(short& Button, short& Shift, float& x, float& y);
    void MouseMove(short& Button, short& Shift, float& x, float& y);
    void MouseUp(short& Button, short& Shift, float& x, float& y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Properties; ///< the property rows, in bag order
    static const Properties& properties();
    /// What a change does, as the property table names it.
    void baseChanged();
    void formatChanged();
    void numericTextChanged();
    void showToolTip();
    void fullResize();
    void BuildFrame();
    void BuildInterior();
    void DrawDisplay();
    void statusLineChanged();
    void placeLabels();
    void raiseChange(ePropertyChanged which);
    void setMode(const host::Property<qelNUMERIC, std::int32_t>& row, int value, ePropertyChanged which);
    void showBase();
    void showFormat();
    void showAngle();
    void showFunction();
    void showTrigonometry();
    void showCaption(StatusLabel which, const QString& caption, const QString& tip);
    void enableLabels();
    void colourLabels();
    void onLabelPress(StatusLabel which, Qt::MouseButton button);

    /// Properties, as a new control has them (Enabled and Font are the
    /// widget's own; NumericText takes the control's name when it is placed).
    std::int32_t m_activeAngle = Degrees;
    std::int32_t m_activeBase = Decimal;
    std::int32_t m_activeFormat = Float;
    std::int32_t m_activeFunction = Standard;
    std::int32_t m_activeTrigonometry = Regular;
    std::int32_t m_alignment = JustifyCentre;
    std::int32_t m_appearance = static_cast<int>(eNumShape::RoundedRectangle);
    bool m_bevelAutoAdjust = true;
    std::int16_t m_bevelHeight = 0;
    QString m_numericText;
    std::uint8_t m_fixDecimals = DefaultFixDecimals;
    host::OleColour m_frameColour = host::SysColour::ButtonFace;
    host::OleColour m_interiorColour = host::SysColour::Window;
    bool m_dropShadow = true;
    std::uint8_t m_statusPosition = Beneath;
    double m_value = 0;
    host::OleColour m_statusColour = host::SysColour::Highlight;
    host::OleColour m_numericColour = host::SysColour::WindowText;
    QString m_toolTipText = QString::fromLatin1(DefaultToolTip);

    bool m_loading = false;
    bool m_terminating = false;
    bool m_resizing = false;
    bool m_leftPressed = false;
    int m_drawnPoints = 0;
    int m_statusHeight = facetkit::numeric::StatusHeight;
    QRect m_textRect;
    QRegion m_ring;
    QImage m_picBORDER;
    QImage m_picINTERIOR;
    QImage m_surface;
    std::array<QLabel*, 5> m_labels{};
};
