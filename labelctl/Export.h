#pragma once
// The export macro (LABELCTL_EXPORT) comes from the header the build
// generates: it marks what the library exports, everything else is hidden.
#include "labelctl/labelctl_export.h"
