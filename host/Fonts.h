#pragma once
#include "host/Export.h"

namespace host {

// The layouts name the classic desktop faces. "Arial" and "MS Sans Serif"
// are drawn with Liberation Sans (metric-compatible with Arial, and close to
// the old 8-point dialog face), "Verdana" with DejaVu Sans. Call once after
// the application object exists.
HOST_EXPORT void installFontSubstitutions();

} // namespace host
