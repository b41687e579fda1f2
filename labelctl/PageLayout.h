#pragma once
#include "host/Rounding.h"
#include "host/Twips.h"

#include <QRect>
#include <QSize>

// The property pages keep their layout in twips, as the window layouts do.
namespace labelctl {

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(host::rnd32(host::twipsToPixels(left)), host::rnd32(host::twipsToPixels(top)),
                 host::rnd32(host::twipsToPixels(width)), host::rnd32(host::twipsToPixels(height)));
}

// Both pages are 5925 by 3495 twips.
inline QSize pageSize() { return twipsRect(0, 0, 5925, 3495).size(); }

} // namespace labelctl
