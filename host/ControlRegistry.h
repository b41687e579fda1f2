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
    /// Makes a control of one class in `parent`.
    using Factory = std::function<QWidget*(QWidget* parent)>;

    /// Registers (or replaces) the factory of `classId`.
    static void add(const QString& classId, Factory factory);
    /// Whether `classId` is registered.
    static bool contains(const QString& classId);
    /// nullptr for an unknown class identifier.
    static QWidget* create(const QString& classId, QWidget* parent = nullptr);
    /// The registered class identifiers.
    static QStringList classIds();
};

} // namespace host
