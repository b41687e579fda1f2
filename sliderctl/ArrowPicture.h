#pragma once
#include "sliderctl/Export.h"

#include <QImage>

namespace sliderctl {

// The slider's built-in arrow: a 16 x 16 diamond, navy inside, its outline
// bright blue on the upper-left side and black on the lower-right side, so it
// reads as lit from the upper left. Outside the diamond the picture is
// transparent.
SLIDERCTL_EXPORT QImage builtInArrowPicture();

} // namespace sliderctl
