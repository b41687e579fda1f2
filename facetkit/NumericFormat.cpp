/*
 * Converts between doubles and the numeric display's texts. formatNumber writes a value in base 2,
 * 8, 10 or 16, and in base 10 in one of four decimal formats. parseNumericText reads a text back
 * in a base through leadingNumber. Decimal texts start from generalNumberText's 15-digit %G form,
 * which the fixed, scientific and engineering formats round, split at the exponent and pad or cut.
 * Binary, octal and hex go through a 32-bit integer: values outside qint32 give OutOfRangeText,
 * negatives show as two's complement, and parsing turns a 32-bit pattern back into a signed value.
 * An unsupported base or format gives nullopt.
 */
#include "facetkit/NumericFormat.h"

#include <QByteArray>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace facetkit::numeric {
namespace {

constexpr int SignificantDigits = 15;
constexpr int RoundTripDigits = std::numeric_limits<double>::max_digits10;
constexpr int EngineeringStep = 3;
constexpr int HexDigitsOf32Bits = 8;
constexpr quint64 Max32Bits = 0xFFFFFFFFull;

double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A negative decimal text below 1 gets its zero back: "-.25" -> "-0.25".
QString withNegativeZero(QString t)
{
    if (t.startsWith(QLatin1String("-.")))
        t.insert(1, QLatin1Char('0'));
    return t;
}

// Splits "1.5E+20" into "1.5" and 20; a text without E gives exponent 0.
QString splitExponent(const QString& t, int& exponent)
{
    const int e = t.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    exponent = 0;
    if (e < 0)
        return t;
    exponent = t.mid(e + 1).toInt();
    return t.left(e);
}

// Exactly `n` digits after the point: padded with zeros, or cut (not rounded).
QString exactDecimals(QString t, int n)
{
    int point = t.indexOf(QLatin1Char('.'));
    if (point < 0) {
        point = int(t.size());
        t.append(QLatin1Char('.'));
    }
    // Example: "1.5" with n = 3 becomes "1.500"; "1.23456" with n = 2 becomes "1.23".
    while (t.size() - point - 1 < n)
        t.append(QLatin1Char('0'));
    return t.left(point + 1 + n);
}

QString exponentSuffix(int x, bool plusForZero)
{
    // With plusForZero, exponent 0 shows as "E+0" (scientific); without it, as nothing (fixed).
    if (x > 0 || (x == 0 && plusForZero))
        return QStringLiteral("E+") + QString::number(x);
    if (x < 0)
        return QStringLiteral("E-") + QString::number(-x);
    return QString();
}

// floor(log10 |v|) taken through single precision, so that 1000 gives 3 and
// not 2.9999...; for engineering, a multiple of three.
int computeExponent(double v, bool engineering)
{
    if (v == 0)
        return 0;
    const auto single = static_cast<float>(std::log(std::fabs(v)) / std::log(10.0));
    int x = static_cast<int>(std::floor(single));
    if (engineering)
        x = static_cast<int>(std::floor(x / double(EngineeringStep))) * EngineeringStep;
    return x;
}

// Rounds the mantissa of `v` at 10^-n; `scale` is 10^x of the exponent form.
// A value too large to scale keeps its own text.
QString roundedText(double v, int n, double scale)
{
    // Example: v = 12345, n = 2, scale 10^4: floor(100 * 1.2345 + 0.5) = 123, so r = 1.23.
    const double a = std::floor(std::pow(10.0, n) * (std::fabs(v) / scale) + 0.5);
    const double r = a / std::pow(10.0, n) * sign(v);
    // An overflowing intermediate, from a huge n or value, falls back to the value's own text.
    return generalNumberText(std::isfinite(a) && std::isfinite(r) ? r : v);
}

QString scientific(double v, int n, bool engineering)
{
    if (!std::isfinite(v))
        return QString::fromLatin1(NotANumberText);
    const int x = computeExponent(v, engineering);
    // With exponent 0 nothing is rounded. For scientific, exactDecimals then cuts: 1.23456 with n
    // = 2 gives "1.23E+0". For engineering, 12345 with n = 2 gives "12.35E+3", and its mantissa is
    // never padded or cut.
    QString t = x != 0 ? roundedText(v, n, std::pow(10.0, x)) : generalNumberText(v);
    if (!engineering)
        t = exactDecimals(t, n);
    return withNegativeZero(t) + exponentSuffix(x, true);
}

} // namespace

QString generalNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::fromLatin1(NotANumberText);
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", SignificantDigits, value);
    // Near the largest doubles, 15 digits round up past them and the text
    // would read back as an overflow: such a value gets the digits (at most
    // 17) that read back to itself.
    for (int digits = SignificantDigits + 1; !std::isfinite(std::strtod(buffer, nullptr)) && digits <= RoundTripDigits;
         ++digits)
        std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    QString t = QString::fromLatin1(buffer);
    // Exponent digits without leading zeros: "1E-07" -> "1E-7".
    const int e = t.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        // Starts after the E and its sign. The loop stops before the last character, so at least
        // one exponent digit always remains.
        int digits = e + 2;
        while (digits < t.size() - 1 && t.at(digits) == QLatin1Char('0'))
            t.remove(digits, 1);
    }
    // A leading zero is dropped: "0.5" becomes ".5" and "-0.5" becomes "-.5". The float format
    // restores the zero only for negatives.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString octalToBinary(const QString& octal)
{
    // Each octal digit becomes three bits, and other characters are skipped. Leading zeros are
    // trimmed, and an empty result reads "0": "17" gives "1111".
    static const char* const Bits[] = {"000", "001", "010", "011", "100", "101", "110", "111"};
    QString out;
    out.reserve(octal.size() * 3);
    for (QChar c : octal)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('7'))
            out += QLatin1String(Bits[c.unicode() - '0']);
    int first = 0;
    while (first < out.size() && out.at(first) == QLatin1Char('0'))
        ++first;
    out.remove(0, first);
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QString binaryToOctalLiteral(const QString& binary)
{
    QString padded = binary;
    // Pads on the left to whole groups of three: "1010" becomes "001010" and then "&O12". An empty
    // text gives "&O", which reads as 0.
    if (const auto rest = padded.size() % 3)
        padded.prepend(QString(3 - rest, QLatin1Char('0')));
    const auto v = [](QChar c) { return c.isDigit() ? c.digitValue() : 0; };
    QString out = QStringLiteral("&O");
    out.reserve(2 + padded.size() / 3);
    for (qsizetype i = 0; i + 2 < padded.size(); i += 3)
        out += QString::number(4 * v(padded.at(i)) + 2 * v(padded.at(i + 1)) + v(padded.at(i + 2)));
    return out;
}

std::optional<qint32> toInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounds before the range check, so 2147483647.4 is accepted while 2147483647.6 is not.
    const double r = std::nearbyint(value);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::fromLatin1(NotANumberText);
    int x = 0;
    const QString t = exactDecimals(splitExponent(roundedText(value, decimals, 1.0), x), decimals);
    return withNegativeZero(t) + exponentSuffix(x, false);
}

QString formatScientific(double value, int decimals) { return scientific(value, decimals, false); }
QString formatEngineering(double value, int decimals) { return scientific(value, decimals, true); }

std::optional<QString> formatNumber(double value, int base, int format, int decimals)
{
    switch (base) {
    case 2:
    case 8:
    case 16: {
        const auto n = toInt32(value);
        if (!n)
            return QString::fromLatin1(OutOfRangeText);
        // Example: -1 shows as "FFFFFFFF" in hex and "37777777777" in octal.
        const auto bits = static_cast<quint32>(*n); // two's complement for negatives
        if (base == 16)
            return QString::number(bits, 16).toUpper();
        const QString octal = QString::number(bits, 8);
        return base == 8 ? octal : octalToBinary(octal);
    }
    case 10:
        switch (static_cast<DecimalFormat>(format)) {
        case DecimalFormat::Float:
            return withNegativeZero(generalNumberText(value));
        case DecimalFormat::Fixed:
            return formatFixed(value, decimals);
        case DecimalFormat::Scientific:
            return formatScientific(value, decimals);
        case DecimalFormat::Engineering:
            return formatEngineering(value, decimals);
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

std::optional<double> leadingNumber(const QString& text)
{
    // Blanks are dropped anywhere, not only in front, so "1 000" reads as 1000. A non-ASCII
    // character becomes a byte that ends any run of digits.
    QByteArray s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        s.append(c.unicode() < 0x80 ? char(c.unicode()) : '\x01'); // nothing beyond ASCII fits
    }
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int radix = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        quint64 n = 0;
        // Reads digits until the first character that is not one. A prefix with no digits gives 0,
        // and more than 32 bits gives nullopt.
        for (qsizetype i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (radix == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (radix == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0 || d >= radix)
                break;
            n = n * quint64(radix) + quint64(d);
            if (n > Max32Bits)
                return std::nullopt;
        }
        static_assert(HexDigitsOf32Bits * 4 == 32);
        // The 32-bit pattern wraps to signed: "&HFFFFFFFF" reads as -1.
        return double(static_cast<qint32>(static_cast<quint32>(n)));
    }
    // Decimal: sign, digits, point, digits, exponent (E or D) with digits.
    qsizetype i = 0;
    const auto digitsFrom = [&s](qsizetype at) {
        qsizetype k = at;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            ++k;
        return k;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const qsizetype intEnd = digitsFrom(i);
    qsizetype end = intEnd;
    bool anyDigit = intEnd > i;
    if (end < s.size() && s[end] == '.') {
        const qsizetype fracEnd = digitsFrom(end + 1);
        anyDigit = anyDigit || fracEnd > end + 1;
        end = fracEnd;
    }
    // A text without digits, such as "abc" or "-.", reads as 0 rather than failing.
    if (!anyDigit)
        return 0.0;
    if (end < s.size() && (s[end] == 'E' || s[end] == 'e' || s[end] == 'D' || s[end] == 'd')) {
        qsizetype k = end + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            ++k;
        const qsizetype expEnd = digitsFrom(k);
        if (expEnd > k) {
            // A D exponent is rewritten to E for strtod. An exponent with no digits is left off,
            // so "1.5E" reads as 1.5.
            s[end] = 'E';
            end = expEnd;
        }
    }
    const QByteArray number = s.left(end);
    errno = 0;
    const double v = std::strtod(number.constData(), nullptr);
    // Overflow fails, while an underflowing result (magnitude at most 1 with ERANGE) is still
    // returned.
    if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0))
        return std::nullopt;
    return v;
}

std::optional<double> parseNumericText(const QString& text, int base)
{
    switch (base) {
    case 2:
        // Binary is first regrouped into an octal literal, so the 32-bit overflow check of the
        // octal path applies.
        return leadingNumber(binaryToOctalLiteral(text));
    case 8:
        return leadingNumber(QStringLiteral("&O") + text);
    case 16:
        return leadingNumber(QStringLiteral("&H") + text);
    case 10:
        return leadingNumber(text);
    default:
        return std::nullopt;
    }
}

} // namespace facetkit::numeric
