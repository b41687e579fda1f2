#pragma once

#include "app/windows/controls/ColourControl.h"

class QScrollBar;

namespace tessivane::windows {

// A panel that scrolls the controls placed in it vertically: its scroll bar
// runs over the column they make (down to the lowest one's bottom edge and a
// margin as wide as the gap above the highest), and the wheel turns it. It
// takes the keyboard focus, so that the page can be read without a mouse:
// Up and Down move by a row, PageUp and PageDown by a page, Home and End go
// to the top and the bottom.
class ScrollPanel : public ColourControl {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
public:
    // The background of a new control and of a bag without one.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;

    explicit ScrollPanel(QWidget* parent = nullptr);

    // How far the column is scrolled, in pixels.
    int Value() const;
    void setValue(int value);

    // The column's height in pixels: what the scroll bar runs over.
    int contentHeight() const;
    QScrollBar* scrollBar() const { return m_bar; }

    static constexpr int WheelRows = 3;
    static constexpr int RowPixels = 20;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateRange();
    void scrollTo(int offset);
    QList<QWidget*> column() const;

    QScrollBar* m_bar;
    int m_offset = 0; // how far the controls are moved up now
};

} // namespace tessivane::windows
