#pragma once
#include "app/controls/Export.h"

namespace appcontrols {

// Adds the program's own controls to the class registry ("Tessivane.AdvProgressBar",
// "Tessivane.McListBox", "Tessivane.McImageList").
// Safe to call more than once.
APPCONTROLS_EXPORT void registerClasses();

} // namespace appcontrols
