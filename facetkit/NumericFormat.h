#pragma once
#include "facetkit/Export.h"

#include <QString>
#include <optional>

// The numeric display's number texts: a double shown in one of four bases
// and, in decimal, one of four formats; and a typed text read back into a
// number. Plain functions, no state.
namespace facetkit::numeric {

// The decimal formats by the numbers the display's ActiveFormat stores.
enum class DecimalFormat : int { Float = 0, Fixed = 1, Scientific = 2, Engineering = 3 };

inline constexpr int MinFixDecimals = 1;
inline constexpr int MaxFixDecimals = 14;

// Shown in bases 2, 8 and 16 for a value that has no 32-bit integer form.
inline constexpr const char* OutOfRangeText = "Overflow";
// Shown for a number that has no finite form.
inline constexpr const char* NotANumberText = "Error";

// The general number text: at most 15 significant digits, no digit before the
// point below 1 (".5", "-.5"), exponent form ("1.5E+20", "1E-7") from 1E+15
// up and below 1E-4.
FACETKIT_EXPORT QString generalNumberText(double value);

// Octal digits -> binary digits: each 0..7 becomes three bits, anything else
// is skipped, leading zeros go, an empty result is "0".
FACETKIT_EXPORT QString octalToBinary(const QString& octal);
// Binary digits -> "&O" literal, three characters per octal digit.
FACETKIT_EXPORT QString binaryToOctalLiteral(const QString& binary);

// `value` rounded (halves to even) to a 32-bit integer, when it has one.
FACETKIT_EXPORT std::optional<qint32> toInt32(double value);

FACETKIT_EXPORT QString formatFixed(double value, int decimals);
FACETKIT_EXPORT QString formatScientific(double value, int decimals);
FACETKIT_EXPORT QString formatEngineering(double value, int decimals);

// The display text of `value` by base (2, 8, 10, 16) and, in base 10, format
// (0 Float, 1 Fixed, 2 Scientific, 3 Engineering). Any other base or format
// gives nothing: the display keeps its text.
FACETKIT_EXPORT std::optional<QString> formatNumber(double value, int base, int format, int decimals);

// The leading number of a text the way the display reads it: blanks ignored,
// "&H" and "&O" literals (up to 32 bits, two's complement), reading stops at
// the first character that does not fit, 0 when nothing fits. Nothing when
// the number overflows.
FACETKIT_EXPORT std::optional<double> leadingNumber(const QString& text);

// The number a typed text stands for in `base`; nothing for an overflow or an
// unknown base (the value then stays as it was).
FACETKIT_EXPORT std::optional<double> parseNumericText(const QString& text, int base);

} // namespace facetkit::numeric
