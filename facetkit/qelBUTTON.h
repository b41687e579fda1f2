#pragma once
#include "facetkit/Export.h"

#include "host/HostedControl.h"
#include "host/PropertyTable.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <span>

class QShortcut;
class QTimer;

/// The bevelled push button: a lit bevel in one of four shapes, rendered once
/// into a raised and a sunken image, with a picture and a caption on top. It
/// behaves as a command, check or option button, shows a hover look while the
/// pointer is over it and reports the pointer leaving with MouseExit.
class FACETKIT_EXPORT qelBUTTON : public host::HostedControl {
    Q_OBJECT
    /// Letters that press the button with Alt: default empty.
    Q_PROPERTY(QString AccessKeys READ AccessKeys WRITE setAccessKeys)
    /// The bevel's shape: default RoundedRectangle.
    Q_PROPERTY(eShape Appearance READ Appearance WRITE setAppearance)
    /// The base colour the bevel is lit from: default 0x8000000F (button face).
    /// Colours are 0x00BBGGRR, or 0x80000000 plus a system colour index.
    Q_PROPERTY(uint BackColour READ BackColour WRITE setBackColour)
    /// Command, check or option button: default CommandButton; kept in one byte.
    Q_PROPERTY(eStyle Behaviour READ Behaviour WRITE setBehaviour)
    /// Whether the bevel's height is worked out from the size: default true.
    Q_PROPERTY(bool BevelAutoAdjust READ BevelAutoAdjust WRITE setBevelAutoAdjust)
    /// The bevel's height in pixels: default 0 (automatic); a 16-bit number
    /// (a wider one is cut to -32768..32767). With BevelAutoAdjust, or when 0,
    /// it holds the automatic height after the next rebuild.
    Q_PROPERTY(int BevelHeight READ BevelHeight WRITE setBevelHeight)
    /// The text on the face: default the control's name (empty when only constructed).
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    /// The caption's colour: default 0x80000008 (window text).
    Q_PROPERTY(uint CaptionColour READ CaptionColour WRITE setCaptionColour)
    /// The caption's colour while the pointer is over the button: default
    /// 0x8000000E (highlight text).
    Q_PROPERTY(uint CaptionHoverColour READ CaptionHoverColour WRITE setCaptionHoverColour)
    /// Where the caption sits on the face: default MiddleCentred.
    Q_PROPERTY(eJustify CaptionJustify READ CaptionJustify WRITE setCaptionJustify)
    /// The caption's shift from its place, "(x,y)" in pixels: default "(0,0)";
    /// each a 16-bit number. A text that does not parse is refused with a
    /// message and the old offset stays.
    Q_PROPERTY(QString CaptionOffset READ CaptionOffset WRITE setCaptionOffset)
    /// Whether the button takes the mouse (disabled, it keeps the focus and the
    /// keys and draws its caption greyed): default true.
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    /// The caption's font: default the host's ambient font.
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    /// The window handle (read-only).
    Q_PROPERTY(int hWnd READ windowHandle)
    /// The picture of the custom pointer: default none.
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    /// The mouse buttons that press the button: default LeftButton.
    Q_PROPERTY(eMouseKeys MouseKeys READ MouseKeys WRITE setMouseKeys)
    /// The pointer over the control: default host::MousePointers::Default.
    Q_PROPERTY(host::MousePointers::ePointer MousePointer READ MousePointer WRITE setMousePointer)
    /// The picture on the face: default none.
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    /// The picture shown while the pointer is over the button: default none (the Picture stays).
    Q_PROPERTY(QImage PictureHover READ PictureHover WRITE setPictureHover)
    /// Where the picture sits on the face: default MiddleCentred.
    Q_PROPERTY(eJustify PictureJustify READ PictureJustify WRITE setPictureJustify)
    /// The picture's shift from its place, "(x,y)" in pixels: default "(0,0)",
    /// checked as CaptionOffset.
    Q_PROPERTY(QString PictureOffset READ PictureOffset WRITE setPictureOffset)
    /// The picture colour drawn as transparent: default 0x00C0C0C0.
    Q_PROPERTY(uint Transparency READ Transparency WRITE setTransparency)
    /// Whether Transparency is see-through: default true.
    Q_PROPERTY(bool UseTransparency READ UseTransparency WRITE setUseTransparency)
    /// Whether a check or option button is down: default false. Turning an
    /// option button on turns off the others in its container.
    Q_PROPERTY(bool Value READ Value WRITE setValue)

public:
    /// The bevel's shapes.
    enum eShape : int { Rectangular = 0, Circular = 1, RoundedRectangle = 2, Capsule = 3 };
    /// How the button behaves when clicked.
    enum eStyle : int { CommandButton = 0, CheckButton = 1, OptionButton = 2 };
    /// Where a caption or picture sits on the face.
    enum eJustify : int {
        TopLeft = 0,
        TopCentred,
        TopRight,
        MiddleLeft,
        MiddleCentred,
        MiddleRight,
        BottomLeft,
        BottomCentred,
        BottomRight
    };
    /// The mouse buttons that press the button.
    enum eMouseKeys : int {
        LeftButton = 1,
        RightButton = 2,
        LeftAndRight = 3,
        MiddleButton = 4,
        LeftAndMiddle = 5,
        MiddleAndRight = 6,
        AllButtons = 7
    };
    Q_ENUM(eShape)
    Q_ENUM(eStyle)
    Q_ENUM(eJustify)
    Q_ENUM(eMouseKeys)

    /// A member of an enumeration: its value and its name as the user of the control sees it.
    struct EnumMember {
        int value;        ///< the member's value
        const char* name; ///< its name, with blanks ("Rounded Rectangle")
    };
    /// The members of `enumeration` ("eShape", "eStyle", "eJustify", "eMouseKeys"); empty when unknown.
    static std::span<const EnumMember> members(const char* enumeration);
    /// The name of `value` in `enumeration`; empty when unknown.
    static QString memberName(const char* enumeration, int value);

    ///@{
    /// State flags: bit 1 pressed (sunken image), bit 2 hover, bit 4 disabled;
    /// 11 is the flash state.
    static constexpr int StatePressed = 1;
    static constexpr int StateHover = 2;
    static constexpr int StateDisabled = 4;
    static constexpr int StateFlash = 8 | StateHover | StatePressed;
    ///@}
    /// While pressed, the button reports pointer moves this many pixels up
    /// and to the left of where the pointer is.
    static constexpr int PressedMoveShift = 2;

    /// How often, in milliseconds, the button looks whether the pointer left it.
    static constexpr int PollIntervalMs = 125;
    /// The focus mark lies this many pixels inside the bevel.
    static constexpr int FocusInset = 1;
    /// The face is kept three times (raised, sunken, shown): past this many
    /// pixels a size is refused with a message instead of allocated.
    static constexpr qint64 MaxFacePixels = 16 * 1024 * 1024;

    /// A button with its constructed values: a host or a designer then calls
    /// initProperties() or readProperties().
    explicit qelBUTTON(QWidget* parent = nullptr);
    /// Releases the images and the timer.
    ~qelBUTTON() override;

    /// Gives a new button the defaults of its properties.
    void initProperties() override;
    /// Loads the properties in the bag order; offsets are parsed as their setters do.
    void readProperties(const host::PropertyBag& bag) override;
    /// Saves the properties in the bag order (AccessKeys ... Value, MouseIcon,
    /// MousePointer); defaults are not written.
    void writeProperties(host::PropertyBag& bag) const override;

    ///@{
    /// See the property of the same name; every setter tells the host.
    QString AccessKeys() const { return m_accessKeys; }
    void setAccessKeys(const QString& keys);
    eShape Appearance() const { return eShape(m_appearance); }
    void setAppearance(int shape);
    void setAppearance(eShape shape) { setAppearance(static_cast<int>(shape)); }
    uint BackColour() const { return m_backColour; }
    void setBackColour(uint colour);
    eStyle Behaviour() const { return eStyle(m_behaviour); }
    void setBehaviour(int style); ///< kept in one byte
    void setBehaviour(eStyle style) { setBehaviour(static_cast<int>(style)); }
    bool BevelAutoAdjust() const { return m_bevelAutoAdjust; }
    void setBevelAutoAdjust(bool on);
    short BevelHeight() const { return m_bevelHeight; }
    void setBevelHeight(int pixels); ///< cut to the 16-bit range
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    uint CaptionColour() const { return m_captionColour; }
    void setCaptionColour(uint colour);
    uint CaptionHoverColour() const { return m_captionHoverColour; }
    void setCaptionHoverColour(uint colour);
    eJustify CaptionJustify() const { return eJustify(m_captionJustify); }
    void setCaptionJustify(int justify);
    QString CaptionOffset() const { return m_captionOffset; }
    void setCaptionOffset(const QString& offset);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    eMouseKeys MouseKeys() const { return eMouseKeys(m_mouseKeys); }
    void setMouseKeys(int keys);
    QImage Picture() const { return m_picBASIC; }
    void setPicture(const QImage& picture);
    QImage PictureHover() const { return m_picHOVER; }
    void setPictureHover(const QImage& picture);
    eJustify PictureJustify() const { return eJustify(m_pictureJustify); }
    void setPictureJustify(int justify);
    QString PictureOffset() const { return m_pictureOffset; }
    void setPictureOffset(const QString& offset);
    uint Transparency() const { return m_transparency; }
    void setTransparency(uint colour);
    bool UseTransparency() const { return m_useTransparency; }
    void setUseTransparency(bool on);
    bool Value() const { return m_value; }
    void setValue(bool on);
    ///@}

    /// Full resize: window region, images, layout and repaint.
    Q_INVOKABLE void Refresh();
    /// Shows the flash look until the next poll of the pointer.
    Q_INVOKABLE void Flash();

    /// A press without the mouse (the space bar, Return, assistive
    /// technology): sunken, then up with the click a release over the button
    /// gives. Nothing while disabled.
    void pressByKey();
    /// Ends a press by key: with `click`, as a release over the button;
    /// without, the button returns to its look and nothing is raised.
    void releaseByKey(bool click);
    /// A whole press and release by key.
    void clickByKey();

    /// What the control shows (copied to the screen on paint), the raised and
    /// sunken bevel images, and the picture strip (mask, blacked-out, grey and
    /// grey blacked-out cells of the picture; mask and blacked-out cells of the
    /// hover picture on the row below).
    ///@{
    const QImage& image() const { return m_surface; }
    const QImage& picRAISED() const { return m_picRAISED; }
    const QImage& picSUNKEN() const { return m_picSUNKEN; }
    const QImage& picWORK() const { return m_picWORK; }
    ///@}
    /// The state flags (StatePressed, StateHover, StateDisabled, StateFlash).
    int state() const { return m_state; }
    /// Where the caption is drawn.
    QRect captionRect() const { return m_captionRect; }
    /// Where the picture is drawn; empty without one.
    QRect picturePlacement() const { return m_placeBasic; }
    /// Where the hover picture is drawn; empty without one.
    QRect pictureHoverPlacement() const { return m_placeHover; }

signals:
    /// A click: a press and a release over the button with one of MouseKeys, or
    /// a press by key.
    void Click();
    /// A double click.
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
    /// The pointer left the button (seen by the poll every PollIntervalMs).
    void MouseExit();
    /// The mouse moved over the button (as MouseDown(); while pressed, shifted
    /// by PressedMoveShift).
    void MouseMove(short& Button, short& Shift, float& x, float& y);
    /// A mouse button came up (as MouseDown()).
    void MouseUp(short& Button, short& Shift, float& x, float& y);

protected:
    ///@{
    /// Reimplemented from QWidget: draws the face, follows the pointer, the
    /// keys and the focus, and raises the events.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    ///@}

private:
    struct Properties; ///< the property rows, in bag order
    static const Properties& properties();
    /// What a change redraws, as the property table names it.
    void redrawForced();
    void relayout();
    void rebuildPicture();
    void storeEnabled(bool on);
    void registerAccessKeys(const QString& keys);
    void fullResize();
    void refuseSize(int a, int b);
    void Rebuild();
    void LayoutContent();
    void BuildPictureStrip();
    void Redraw(bool forced);
    void DrawPicture();
    /// The caption's colour for the state: disabled, hover or plain.
    host::OleColour captionColour() const;
    void DrawCaption();
    /// The dotted focus mark inside the bevel, while the button has the focus.
    void DrawFocus();
    /// The end of a press over the button: a command button comes up, a
    /// check button toggles, an option button turns on; `hover` is kept.
    void endPressOver(int hover);
    void ReleaseOptionGroup();
    void onTimer();
    void onAccessKey();
    bool pointerInside(const QPointF& pos) const;
    QRect placePicture(const QImage& picture, const QRect& previous) const;
    void setStateFlags(int flags);

    /// Properties.
    QString m_accessKeys;
    int m_appearance = static_cast<int>(eShape::RoundedRectangle);
    uint m_backColour = host::SysColour::ButtonFace;
    std::uint8_t m_behaviour = std::uint8_t(eStyle::CommandButton);
    eStyle behaviourKind() const { return static_cast<eStyle>(m_behaviour); }
    bool m_bevelAutoAdjust = true;
    std::int16_t m_bevelHeight = 0;
    QString m_caption;
    uint m_captionColour = host::SysColour::WindowText;
    uint m_captionHoverColour = host::SysColour::HighlightText;
    int m_captionJustify = MiddleCentred;
    QString m_captionOffset = QStringLiteral("(0,0)");
    int m_mouseKeys = LeftButton;
    int m_pictureJustify = MiddleCentred;
    QString m_pictureOffset = QStringLiteral("(0,0)");
    uint m_transparency = 0x00C0C0C0u;
    bool m_useTransparency = true;
    bool m_value = false;
    bool m_enabled = true;

    /// State.
    int m_state = 0;
    int m_painted = -1;
    bool m_loading = false;
    bool m_terminating = false;
    bool m_resizing = false;
    bool m_mouseDown = false;
    bool m_keyDown = false;           ///< pressed by the space bar, not yet released
    bool m_leftPressedInside = false; ///< for the click notification
    std::int16_t m_captionX = 0, m_captionY = 0, m_pictureX = 0, m_pictureY = 0;
    QRect m_captionRect;
    QRect m_pictureArea;
    QSize m_refusedSize; ///< the last size refused, so its message shows once
    QRect m_placeBasic;  ///< zero when the picture is empty
    QRect m_placeHover;

    /// Images.
    QImage m_surface;
    QImage m_picRAISED;
    QImage m_picSUNKEN;
    QImage m_picBASIC;
    QImage m_picHOVER;
    QImage m_picWORK;
    QTimer* m_tmrRCB = nullptr;
    QList<QShortcut*> m_accessShortcuts;
};
