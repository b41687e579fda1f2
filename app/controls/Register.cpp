#include "app/controls/Register.h"

#include "app/controls/AdvProgressBar.h"
#include "app/controls/listbox/McImageList.h"
#include "app/controls/listbox/McListBox.h"
#include "host/ControlRegistry.h"

namespace appcontrols {

void registerClasses()
{
    // The style's names are found by the type's name (see Q_CLASSINFO in AdvProgressBar).
    qRegisterMetaType<pbdraw::BarStyle>();
    // add() replaces an existing entry, so a second call changes nothing.
    host::ControlRegistry::add(QStringLiteral("Tessivane.AdvProgressBar"),
                               [](QWidget* parent) -> QWidget* { return new AdvProgressBar(parent); });
    host::ControlRegistry::add(QStringLiteral("Tessivane.McListBox"),
                               [](QWidget* parent) -> QWidget* { return new McListBox(parent); });
    host::ControlRegistry::add(QStringLiteral("Tessivane.McImageList"),
                               [](QWidget* parent) -> QWidget* { return new McImageList(parent); });
}

} // namespace appcontrols
