// The browser list's input: the delayed-refresh and drag timers, presses,
// drags, keys, the wheel, entering and leaving, and the item tip.
#include "app/controls/listbox/McListBox.h"

#include "app/controls/listbox/ItemTip.h"
#include "host/ClassicEvents.h"
#include "host/Rounding.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace appcontrols {
namespace {

using namespace listbox;

constexpr short LeftButton = 1; // the button code of the left button alone

} // namespace

// --- timers ------------------------------------------------------------------

void McListBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_refreshTimer.timerId()) {
        if (++m_refreshCountdown >= RefreshTicks) {
            m_refreshTimer.stop();
            m_ticksAtLastRefresh = m_refreshCountdown;
            m_refreshCountdown = 0;
            Refresh();
        }
        return;
    }
    if (event->timerId() == m_dragTimer.timerId()) {
        const bool held = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton) || m_pressed;
        if (!held || m_insideVertically || !dragStep(m_dragY))
            m_dragTimer.stop();
        return;
    }
    HostedControl::timerEvent(event);
}

// --- input -------------------------------------------------------------------

QPointF McListBox::toClient(const QPointF& widgetPos) const { return widgetPos - QPointF(clientRect().topLeft()); }

void McListBox::press(short button, short shift, float x, float y, Qt::KeyboardModifiers keys)
{
    const int count = m_items.count();
    if (count == 0)
        return;
    int index = 0;
    if (button == KeyboardButton) {
        index = static_cast<int>(x);
    } else {
        const double pitch = rowPitch();
        if (y < 0 || y / pitch > count)
            return; // on the border above the rows, or below the last item
        index = m_top + static_cast<int>(std::floor(y / pitch));
        if (index < 0 || index > count - 1)
            return;
    }
    m_sel.listIndex = index;
    applyPress(m_sel, index, button == LeftButton, keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier),
               m_multiSelect);

    DrawList();
    QPointer<McListBox> self(this);
    emit SelChange();
    if (!self)
        return;
    emit MouseDown(button, shift, x, y);
}

void McListBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const QPointF c = toClient(event->position());
    m_dragY = float(c.y());
    press(host::classicButtons(event->button()), host::classicShift(event->modifiers()), float(c.x()), float(c.y()),
          event->modifiers());
}

void McListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    m_dragTimer.stop();
    QPointer<McListBox> self(this);
    if (!m_items.isEmpty()) {
        if (m_multiSelect)
            emit SelChange();
        if (!self)
            return;
        host::raiseMouse(*this, &McListBox::MouseUp, event->button(), event->modifiers(), toClient(event->position()));
    }
    if (self && wasPressed && rect().contains(event->position().toPoint()))
        emit Click();
}

void McListBox::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click is this event alone: no MouseDown.
    if (isTree(listMode()))
        ExpandToggle();
    Refresh();
    emit DbClick();
}

void McListBox::toggleCurrent()
{
    ExpandToggle();
    Refresh();
}

bool McListBox::isOpen(int index) const
{
    // A folder still being read is open, with or without entries yet.
    return (m_items.valid(index + 1) && m_items.depth(index + 1) > m_items.depth(index)) || m_reader->isReading(index);
}

bool McListBox::isFolderRow(int index) const
{
    if (!m_items.valid(index))
        return false;
    if (m_items.depth(index) == 0)
        return true; // a drive
    // A link is a row of its own that the tree never enters. What the entry
    // is was learnt with its folder, without asking its file system again.
    return m_reader->kindOf(List(index)) == EntryKind::Folder;
}

int McListBox::parentRow(int index) const
{
    if (!m_items.valid(index))
        return -1;
    const int depth = m_items.depth(index);
    for (int i = index - 1; i >= 0; --i)
        if (m_items.depth(i) < depth)
            return i;
    return -1;
}

bool McListBox::treeKey(const QKeyEvent& event)
{
    const int current = m_sel.listIndex;
    if (!isTree(listMode()) || !m_items.valid(current))
        return false;
    int target = -1;
    switch (event.key()) {
    case Qt::Key_Right: // open; on an open folder, go to its first entry
        if (isOpen(current))
            target = current + 1;
        else if (isFolderRow(current))
            toggleCurrent();
        break;
    case Qt::Key_Plus:
        if (!isOpen(current) && isFolderRow(current))
            toggleCurrent();
        break;
    case Qt::Key_Left: // close; on a closed row, go to the folder above
        if (isOpen(current))
            toggleCurrent();
        else
            target = parentRow(current);
        break;
    case Qt::Key_Minus:
        if (isOpen(current))
            toggleCurrent();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!isFolderRow(current))
            return false; // a file: the window's own Return (OK) takes it
        toggleCurrent();
        break;
    default:
        return false;
    }
    if (target >= 0 && target != current) {
        ensureVisible(target);
        press(KeyboardButton, 0, float(target), 0.0f, {});
    }
    return true;
}

bool McListBox::event(QEvent* event)
{
    // Return on a drive or folder of a tree opens or closes it, before the
    // window's default button can take it; on a file it stays the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && plain && isTree(listMode()) && isFolderRow(m_sel.listIndex)) {
            event->accept();
            return true;
        }
    }
    return HostedControl::event(event);
}

bool McListBox::dragStep(float y)
{
    // Beyond either end of the list the drag stops at that end, with the
    // end row current and highlighted alike.
    const int count = m_items.count();
    const int reached = m_top + static_cast<int>(std::floor(y / rowPitch()));
    const int index = std::clamp(reached, 0, count - 1);
    if (index != m_sel.dragIndex || !m_sel.isSelected(index) || index != m_sel.listIndex) {
        m_sel.dragIndex = index;
        m_sel.listIndex = index;
        m_sel.selectOnly(index);
        ensureVisible(index);
        DrawList();
        emit SelChange();
    }
    return index == reached;
}

void McListBox::pointerMove(short button, short shift, float x, float y, Qt::MouseButtons held,
                            Qt::KeyboardModifiers keys)
{
    const int H = clientRect().height();
    m_insideVertically = y >= 0 && y <= H;
    const double pitch = rowPitch();
    updateItemTip(static_cast<int>(std::floor(y / pitch)));

    const bool left = held.testFlag(Qt::LeftButton);
    const bool ctrl = keys.testFlag(Qt::ControlModifier), shiftKey = keys.testFlag(Qt::ShiftModifier);
    const int count = m_items.count();
    if (left && m_multiSelect && !ctrl && !shiftKey && count > 0) {
        // Beyond either end the range reaches that end.
        const int index = std::clamp(m_top + static_cast<int>(std::floor(y / pitch)), 0, count - 1);
        if (index == m_sel.dragIndex)
            return;
        m_sel.listIndex = index;
        if (m_vShown && m_vEnabled) {
            const int fullRows = H / std::max(1, m_rowHeight);
            if (index < m_top)
                setTop(m_top - 1);
            else if (m_top + fullRows <= index)
                setTop(m_top + 1);
        }
        m_sel.selectRange(index);
        DrawList();
    } else if (left && !m_multiSelect && count > 0 && m_pressed) {
        m_dragY = y;
        if (!dragStep(y))
            return;
        // Held beyond an edge: the list keeps walking towards it.
        if (!m_insideVertically && !m_dragTimer.isActive())
            m_dragTimer.start(DragStepMs, this);
    }
    setCursor(Qt::ArrowCursor);
    m_sel.dragIndex = m_sel.listIndex;
    emit MouseMove(button, shift, x, y);
}

void McListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_mouseInside) {
        m_mouseInside = true;
        emit MouseEnter();
    }
    const QPointF c = toClient(event->position());
    pointerMove(host::classicButtons(event->buttons()), host::classicShift(event->modifiers()), float(c.x()),
                float(c.y()), event->buttons(), event->modifiers());
}

void McListBox::leaveEvent(QEvent* event)
{
    HostedControl::leaveEvent(event);
    m_mouseInside = false;
    hideTip();
    emit MouseLeave();
}

void McListBox::wheelEvent(QWheelEvent* event)
{
    hideTip();
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const int code = delta >= 0 ? LineUp : LineDown;
    if (m_items.count() > m_visibleRows && !event->modifiers().testFlag(Qt::ControlModifier))
        scrollVertical(code);
    else
        scrollHorizontal(code); // Ctrl, or every row fits: the wheel moves the rows sideways
    event->accept();
}

void McListBox::keyPressEvent(QKeyEvent* event)
{
    // The key is handled with the code as KeyDown's handlers left it.
    const std::optional<short> keyCode = host::raiseKeyDown(*this, *event);
    if (!keyCode || !host::raiseKeyPress(*this, *event))
        return;
    const short code = *keyCode;
    m_sel.clamp(m_items.count(), m_multiSelect);
    if (code != 0 && treeKey(*event))
        return;
    int target = keyTarget(code, m_sel.listIndex, m_items.count(), m_visibleRows);
    if (target < 0 && code != 0) // a host that swallows the key swallows its letter too
        target = typeAhead(*event) ? typeAheadTarget([this](int i) { return typeAheadName(i); }, m_items.count(),
                                                     m_sel.listIndex, m_typed)
                                   : -1;
    if (target < 0 || target == m_sel.listIndex)
        return;
    ensureVisible(target);
    // The key states at the moment of the key: Shift extends a multiple
    // selection, Ctrl does nothing (the keyboard's button is not the left one).
    press(KeyboardButton, 0, float(target), 0.0f, event->modifiers());
}

bool McListBox::typeAhead(const QKeyEvent& event)
{
    // Letters only: Ctrl and Alt make access keys and commands, and a blank
    // only continues a name already begun.
    const QString text = event.text();
    if (text.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    const bool pause = !m_typedAt.isValid() || m_typedAt.elapsed() > TypeAheadPauseMs;
    if (pause)
        m_typed.clear();
    if (m_typed.isEmpty() && text.front().isSpace())
        return false;
    m_typed += text;
    m_typedAt.start();
    return true;
}

QString McListBox::typeAheadName(int index) const
{
    // The row as it is drawn: a drive row by its label ("Home (/home/me)"),
    // a tree row by its last part.
    QString text = List(index);
    if (showsDrives(listMode()) && m_items.depth(index) == 0)
        text = driveRowLabel(text) + QStringLiteral(" (") + text + QLatin1Char(')');
    else if (isTree(listMode()))
        text = text.mid(text.lastIndexOf(PathSeparator) + 1);
    return fillsItself(listMode()) ? listbox::displayName(text) : text;
}

void McListBox::keyReleaseEvent(QKeyEvent* event) { host::raiseKeyUp(*this, *event); }

void McListBox::focusInEvent(QFocusEvent* event)
{
    HostedControl::focusInEvent(event);
    m_focused = true;
    update(); // the frame shows the focus; the rows are not redrawn
}

void McListBox::focusOutEvent(QFocusEvent* event)
{
    HostedControl::focusOutEvent(event);
    m_focused = false;
    DrawList();
}

// --- item tip ------------------------------------------------------------------

void McListBox::hideTip()
{
    m_tip->hide();
    m_tipRow = NoTipRow;
}

void McListBox::updateItemTip(int row)
{
    // The row's text as it is drawn: cut to its last part in the tree, a
    // drive row with its label, a name as written.
    const int index = m_top + row;
    ItemFields f;
    if (row >= 0 && m_items.valid(index))
        f = splitItem(m_items.record(index));
    QString text = f.text;
    int indent = -m_hPos;
    if (isTree(listMode()) && m_items.valid(index))
        checkItemLevels(nullptr, text, m_items.depth(index), indent, -1, m_rowHeight);
    if (showsDrives(listMode()) && m_items.valid(index) && m_items.depth(index) == 0 && !text.isEmpty())
        text = driveRowLabel(text) + QStringLiteral(" (") + text + QLatin1Char(')');
    if (fillsItself(listMode()))
        text = listbox::displayName(text);
    QFont font = m_font;
    font.setBold(f.bold);
    const double pitch = rowPitch();
    const int iconColumn = m_showIcon ? host::rnd32(pitch + 3) : 0;
    // Cut when the text runs past the right edge, by a single pixel or more.
    const int room = clientRect().width() - (indent + iconColumn + TextLeftPad);
    if (f.text.isEmpty() || QFontMetrics(font).horizontalAdvance(text) <= room) {
        hideTip();
        return;
    }
    if (row == m_tipRow)
        return;
    TipInput in;
    in.text = text;
    in.font = font;
    in.rowPitch = pitch;
    in.row = row;
    in.clientOrigin = mapToGlobal(clientRect().topLeft());
    in.iconColumn = iconColumn;
    in.indent = indent;
    if (const QScreen* screen = this->screen()) {
        const QRect g = screen->geometry();
        in.screenRight = g.right() + 1;
        in.screenLeft = g.left();
        in.screenTop = g.top();
        in.screenBottom = g.bottom() + 1;
    } else {
        in.screenRight = in.clientOrigin.x() + clientRect().width();
    }
    const TipPlacement at = placeTip(in);
    m_tip->showText(at.text, font, at.textTop, at.geometry);
    m_tipRow = row;
}

} // namespace appcontrols
