/*
 * Reaches a control's published properties by name through Qt's meta-object system. Both functions
 * resolve the name with the same lookup, then write or read the property, and on failure log a
 * warning naming the control.
 */
#include "HostedAccess.h"

#include <QMetaProperty>
#include <QtDebug>

namespace tessivane::windows {

namespace {
QMetaProperty find(const QObject* control, const char* name)
{
    if (!control)
        return {};
    const QMetaObject* mo = control->metaObject();
    const int index = mo->indexOfProperty(name);
    return index >= 0 ? mo->property(index) : QMetaProperty();
}
} // namespace

void setControlProperty(QObject* control, const char* name, const QVariant& value)
{
    const QMetaProperty p = find(control, name);
    // A write that the property refuses gives the same warning as a name the control does not
    // publish.
    if (!p.isValid() || !p.write(control, value))
        qWarning("%s: cannot set property %s", control ? qPrintable(control->objectName()) : "(none)", name);
}

QVariant controlProperty(const QObject* control, const char* name)
{
    const QMetaProperty p = find(control, name);
    if (!p.isValid()) {
        qWarning("%s: no property %s", control ? qPrintable(control->objectName()) : "(none)", name);
        return {};
    }
    return p.read(control);
}

} // namespace tessivane::windows
