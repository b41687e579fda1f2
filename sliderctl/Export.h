#pragma once
// The export macro (SLIDERCTL_EXPORT) comes from the header the build
// generates: it marks what the library exports, everything else is hidden.
#include "sliderctl/sliderctl_export.h"
