#pragma once

// The windows' own plain controls (picture, panel, text box, label,
// animated picture, list box), under "Tessivane.*" class identifiers.
namespace tessivane::windows {
void registerClasses();
}
