#pragma once
// Smoothed text draws blends of its colour and the background. These tell
// how much "ink" of a colour a pixel holds, for tests that read text pixels.
#include <QRgb>
#include <algorithm>
#include <cmath>

namespace textink {

// How far `p` lies from `back` towards `fore`: 0 background, 1 full ink.
inline double coverage(QRgb p, QRgb fore, QRgb back)
{
    const double d[3] = {double(qRed(fore) - qRed(back)), double(qGreen(fore) - qGreen(back)),
                         double(qBlue(fore) - qBlue(back))};
    const double v[3] = {double(qRed(p) - qRed(back)), double(qGreen(p) - qGreen(back)),
                         double(qBlue(p) - qBlue(back))};
    return (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// How far `p` strays from the blend line between `back` and `fore`, in colour levels.
inline double offBlend(QRgb p, QRgb fore, QRgb back)
{
    const double t = std::clamp(coverage(p, fore, back), 0.0, 1.0);
    const auto mix = [&](int f, int b) { return b + t * (f - b); };
    return std::hypot(qRed(p) - mix(qRed(fore), qRed(back)), qGreen(p) - mix(qGreen(fore), qGreen(back)),
                      qBlue(p) - mix(qBlue(fore), qBlue(back)));
}

// A pixel at least this far from the background towards the ink is ink.
inline constexpr double StrongInk = 0.75;
// Rounding of a blend, in colour levels.
inline constexpr double BlendTolerance = 2.0;

} // namespace textink
