/*
 * Writes a looping GIF89a animation. The output holds a header with a single global colour table
 * and a loop extension, then for each frame a graphic control block, an image descriptor, and the
 * frame's pixel indexes. The indexes are LZW-compressed by lzwCompress and cut into sub-blocks of
 * at most 255 bytes. lzwCompress keeps a dictionary keyed by prefix code and next byte, and hands
 * codes of growing width to BitPacker, which packs them least significant bit first.
 */
#include "app/windows/art/GifWriter.h"

#include <algorithm>
#include <unordered_map>

namespace tessivane::gif {

namespace {

constexpr int MaxCodeBits = 12;
constexpr int MaxCodes = 1 << MaxCodeBits;
constexpr int SubBlockBytes = 255;

// Packs codes of varying width, least significant bit first.
class BitPacker {
public:
    void put(unsigned code, int bits)
    {
        // After each put fewer than 8 bits are left pending, so even a 12-bit code fits in the
        // 32-bit accumulator.
        m_acc |= static_cast<std::uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_acc & 0xFF));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    // Flushes a final partial byte, zero in its unused high bits, and leaves the packer empty so
    // it can be used again.
    std::vector<std::uint8_t> finish()
    {
        if (m_count > 0)
            m_out.push_back(static_cast<std::uint8_t>(m_acc & 0xFF));
        m_acc = 0;
        m_count = 0;
        return std::move(m_out);
    }

private:
    std::uint32_t m_acc = 0;
    int m_count = 0;
    std::vector<std::uint8_t> m_out;
};

// GIF stores 16-bit values little-endian: low byte first.
void putWord(QByteArray& out, int v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

// The smallest bit count whose power of two holds every colour, and never below 1. For example, 7
// colours give 3 bits, which is a table of 8 entries.
int colourTableBits(int colours)
{
    int bits = 1;
    while ((1 << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

std::vector<std::uint8_t> lzwCompress(const std::vector<std::uint8_t>& indexes, int minCodeSize)
{
    // The clear and end codes follow the literal codes. With minCodeSize 3, clear is 8, end is 9,
    // the first free code is 10, and codes start at 4 bits wide.
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    int codeSize = minCodeSize + 1;
    unsigned next = end + 1;
    // (prefix code << 8 | byte) -> code
    std::unordered_map<std::uint32_t, unsigned> table;
    BitPacker packer;

    // Every code written may widen the codes that follow: the decoder grows
    // its code size as soon as the next free code no longer fits.
    auto putCode = [&](unsigned code) {
        // Continuing that example: once next reaches 16, the codes that follow are 5 bits wide.
        // Codes never grow past 12 bits.
        packer.put(code, codeSize);
        if (next >= (1u << codeSize) && codeSize < MaxCodeBits)
            ++codeSize;
    };
    auto reset = [&] {
        table.clear();
        codeSize = minCodeSize + 1;
        next = end + 1;
    };

    putCode(clear);
    // Empty input still yields a valid stream: just a clear code and an end code.
    if (indexes.empty()) {
        putCode(end);
        return packer.finish();
    }
    unsigned current = indexes[0];
    for (std::size_t i = 1; i < indexes.size(); ++i) {
        const std::uint8_t b = indexes[i];
        // current is at most 4095, so shifting it 8 bits and adding the byte fits easily in 32
        // bits.
        const std::uint32_t key = (current << 8) | b;
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        putCode(current);
        // Once the next free code reaches 4095, no more entries are added. A clear code is sent
        // and the dictionary and code width start over.
        if (next >= MaxCodes - 1) {
            // The table is full: start afresh rather than go on with stale codes.
            putCode(clear);
            reset();
        } else {
            table.emplace(key, next++);
        }
        // The byte that failed to extend the string becomes the start of the next one.
        current = b;
    }
    putCode(current);
    putCode(end);
    return packer.finish();
}

QByteArray encodeAnimation(const QList<QImage>& frames, const QVector<QRgb>& palette, int delayCs)
{
    QByteArray out;
    // Returns an empty array when there are no frames, when the palette is empty, or when it has
    // more than 256 colours.
    if (frames.isEmpty() || palette.isEmpty() || palette.size() > 256)
        return out;
    const int width = frames.first().width();
    const int height = frames.first().height();
    const int tableBits = colourTableBits(static_cast<int>(palette.size()));
    // GIF's LZW needs a minimum code size of at least 2, so a 2-colour palette, which needs only 1
    // bit, still uses 2.
    const int minCodeSize = std::max(2, tableBits);

    out.append("GIF89a");
    putWord(out, width);
    putWord(out, height);
    // The packed field holds a flag for a global table, a colour resolution and the table size,
    // each stored as bits minus 1. The table that follows always has 2^tableBits entries.
    out.append(static_cast<char>(0x80 | ((tableBits - 1) << 4) | (tableBits - 1))); // global table
    out.append('\0');                                                               // background colour index
    out.append('\0');                                                               // no aspect ratio
    // Entries beyond the palette are padded with black so that the table reaches the size declared
    // above.
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // Loop for ever.
    out.append(
        "\x21\xFF\x0B"
        "NETSCAPE2.0"
        "\x03\x01",
        16);
    // A loop count of 0 means the animation repeats endlessly; the zero byte after it closes the
    // extension.
    putWord(out, 0);
    out.append('\0');

    for (const QImage& frame : frames) {
        // Every frame is scaled to the first frame's size and mapped onto the palette without
        // dithering. A colour that is exactly in the palette keeps its own index; any other takes
        // the nearest entry.
        const QImage indexed =
            frame.convertToFormat(QImage::Format_RGB32)
                .scaled(width, height)
                .convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
        // Graphic control: no transparency, each frame replaces the last.
        out.append("\x21\xF9\x04\x04", 4);
        // The frame's delay, in hundredths of a second, stored as a little-endian word.
        putWord(out, delayCs);
        out.append('\0');
        out.append('\0');
        // Image descriptor: the whole canvas, no local table.
        out.append('\x2C');
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, width);
        putWord(out, height);
        out.append('\0');

        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const uchar* line = indexed.constScanLine(y);
            pixels.insert(pixels.end(), line, line + width);
        }
        const std::vector<std::uint8_t> data = lzwCompress(pixels, minCodeSize);
        out.append(static_cast<char>(minCodeSize));
        // Each sub-block is a length byte followed by that many data bytes. For example, 600 bytes
        // of data go out as blocks of 255, 255 and 90.
        for (std::size_t at = 0; at < data.size(); at += SubBlockBytes) {
            const std::size_t n = std::min<std::size_t>(SubBlockBytes, data.size() - at);
            out.append(static_cast<char>(n));
            out.append(reinterpret_cast<const char*>(data.data() + at), static_cast<qsizetype>(n));
        }
        // A zero-length block ends the frame's image data.
        out.append('\0');
    }
    // The trailer byte ends the file.
    out.append('\x3B');
    return out;
}

} // namespace tessivane::gif
