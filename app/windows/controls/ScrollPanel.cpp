/*
 * Scrolls child controls vertically by moving them rather than through a viewport: the scroll
 * bar's value is the offset, and each change moves every child by the difference. updateRange
 * recomputes the bar's place and range from the children's extent. It runs on resize, on show, in
 * setValue and on each scrolling key, since children may be added in between. The wheel and the
 * keys only drive the bar, so all scrolling passes through scrollTo by way of the bar's
 * valueChanged signal.
 */
#include "app/windows/controls/ScrollPanel.h"

#include <QPainter>
#include <QScrollBar>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

namespace tessivane::windows {

ScrollPanel::ScrollPanel(QWidget* parent)
    : ColourControl(parent, DefaultBackColor), m_bar(new QScrollBar(Qt::Vertical, this))
{
    m_bar->setSingleStep(RowPixels);
    // The bar is for the mouse: the panel itself takes the keys.
    m_bar->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_bar, &QScrollBar::valueChanged, this, &ScrollPanel::scrollTo);
}

// Every child widget counts except the bar and separate windows, and hidden children are included.
QList<QWidget*> ScrollPanel::column() const
{
    QList<QWidget*> out;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != m_bar && !w->isWindow())
            out.append(w);
    }
    return out;
}

int ScrollPanel::contentHeight() const
{
    int top = -1;
    int bottom = 0;
    for (const QWidget* w : column()) {
        // Adding the current offset undoes the scrolling, so the height is that of the unscrolled
        // column. Example: children at 10 (height 30) and at 100 (height 50) give top 10, bottom
        // 150 and a height of 160.
        const int y = w->y() + m_offset;
        top = top < 0 ? y : std::min(top, y);
        bottom = std::max(bottom, y + w->height());
    }
    return bottom + std::max(0, top);
}

void ScrollPanel::updateRange()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_bar);
    m_bar->setGeometry(width() - extent, 0, extent, height());
    m_bar->setPageStep(std::max(1, height()));
    // The maximum is how far the column overflows the panel; a column that fits gives a range of 0
    // to 0.
    m_bar->setRange(0, std::max(0, contentHeight() - height()));
    m_bar->raise();
}

void ScrollPanel::scrollTo(int offset)
{
    const int delta = offset - m_offset;
    if (delta == 0)
        return;
    m_offset = offset;
    // A positive delta moves the children up: scrolling from 0 to 60 moves each of them 60 pixels
    // up.
    for (QWidget* w : column())
        w->move(w->x(), w->y() - delta);
    notifyPropertyChanged(QStringLiteral("Value"));
}

int ScrollPanel::Value() const { return m_bar->value(); }

void ScrollPanel::setValue(int value)
{
    // Controls may have been placed since the last resize.
    updateRange();
    m_bar->setValue(value);
}

void ScrollPanel::resizeEvent(QResizeEvent*) { updateRange(); }

void ScrollPanel::showEvent(QShowEvent*) { updateRange(); }

void ScrollPanel::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    // One notch of 120 units scrolls WheelRows rows of RowPixels, 60 pixels, upward for a forward
    // turn; the bar clamps the value to its range.
    m_bar->setValue(m_bar->value() - notches * WheelRows * m_bar->singleStep());
    event->accept();
}

void ScrollPanel::keyPressEvent(QKeyEvent* event)
{
    const QScrollBar::SliderAction action = [&] {
        switch (event->key()) {
        case Qt::Key_Up:
            return QScrollBar::SliderSingleStepSub;
        case Qt::Key_Down:
            return QScrollBar::SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return QScrollBar::SliderPageStepSub;
        case Qt::Key_PageDown:
            return QScrollBar::SliderPageStepAdd;
        case Qt::Key_Home:
            return QScrollBar::SliderToMinimum;
        case Qt::Key_End:
            return QScrollBar::SliderToMaximum;
        default:
            return QScrollBar::SliderNoAction;
        }
    }();
    // With Ctrl or Alt held, or for any key not listed above, the base class gets the key.
    if (action == QScrollBar::SliderNoAction || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        ColourControl::keyPressEvent(event);
        return;
    }
    updateRange(); // controls may have been placed since the last resize
    m_bar->triggerAction(action);
    event->accept();
}

void ScrollPanel::focusInEvent(QFocusEvent* event)
{
    ColourControl::focusInEvent(event);
    update();
}

void ScrollPanel::focusOutEvent(QFocusEvent* event)
{
    ColourControl::focusOutEvent(event);
    update();
}

void ScrollPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(m_backColor));
    if (!hasFocus())
        return;
    // The focus shows as a frame around the page, inside the scroll bar.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, 0, -m_bar->width(), 0);
    frame.backgroundColor = host::toQColor(m_backColor);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
}

} // namespace tessivane::windows
