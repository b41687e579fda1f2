#pragma once
#include "labelctl/Export.h"
#include "labelctl/Markup.h"

#include "host/HostedControl.h"
#include "host/InputCodes.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"

#include <QImage>

namespace labelctl {

/// A label whose caption carries markup: `<b>`, `<i>`, `<u>`, `<s>`
/// switches, colour tags `<c=number>` and `</c>`, and `<cr>` line breaks.
/// Every refresh parses the caption, optionally wraps it to the control's
/// width, draws it into the persistent image (shown on every repaint) and,
/// with Autosize, fits the height to the lines drawn.
class LABELCTL_EXPORT rkLABEL : public host::HostedControl {
    Q_OBJECT
    /// The background colour: default 0x8000000F (button face). Colours are
    /// 0x00BBGGRR, or 0x80000000 plus a system colour index.
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    /// The colour of text outside colour tags: default 0x80000012 (button
    /// text); a bag without it means 0x80000008 (window text).
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    /// The text with its markup: default the instance's name (empty when
    /// only constructed); stored without leading and trailing spaces.
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    /// Whether every refresh fits the height to the lines drawn: default false.
    Q_PROPERTY(bool Autosize READ Autosize WRITE setAutosize)
    /// Whether the caption is broken into lines that fit the width: default false.
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    /// The font of the text: default the host's ambient font.
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    /// The window handle (read-only).
    Q_PROPERTY(int hwnd READ windowHandle)
    /// The picture of the custom pointer: default none.
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    /// The pointer over the control: default host::MousePointers::Default.
    Q_PROPERTY(host::MousePointers::ePointer MousePointer READ MousePointer WRITE setMousePointer)

public:
    /// A new control's BackColor.
    static constexpr host::OleColour NewBackColor = host::SysColour::ButtonFace;
    /// A new control's ForeColor.
    static constexpr host::OleColour NewForeColor = host::SysColour::ButtonText;
    /// The ForeColor of a bag without one (written before it was stored).
    static constexpr host::OleColour StoredDefaultForeColor = host::SysColour::WindowText;
    /// The smallest width and height, in twips.
    static constexpr int MinimumTwips = 150;
    /// The MousePointer that shows MouseIcon.
    static constexpr short CustomPointer = host::CustomPointer;

    /// A label with an empty caption: a host or a designer then calls
    /// initProperties() or readProperties().
    explicit rkLABEL(QWidget* parent = nullptr);

    ///@{
    /// See the property of the same name; every setter refreshes the picture.
    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint colour);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool Autosize() const { return m_autosize; }
    void setAutosize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    ///@}

    /// Re-parses the caption and redraws; with Autosize, fits the height.
    Q_INVOKABLE void Refresh();

    /// Gives a new control its defaults, its caption its instance's name.
    void initProperties() override;
    /// Loads the properties in the bag order ForeColor, BackColor, Font,
    /// Caption, Autosize, WordWrap, MouseIcon, MousePointer, without drawing.
    void readProperties(const host::PropertyBag& bag) override;
    /// Saves the properties in the bag order; defaults are not written.
    void writeProperties(host::PropertyBag& bag) const override;

    /// The persistent picture, as the last refresh left it.
    const QImage& image() const { return m_image; }
    /// The runs of the last refresh (they mean nothing between refreshes).
    const Runs& runs() const { return m_runs; }

signals:
    /// A click: a press and a release of the left button (not the release
    /// that ends a double click).
    void Click();
    /// A double click of the left button.
    void DblClick();
    /// A mouse button went down. Button: 1 left, 2 right, 4 middle; Shift:
    /// 1 shift, 2 control, 4 alt. X and Y are in twips from the control's
    /// top-left corner, the unit the control works in (like the other
    /// controls of this family).
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    /// The mouse moved over the control (as MouseDown()).
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    /// A mouse button came up (as MouseDown()).
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    /// Raised on every resize, before the minimum size is enforced.
    void Resize();

protected:
    ///@{
    /// Reimplemented from QWidget: shows the persistent picture, refreshes
    /// on resizes and raises the mouse events.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    ///@}

private:
    // Parses and draws at the current size; no change of size.
    void redraw();
    // The height Autosize asks for, in pixels, never under the minimum.
    int autosizedHeight() const;
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void raiseMouse(void (rkLABEL::*signal)(short&, short&, float&, float&), QMouseEvent* event);

    host::OleColour m_backColor = NewBackColor;
    host::OleColour m_foreColor = NewForeColor;
    QString m_caption;
    bool m_autosize = false;
    bool m_wordWrap = false;

    Runs m_runs;
    QImage m_image;
    bool m_loading = false;          // reading the bag: no drawing
    bool m_afterDoubleClick = false; // the release that ends a double click is no Click
};

} // namespace labelctl
