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
    Q_PROPERTY(QString AccessKeys READ AccessKeys WRITE setAccessKeys)
    Q_PROPERTY(eShape Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(uint BackColour READ BackColour WRITE setBackColour)
    Q_PROPERTY(eStyle Behaviour READ Behaviour WRITE setBehaviour)
    Q_PROPERTY(bool BevelAutoAdjust READ BevelAutoAdjust WRITE setBevelAutoAdjust)
    Q_PROPERTY(int BevelHeight READ BevelHeight WRITE setBevelHeight)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(uint CaptionColour READ CaptionColour WRITE setCaptionColour)
    Q_PROPERTY(uint CaptionHoverColour READ CaptionHoverColour WRITE setCaptionHoverColour)
    Q_PROPERTY(eJustify CaptionJustify READ CaptionJustify WRITE setCaptionJustify)
    Q_PROPERTY(QString CaptionOffset READ CaptionOffset WRITE setCaptionOffset)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(int hWnd READ windowHandle)
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(eMouseKeys MouseKeys READ MouseKeys WRITE setMouseKeys)
    Q_PROPERTY(host::MousePointers::ePointer MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QImage PictureHover READ PictureHover WRITE setPictureHover)
    Q_PROPERTY(eJustify PictureJustify READ PictureJustify WRITE setPictureJustify)
    Q_PROPERTY(QString PictureOffset READ PictureOffset WRITE setPictureOffset)
    Q_PROPERTY(uint Transparency READ Transparency WRITE setTransparency)
    Q_PROPERTY(bool UseTransparency READ UseTransparency WRITE setUseTransparency)
    Q_PROPERTY(bool Value READ Value WRITE setValue)

public:
    enum eShape : int { Rectangular = 0, Circular = 1, RoundedRectangle = 2, Capsule = 3 };
    enum eStyle : int { CommandButton = 0, CheckButton = 1, OptionButton = 2 };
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

    /// Member names as the user of the control sees them, by value.
    struct EnumMember {
        int value;
        const char* name;
    };
    static std::span<const EnumMember> members(const char* enumeration); ///< "eShape", "eStyle", ...
    static QString memberName(const char* enumeration, int value);       ///< empty when unknown

    /// State flags: bit 1 pressed (sunken image), bit 2 hover, bit 4 disabled;
    /// 11 is the flash state.
    static constexpr int StatePressed = 1;
    static constexpr int StateHover = 2;
    static constexpr int StateDisabled = 4;
    static constexpr int StateFlash = 8 | StateHover | StatePressed;
    /// While pressed, the button reports pointer moves this many pixels up
    /// and to the left of where the pointer is.
    static constexpr int PressedMoveShift = 2;

    static constexpr int PollIntervalMs = 125;
    /// The focus mark lies this many pixels inside the bevel.
    static constexpr int FocusInset = 1;
    /// The face is kept three times (raised, sunken, shown): past this many
    /// pixels a size is refused with a message instead of allocated.
    static constexpr qint64 MaxFacePixels = 16 * 1024 * 1024;

    explicit qelBUTTON(QWidget* parent = nullptr);
    ~qelBUTTON() override;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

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
    const QImage& image() const { return m_surface; }
    const QImage& picRAISED() const { return m_picRAISED; }
    const QImage& picSUNKEN() const { return m_picSUNKEN; }
    const QImage& picWORK() const { return m_picWORK; }
    int state() const { return m_state; }
    QRect captionRect() const { return m_captionRect; }
    QRect picturePlacement() const { return m_placeBasic; }
    QRect pictureHoverPlacement() const { return m_placeHover; }

signals:
    void Click();
    void DblClick();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseDown(short& Button, short& Shift, float& x, float& y);
    void MouseExit();
    void MouseMove(short& Button, short& Shift, float& x, float& y);
    void MouseUp(short& Button, short& Shift, float& x, float& y);

protected:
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
