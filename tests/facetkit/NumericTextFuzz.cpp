// libFuzzer target: any typed text must read as a number or as nothing
// without a crash, a sanitizer report or a hang, and every number the
// display shows must read back: in decimal to itself (within the 15 digits
// shown), never as an overflow.
#include "facetkit/NumericFormat.h"
#include "tests/common/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace facetkit::numeric;
using fuzz::check;

namespace {
void checkShownReadsBack(double value)
{
    if (!std::isfinite(value))
        return;
    const auto shown = formatNumber(value, 10, int(DecimalFormat::Float), MinFixDecimals);
    check(shown.has_value());
    const auto back = parseNumericText(*shown, 10);
    check(back.has_value()); // never an overflow
    check(std::isfinite(*back));
    check(std::fabs(*back - value) <= std::fabs(value) * 1e-14);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the base and format, the second the decimals; the
    // rest is the typed text (or, when it is exactly 8 bytes, a double's bits).
    static const int bases[] = {2, 8, 10, 16};
    const int base = bases[data[0] & 3];
    const int format = (data[0] >> 2) & 3;
    const int decimals = MinFixDecimals + data[1] % (MaxFixDecimals - MinFixDecimals + 1);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    if (const auto value = parseNumericText(text, base)) {
        check(!std::isnan(*value));
        checkShownReadsBack(*value);
        for (int b : bases)
            for (int f = 0; f < 4; ++f)
                (void)formatNumber(*value, b, f, decimals);
    }
    (void)leadingNumber(text);
    if (size - 2 == sizeof(double)) {
        double bits = 0;
        std::memcpy(&bits, data + 2, sizeof bits);
        checkShownReadsBack(bits);
        (void)formatNumber(bits, base, format, decimals);
    }
    return 0;
}
