#pragma once
#include "sliderctl/Export.h"

namespace sliderctl {

/// Adds "rkSLIDERCTL.rkSLIDER" to the control registry. Safe to call more than once.
SLIDERCTL_EXPORT void registerClasses();

} // namespace sliderctl
