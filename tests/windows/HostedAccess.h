#pragma once

#include <QObject>
#include <QVariant>

// Drives any control the way a host that knows only its class identifier
// would: through its published properties, by name. Tests that go through a
// table of controls use it; the windows call their controls' own setters. A
// name the control does not publish is a fault in the test, reported loudly.
namespace tessivane::windows {

void setControlProperty(QObject* control, const char* name, const QVariant& value);
QVariant controlProperty(const QObject* control, const char* name);

} // namespace tessivane::windows
