#include "app/controls/Register.h"

#include "app/controls/AdvProgressBar.h"
#include "app/controls/listbox/McImageList.h"
#include "app/controls/listbox/McListBox.h"
#include "host/ControlRegistry.h"

namespace appcontrols {

void registerClasses()
{
    // Names of numbered properties are found by their type's name (see the
    // "enum:" class infos of AdvProgressBar and McListBox).
    qRegisterMetaType<pbdraw::BarStyle>();
    qRegisterMetaType<listbox::ListMode>();
    // add() replaces an existing entry, so a second call changes nothing.
    host::ControlRegistry::add(QStringLiteral("Tessivane.AdvProgressBar"),
                               [](QWidget* parent) -> QWidget* { return new AdvProgressBar(parent); });
    host::ControlRegistry::add(QStringLiteral("Tessivane.McListBox"),
                               [](QWidget* parent) -> QWidget* { return new McListBox(parent); });
    host::ControlRegistry::add(QStringLiteral("Tessivane.McImageList"),
                               [](QWidget* parent) -> QWidget* { return new McImageList(parent); });
}

} // namespace appcontrols
