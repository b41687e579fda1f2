#pragma once
// The export macro (FACETKIT_EXPORT) comes from the header the build
// generates: it marks what the library exports, everything else is hidden.
#include "facetkit/facetkit_export.h"
