#include "shred/system/escaping.h"

#include <cstdint>

namespace tessivane {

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

// The code point of a valid multi-byte UTF-8 sequence.
char32_t decodeUtf8(std::string_view sequence)
{
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
    for (std::size_t k = 1; k < sequence.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
    return code;
}

// Printable characters that would still change how the line reads: the C1
// controls (a terminal may take them as ESC sequences), the line and
// paragraph separators, and the marks, embeddings, overrides and isolates that
// reorder text, so that a name could show another name or another extension.
bool changesHowTheLineReads(char32_t code)
{
    // The soft hyphen, the zero-width space and the zero-width no-break space
    // show as nothing: two names would look the same.
    constexpr char32_t kSoftHyphen = 0x00AD;
    constexpr char32_t kZeroWidthSpace = 0x200B;
    constexpr char32_t kZeroWidthNoBreakSpace = 0xFEFF;
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == kSoftHyphen ||
           code == kZeroWidthSpace || code == kZeroWidthNoBreakSpace;
}

void appendHex(std::string& out, std::string_view bytes)
{
    for (const char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        out += hex;
    }
}

void appendAscii(std::string& out, char c)
{
    if (const std::string_view escape = ShortEscape(c); !escape.empty())
        out += escape;
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        appendHex(out, std::string_view(&c, 1));
    else
        out += c;
}

} // namespace

std::string_view ShortEscape(char c)
{
    switch (c) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    default:
        return {};
    }
}

std::string EscapeControlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = utf8SequenceLength(text, i);
        if (n == 0) {
            appendHex(out, text.substr(i, 1));
            ++i;
            continue;
        }
        if (n == 1)
            appendAscii(out, text[i]);
        else if (const std::string_view sequence = text.substr(i, n); changesHowTheLineReads(decodeUtf8(sequence)))
            appendHex(out, sequence);
        else
            out += sequence;
        i += n;
    }
    return out;
}

} // namespace tessivane
