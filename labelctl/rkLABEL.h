#pragma once
#include "labelctl/Export.h"
#include "labelctl/Markup.h"

#include "host/HostedControl.h"
#include "host/InputCodes.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"

#include <QImage>

namespace labelctl {

// A label whose caption carries markup: <b>, <i>, <u>, <s> switches, colour
// tags <c=number> and </c>, and <cr> line breaks. Every refresh parses the
// caption, optionally wraps it to the control's width, draws it into the
// persistent image (shown on every repaint) and, with Autosize, fits the
// height to the lines drawn.
class LABELCTL_EXPORT rkLABEL : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Autosize READ Autosize WRITE setAutosize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(int hwnd READ windowHandle)
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(short MousePointer READ MousePointer WRITE setMousePointer)

public:
    static constexpr host::OleColour NewBackColor = host::SysColour::ButtonFace;
    static constexpr host::OleColour NewForeColor = host::SysColour::ButtonText;
    // A bag written before ForeColor was stored means window text.
    static constexpr host::OleColour StoredDefaultForeColor = host::SysColour::WindowText;
    static constexpr int MinimumTwips = 150;
    static constexpr short CustomPointer = host::CustomPointer; // MousePointer that shows MouseIcon

    explicit rkLABEL(QWidget* parent = nullptr);

    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint colour);
    QString Caption() const { return m_caption; }
    // Stored without leading and trailing blanks (spaces only).
    void setCaption(const QString& caption);
    bool Autosize() const { return m_autosize; }
    void setAutosize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);

    // Re-parses the caption and redraws; with Autosize, fits the height.
    Q_INVOKABLE void Refresh();

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

    // The persistent picture, as the last refresh left it.
    const QImage& image() const { return m_image; }
    // The runs of the last refresh (they mean nothing between refreshes).
    const Runs& runs() const { return m_runs; }

signals:
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 shift, 2 control, 4 alt.
    // X and Y are in twips from the control's top-left corner, the unit the
    // control works in (like the other controls of this family).
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    // Raised on every resize, before the minimum size is enforced.
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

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
