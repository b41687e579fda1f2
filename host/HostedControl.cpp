/*
 * Implements what every hosted control shares: ambient values from the parent widget, the mouse
 * pointer pair, and the error hand-off for accessors called by name. The pointer setters store the
 * value, show it, then notify only on a real change. The constructor's connection passes each
 * propertyChanged emission on to assistive technology as well.
 */
#include "host/HostedControl.h"

#include "host/Accessibility.h"
#include "host/InputCodes.h"

#include <QApplication>
#include <utility>

namespace host {

// The enum's Custom code and the free CustomPointer constant must agree, because the stored code
// is compared against CustomPointer when the pointer is shown.
static_assert(MousePointers::Custom == CustomPointer, "the custom pointer has one code");

HostedControl::HostedControl(QWidget* parent) : QWidget(parent)
{
    // What the host hears of a change, assistive technology hears too.
    connect(this, &HostedControl::propertyChanged, this,
            [this](const QString& name) { announcePropertyChange(this, name); });
}

QFont HostedControl::ambientFont() const
{
    if (const QWidget* p = parentWidget())
        return p->font();
    return QApplication::font();
}

QString HostedControl::containerName() const
{
    if (const QWidget* p = parentWidget())
        return p->objectName();
    return QString();
}

void HostedControl::setMouseIcon(const QImage& icon)
{
    const bool changed = icon != m_mouseIcon;
    m_mouseIcon = icon;
    applyMousePointer();
    if (changed)
        notifyPropertyChanged(QStringLiteral("MouseIcon"));
}

void HostedControl::setMousePointer(short pointer)
{
    const bool changed = pointer != m_mousePointer;
    m_mousePointer = pointer;
    applyMousePointer();
    if (changed)
        notifyPropertyChanged(QStringLiteral("MousePointer"));
}

void HostedControl::applyMousePointer() { host::applyMousePointer(this, m_mousePointer, m_mouseIcon); }

void HostedControl::raiseError(const ControlError& error)
{
    m_error = error;
    emit errorRaised(error.number, error.description);
}

// std::exchange hands back the held error and leaves none, so a second call returns nothing.
std::optional<ControlError> HostedControl::takeError() { return std::exchange(m_error, std::nullopt); }

} // namespace host
