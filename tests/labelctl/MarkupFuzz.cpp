// libFuzzer target: any caption must parse and wrap without a crash, a
// sanitizer report or a hang, and the results must hold together.
#include "labelctl/Markup.h"
#include "tests/common/FuzzCheck.h"

#include <cstdint>

using namespace labelctl;
using fuzz::check;

namespace {

// Bold text a little wider, so that a run's style matters to the wrap.
double simpleWidth(const QString& text, bool bold, bool italic)
{
    return text.size() * (bold ? 110.0 : 100.0) + (italic ? 7.5 : 0.0);
}

QString withoutBlanks(const Runs& runs)
{
    QString s;
    for (const TextRun& r : runs)
        for (QChar c : r.Text)
            if (c != u' ')
                s += c;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the flags, the second the line width; the rest is the caption.
    const FontFlags flags{bool(data[0] & 1), bool(data[0] & 2), bool(data[0] & 4), bool(data[0] & 8)};
    const double lineWidth = 150.0 + 25.0 * data[1];
    const QString caption = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    Runs runs = ParseCaption(caption, flags, 0x00123456);
    check(!runs.empty());
    check(runs.front().StartsLine);
    qsizetype total = 0;
    for (const TextRun& r : runs)
        total += r.Text.size();
    check(total <= caption.size()); // tags only ever remove text

    const QString ink = withoutBlanks(runs);
    const int linesBefore = lineCount(runs);
    WrapRuns(runs, lineWidth, simpleWidth);
    check(!runs.empty());
    check(runs.front().StartsLine);
    check(lineCount(runs) >= linesBefore);
    check(withoutBlanks(runs) == ink); // wrapping only drops blanks at the breaks
    return 0;
}
