#pragma once
// The export macro (HOST_EXPORT) comes from the header the build
// generates: it marks what the library exports, everything else is hidden.
#include "host/host_export.h"
