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
    /// The angle unit the status line shows: default Degrees. Every set raises Change().
    Q_PROPERTY(eAngles ActiveAngle READ ActiveAngle WRITE setActiveAngle)
    /// The base the number is shown in: default Decimal. Every set raises Change().
    Q_PROPERTY(eBase ActiveBase READ ActiveBase WRITE setActiveBase)
    /// The format of a decimal number: default Float. Every set raises Change().
    Q_PROPERTY(eFormat ActiveFormat READ ActiveFormat WRITE setActiveFormat)
    /// The function shift the status line shows: default Standard. Every set raises Change().
    Q_PROPERTY(eFunction ActiveFunction READ ActiveFunction WRITE setActiveFunction)
    /// The trigonometry type the status line shows: default Regular. Every set raises Change().
    Q_PROPERTY(eTrigonometry ActiveTrigonometry READ ActiveTrigonometry WRITE setActiveTrigonometry)
    /// Where the number sits in the well: default JustifyCentre.
    Q_PROPERTY(eAlignment Alignment READ Alignment WRITE setAlignment)
    /// The frame's shape: default RoundedRectangle.
    Q_PROPERTY(eNumShape Appearance READ Appearance WRITE setAppearance)
    /// Whether the frame's bevel height is worked out from the size: default true.
    Q_PROPERTY(bool BevelAutoAdjust READ BevelAutoAdjust WRITE setBevelAutoAdjust)
    /// The frame's bevel height in pixels: default 0; 0 to MaxBevelHeight
    /// (other numbers are clamped). With BevelAutoAdjust it becomes 0 (automatic).
    Q_PROPERTY(int BevelHeight READ BevelHeight WRITE setBevelHeight)
    /// Whether a shadow is drawn inside the well: default true.
    Q_PROPERTY(bool DropShadow READ DropShadow WRITE setDropShadow)
    /// Whether the display and its labels take the mouse: default true.
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    /// The decimals of the Fixed format: default 8; 1 to 14, another number is
    /// refused with a message.
    Q_PROPERTY(int FixDecimals READ FixDecimals WRITE setFixDecimals)
    /// The number's font: default the host's ambient font; shrunk down to 8
    /// points when the number does not fit.
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    /// The frame's base colour: default 0x8000000F (button face). Colours are
    /// 0x00BBGGRR, or 0x80000000 plus a system colour index.
    Q_PROPERTY(uint FrameColour READ FrameColour WRITE setFrameColour)
    /// The window handle (read-only).
    Q_PROPERTY(int hWnd READ windowHandle)
    /// The well's colour: default 0x80000005 (window background).
    Q_PROPERTY(uint InteriorColour READ InteriorColour WRITE setInteriorColour)
    /// The number's colour: default 0x80000008 (window text); a bag without it
    /// means 0x80000012 (button text).
    Q_PROPERTY(uint NumericColour READ NumericColour WRITE setNumericColour)
    /// The number as shown: default the control's name (empty when only
    /// constructed). Setting it parses it into Value by ActiveBase; a text
    /// that is no number leaves Value as it was.
    Q_PROPERTY(QString NumericText READ NumericText WRITE setNumericText)
    /// The status labels' colour: default 0x8000000D (highlight); a bag
    /// without it means 0x80000012 (button text).
    Q_PROPERTY(uint StatusColour READ StatusColour WRITE setStatusColour)
    /// Where the status line is: default Beneath; kept in one byte.
    Q_PROPERTY(eStatusPosition StatusPosition READ StatusPosition WRITE setStatusPosition)
    /// The tool tip: default "Numeric Display".
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    /// The number: default 0; NaN is refused, infinities are clamped to the
    /// largest doubles. Setting it formats NumericText.
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    /// The display's shapes: the bevel shapes without the circle, by the same codes.
    enum eNumShape : int { Rectangular = 0, RoundedRectangle = 2, Capsule = 3 };
    /// Where the number sits in the well.
    enum eAlignment : int { JustifyLeft = 0, JustifyCentre = 1, JustifyRight = 2 };
    /// Angle units.
    enum eAngles : int { Degrees = 0, Radians = 1, Gradians = 2 };
    /// Number bases.
    enum eBase : int { Binary = 2, Octal = 8, Decimal = 10, Hexadecimal = 16 };
    /// Formats of a decimal number.
    enum eFormat : int { Float = 0, Fixed = 1, Scientific = 2, Engineering = 3 };
    /// Function shifts.
    enum eFunction : int { Standard = 0, Inverse = -1 };
    /// Trigonometry types.
    enum eTrigonometry : int { Regular = 0, Hyperbolic = -1 };
    /// Where the status line is.
    enum eStatusPosition : int { Above = 0, NoStatus = 1, Beneath = 2 };
    /// What Change() reports as changed.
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

    /// A member of an enumeration: its value and its name as the user of the control sees it.
    struct EnumMember {
        int value;        ///< the member's value
        const char* name; ///< its name, with blanks
    };
    /// The members of `enumeration` ("eNumShape", "eBase", ...); empty when unknown.
    static std::span<const EnumMember> members(const char* enumeration);

    /// The smallest width, in pixels.
    static constexpr int MinWidth = 60;
    /// The smallest height, in pixels.
    static constexpr int MinHeight = 30;
    static constexpr int MaxSize = 2048; ///< larger sizes are cut to this (even)
    /// The number's font is not shrunk below this many points.
    static constexpr int MinTextPoints = 8;
    /// The largest BevelHeight.
    static constexpr int MaxBevelHeight = 64;
    /// FixDecimals' default.
    static constexpr std::uint8_t DefaultFixDecimals = 8;
    /// ToolTipText's default.
    static constexpr const char* DefaultToolTip = "Numeric Display";
    ///@{
    /// A bag written without these two colours means button text, whereas a
    /// new control starts with window text and highlight.
    static constexpr host::OleColour StoredDefaultStatusColour = host::SysColour::ButtonText;
    static constexpr host::OleColour StoredDefaultNumericColour = host::SysColour::ButtonText;
    ///@}

    /// The five status labels, in the order of the status line.
    enum StatusLabel : int { LabelBase = 0, LabelFormat, LabelAngle, LabelFunction, LabelTrigonometry };

    /// A display with its constructed values: a host or a designer then calls
    /// initProperties() or readProperties().
    explicit qelNUMERIC(QWidget* parent = nullptr);
    /// Releases the images and the labels.
    ~qelNUMERIC() override;

    /// Gives a new display the defaults of its properties.
    void initProperties() override;
    /// Loads the properties in the bag order; Value and NumericText are taken
    /// as stored, without formatting or parsing.
    void readProperties(const host::PropertyBag& bag) override;
    /// Saves the properties in the bag order; defaults are not written.
    void writeProperties(host::PropertyBag& bag) const override;

    ///@{
    /// See the property of the same name; every setter tells the host.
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
    ///@}

    /// Full resize: frame, well, labels and number drawn anew.
    Q_INVOKABLE void Refresh();
    /// Does nothing (kept for the interface); gives an empty value.
    Q_INVOKABLE QVariant Update() { return QVariant(); }
    /// Formats Value into NumericText by base and format, and draws it.
    Q_INVOKABLE void FormatDisplay();

    /// What the control shows without its labels, the interior well, the
    /// frame's ring, and the labels themselves.
    ///@{
    const QImage& image() const { return m_surface; }
    const QImage& picINTERIOR() const { return m_picINTERIOR; }
    QRegion frameRing() const { return m_ring; }
    ///@}
    /// One of the five status labels.
    QLabel* label(StatusLabel which) const { return m_labels[std::size_t(which)]; }
    /// The point size the last drawing used for the number.
    int drawnPointSize() const { return m_drawnPoints; }
    /// Where the number was last drawn.
    QRect textRect() const { return m_textRect; }

signals:
    /// A mode changed (a set or a click on its label): ChangedProperty is an
    /// ePropertyChanged.
    void Change(int& ChangedProperty);
    /// A click on the display.
    void Click();
    /// A double click on the display.
    void DblClick();
    /// A key went down: its key code (which a handler may change) and the shift
    /// state (1 shift, 2 control, 4 alt).
    void KeyDown(short& KeyCode, short& Shift);
    /// A character was typed: its code, which a handler may change.
    void KeyPress(short& KeyAscii);
    /// A key came up: its key code and the shift state.
    void KeyUp(short& KeyCode, short& Shift);
    /// A mouse button went down: Button 1 left, 2 right, 4 middle; the shift
    /// state; the position in pixels.
    void MouseDown(short& Button, short& Shift, float& x, float& y);
    /// The mouse moved over the display (as MouseDown()).
    void MouseMove(short& Button, short& Shift, float& x, float& y);
    /// A mouse button came up (as MouseDown()).
    void MouseUp(short& Button, short& Shift, float& x, float& y);

protected:
    ///@{
    /// Reimplemented from QWidget: draws the display, follows its labels and
    /// raises the events.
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
    ///@}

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
