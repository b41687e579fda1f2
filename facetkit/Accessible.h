#pragma once

namespace facetkit {

// Tells the host how assistive technology sees the library's controls: the
// button as a push button with its caption and a press action, the numeric
// display and the wheel with their values.
void registerAccessibleClasses();

} // namespace facetkit
