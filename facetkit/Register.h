#pragma once
#include "facetkit/Export.h"

namespace facetkit {

/// Adds the library's class identifiers to the host's registry:
/// "Facetkit.qelBUTTON", "Facetkit.qelNUMERIC", "Facetkit.qelWHEEL". Safe to call more than once.
FACETKIT_EXPORT void registerClasses();

} // namespace facetkit
