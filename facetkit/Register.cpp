#include "facetkit/Register.h"
#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"

#include "host/ControlRegistry.h"

namespace facetkit {

void registerClasses()
{
    // The numeric display and the wheel join this list when they land.
    const QString button = QStringLiteral("Facetkit.qelBUTTON");
    if (!host::ControlRegistry::contains(button))
        host::ControlRegistry::add(button, [](QWidget* parent) { return new qelBUTTON(parent); });
    const QString numeric = QStringLiteral("Facetkit.qelNUMERIC");
    if (!host::ControlRegistry::contains(numeric))
        host::ControlRegistry::add(numeric, [](QWidget* parent) { return new qelNUMERIC(parent); });
}

} // namespace facetkit
