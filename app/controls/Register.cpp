#include "app/controls/Register.h"

#include "app/controls/AdvProgressBar.h"
#include "host/ControlRegistry.h"

namespace appcontrols {

void registerClasses()
{
    // add() replaces an existing entry, so a second call changes nothing.
    host::ControlRegistry::add(QStringLiteral("Tessivane.AdvProgressBar"),
                               [](QWidget* parent) -> QWidget* { return new AdvProgressBar(parent); });
}

} // namespace appcontrols
