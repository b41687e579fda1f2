#include "app/windows/PathText.h"

#include <QList>

namespace tessivane::windows {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF
// included).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            lo = 0xA0;
        if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            lo = 0x90;
        if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char c = byte(i + k);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (c < min || c > max)
            return 0;
    }
    return n;
}

void appendHex(QString& out, unsigned value)
{
    out += QStringLiteral("\\x");
    out += QString::number(value, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

QString displayPath(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = utf8SequenceLength(bytes, i);
        if (n == 0) {
            appendHex(out, b);
            ++i;
            continue;
        }
        if (n == 1) {
            switch (b) {
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            default:
                if (b < 0x20 || b == 0x7F)
                    appendHex(out, b);
                else
                    out += QLatin1Char(static_cast<char>(b));
            }
            ++i;
            continue;
        }
        const QString decoded = QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n));
        const char32_t code = decoded.toUcs4().value(0);
        // C1 controls and the line and paragraph separators would break the
        // line as a newline does; the bidirectional controls would reorder
        // the name around them ("a<U+202E>txt.exe" reads "aexe.txt").
        const bool reorders = code == 0x061C || code == 0x200E || code == 0x200F ||
                              (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
        if ((code >= 0x80 && code < 0xA0) || code == 0x2028 || code == 0x2029 || reorders) {
            for (std::size_t k = 0; k < n; ++k)
                appendHex(out, static_cast<unsigned char>(bytes[i + k]));
        } else {
            out += decoded;
        }
        i += n;
    }
    return out;
}

} // namespace tessivane::windows
