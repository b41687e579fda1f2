#pragma once
#include "host/Export.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace host {

/// Class identifier ("Library.CLASS") -> factory. Each control library
/// registers its classes once (its registerClasses() function); the form
/// loader and the developer tools create controls through it.
class HOST_EXPORT ControlRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    static void add(const QString& classId, Factory factory);
    static bool contains(const QString& classId);
    /// nullptr for an unknown class identifier.
    static QWidget* create(const QString& classId, QWidget* parent = nullptr);
    static QStringList classIds();
};

} // namespace host
