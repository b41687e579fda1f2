#pragma once
#include "sliderctl/Export.h"

#include <QImage>

namespace sliderctl {

// The slider's built-in arrow: a 16 x 16 opaque navy square lit from the
// upper left: its top row and left column bright blue, its bottom row and
// right column black, the top-right and bottom-left corner pixels bright
// blue. A control's own arrow (the main window's diamond, say) comes from
// its stored `ArrowPicture`.
SLIDERCTL_EXPORT QImage builtInArrowPicture();

} // namespace sliderctl
