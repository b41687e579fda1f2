#pragma once
#include "host/Export.h"

namespace host {

/// The layouts name the classic desktop faces. "Arial" and "MS Sans Serif"
/// are drawn with Liberation Sans (metric-compatible with Arial, and close to
/// the old 8-point dialog face), "Verdana" with DejaVu Sans. "Tahoma" is the
/// free metric-compatible face that fonts-wine packages, where it is
/// installed, and Liberation Sans where it is not. Call once after the
/// application object exists (a second call changes nothing).
HOST_EXPORT void installFontSubstitutions();

} // namespace host
