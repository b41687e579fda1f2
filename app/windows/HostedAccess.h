#pragma once

#include <QObject>
#include <QVariant>

// The windows drive the library controls the way a host drives any control
// it created by class identifier: through their published properties and
// signals, by name. A name the control does not publish is a programming
// error in a layout or a handler, so it is reported loudly.
namespace tessivane::windows {

void setControlProperty(QObject* control, const char* name, const QVariant& value);
QVariant controlProperty(const QObject* control, const char* name);

} // namespace tessivane::windows
