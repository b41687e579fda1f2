/*
 * Keeps one process-wide table from class identifier to factory: add fills it, and contains,
 * create and classIds read it. A later add for the same identifier replaces the earlier factory.
 */
#include "host/ControlRegistry.h"

#include <QHash>
#include <QWidget>

namespace host {
namespace {
QHash<QString, ControlRegistry::Factory>& factories()
{
    static QHash<QString, ControlRegistry::Factory> map;
    return map;
}
} // namespace

void ControlRegistry::add(const QString& classId, Factory factory) { factories().insert(classId, std::move(factory)); }

bool ControlRegistry::contains(const QString& classId) { return factories().contains(classId); }

QWidget* ControlRegistry::create(const QString& classId, QWidget* parent)
{
    const auto it = factories().constFind(classId);
    if (it == factories().constEnd())
        return nullptr;
    // The factory's result is returned as it is.
    return (*it)(parent);
}

QStringList ControlRegistry::classIds()
{
    // QHash keys come in no fixed order, so they are sorted for a stable list.
    QStringList ids = factories().keys();
    ids.sort();
    return ids;
}

} // namespace host
