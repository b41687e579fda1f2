/*
 * Adds the three control classes to the host's control registry, each with a factory that builds
 * the widget on a given parent, then registers the accessibility classes.
 */
#include "facetkit/Register.h"
#include "facetkit/Accessible.h"
#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"

#include "host/ControlRegistry.h"

namespace facetkit {

void registerClasses()
{
    const QString button = QStringLiteral("Facetkit.qelBUTTON");
    // Each class is added only when its identifier is absent, so a repeated call keeps the earlier
    // entries.
    if (!host::ControlRegistry::contains(button))
        host::ControlRegistry::add(button, [](QWidget* parent) { return new qelBUTTON(parent); });
    const QString numeric = QStringLiteral("Facetkit.qelNUMERIC");
    if (!host::ControlRegistry::contains(numeric))
        host::ControlRegistry::add(numeric, [](QWidget* parent) { return new qelNUMERIC(parent); });
    const QString wheel = QStringLiteral("Facetkit.qelWHEEL");
    if (!host::ControlRegistry::contains(wheel))
        host::ControlRegistry::add(wheel, [](QWidget* parent) { return new qelWHEEL(parent); });
    registerAccessibleClasses();
}

} // namespace facetkit
