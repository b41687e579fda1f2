#pragma once
#include "labelctl/Export.h"

namespace labelctl {

/// Adds the library's class ("rkLABELCTL.rkLABEL") to the control registry,
/// with its "Caption" and "About" property pages.
/// Calling it again changes nothing.
LABELCTL_EXPORT void registerClasses();

/// The label's class identifier.
inline constexpr const char* LabelClassId = "rkLABELCTL.rkLABEL";

} // namespace labelctl
