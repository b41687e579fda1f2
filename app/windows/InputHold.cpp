/*
 * Blocks user input while the model's intake runs. intakeStarted installs an application-wide
 * event filter and a wait cursor, and intakeEnded removes both. The filter swallows the event
 * types isUserInput lists. The m_holding flag makes repeated hold or release calls do nothing, so
 * the override cursor is pushed and popped once each.
 */
#include "app/windows/InputHold.h"

#include "app/model/ShredModel.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace tessivane::windows {

InputHold::InputHold(model::ShredModel& model, QObject* parent) : QObject(parent)
{
    connect(&model, &model::ShredModel::intakeStarted, this, &InputHold::hold);
    connect(&model, &model::ShredModel::intakeEnded, this, &InputHold::release);
}

// If an intake never reported its end, destruction still removes the filter and restores the
// cursor.
InputHold::~InputHold() { release(); }

bool InputHold::isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

void InputHold::hold()
{
    if (m_holding)
        return;
    m_holding = true;
    QCoreApplication::instance()->installEventFilter(this);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void InputHold::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event before any widget sees it; paint, timer and other events
    // pass to the base filter.
    return isUserInput(*event) || QObject::eventFilter(watched, event);
}

} // namespace tessivane::windows
