#include "labelctl/Markup.h"

#include "host/Rounding.h"

#include <limits>
#include <optional>
#include <vector>

namespace labelctl {
namespace {

struct Switch {
    const char16_t* tag;
    TagKind kind;
    const char16_t* value;
};

constexpr Switch Switches[] = {
    {u"<b>", TagKind::Bold, u"True"},      {u"</b>", TagKind::Bold, u"False"},
    {u"<i>", TagKind::Italic, u"True"},    {u"</i>", TagKind::Italic, u"False"},
    {u"<u>", TagKind::Underline, u"True"}, {u"</u>", TagKind::Underline, u"False"},
    {u"<s>", TagKind::Strike, u"True"},    {u"</s>", TagKind::Strike, u"False"},
    {u"<cr>", TagKind::LineBreak, u""},    {u"</c>", TagKind::Color, u"-1"},
};

constexpr QStringView ColourTagOpen = u"<c=";
constexpr QStringView HexPrefix = u"&h";
constexpr QStringView BaseColourValue = u"-1";

// The value of a hex digit, or -1.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<OleColour> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(d);
        if (v > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt; // more than 32 bits
    }
    return static_cast<OleColour>(v);
}

// Optionally signed decimal with an optional fraction; the fraction rounds
// half to even, exactly (no binary floating point in between).
std::optional<OleColour> parseDecimal(QStringView s)
{
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    constexpr std::uint64_t Limit = std::uint64_t(1) << 32; // far enough past the 32-bit range
    std::uint64_t whole = 0;
    qsizetype i = 0;
    int digits = 0;
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, ++digits) {
        whole = whole * 10 + (s[i].unicode() - u'0');
        if (whole > Limit)
            return std::nullopt;
    }
    int firstFraction = 0;
    bool restNonZero = false;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        for (bool first = true; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, ++digits) {
            const int d = s[i].unicode() - u'0';
            if (first)
                firstFraction = d;
            else if (d != 0)
                restNonZero = true;
            first = false;
        }
    }
    if (i != s.size() || digits == 0)
        return std::nullopt;
    if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || (whole & 1))))
        ++whole;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<OleColour>(static_cast<std::int32_t>(value));
}

QStringView withoutLeadingBlanks(QStringView s)
{
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    return s;
}

QStringView withoutTrailingBlanks(QStringView s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

} // namespace

QString trimBlanks(QStringView s) { return withoutTrailingBlanks(withoutLeadingBlanks(s)).toString(); }

std::optional<OleColour> parseColourNumber(QStringView text)
{
    const QString t = trimBlanks(text);
    if (t.startsWith(HexPrefix, Qt::CaseInsensitive))
        return parseHex(QStringView(t).mid(HexPrefix.size()));
    return parseDecimal(t);
}

TagMatch FindNextTag(QStringView text)
{
    TagMatch m;
    const qsizetype open = text.indexOf(u'<');
    if (open < 0)
        return m;
    const qsizetype close = text.indexOf(u'>', open);
    if (close < 0)
        return m;
    m.Start = open;
    m.End = close;
    const QString tag = text.mid(open, close - open + 1).toString().toLower();
    for (const Switch& s : Switches) {
        if (tag == QStringView(s.tag)) {
            m.Kind = s.kind;
            m.Value = QString::fromUtf16(s.value);
            return m;
        }
    }
    if (tag.startsWith(ColourTagOpen)) {
        const QStringView number = QStringView(tag).mid(ColourTagOpen.size(), tag.size() - ColourTagOpen.size() - 1);
        if (parseColourNumber(number)) {
            m.Kind = TagKind::Color;
            m.Value = trimBlanks(number);
        }
    }
    return m;
}

void applyTag(TextRun& run, const TagMatch& tag, OleColour baseColor)
{
    const bool on = tag.Value == QStringView(u"True");
    switch (tag.Kind) {
    case TagKind::Bold:
        run.Bold = on;
        break;
    case TagKind::Italic:
        run.Italic = on;
        break;
    case TagKind::Underline:
        run.Underline = on;
        break;
    case TagKind::Strike:
        run.Strikethrough = on;
        break;
    case TagKind::LineBreak:
        run.StartsLine = true;
        break;
    case TagKind::Color:
        // The value is kept as written: a top bit names a system colour,
        // resolved when the run is drawn.
        run.Color = tag.Value == BaseColourValue ? baseColor : parseColourNumber(tag.Value).value_or(baseColor);
        break;
    case TagKind::None:
        break;
    }
}

Runs ParseCaption(const QString& caption, FontFlags flags, OleColour baseColor)
{
    Runs runs;
    runs.push_back(TextRun{QString(), flags.bold, flags.italic, flags.underline, flags.strikeout, true, baseColor});
    // `rest` is the still unscanned text of the last run. Scanning a view
    // rather than re-copying the run after every tag keeps long captions
    // linear; a run's Text is fixed once the scan leaves it.
    QStringView rest(caption);
    for (;;) {
        const TagMatch tag = FindNextTag(rest);
        if (tag.Kind == TagKind::None) {
            runs.back().Text = rest.toString();
            break;
        }
        const QStringView before = rest.left(tag.Start);
        const QStringView after = rest.mid(tag.End + 1);
        if (isBlank(before) && tag.Kind != TagKind::LineBreak) {
            // Blanks between two tags belong to the run before them (the
            // first run has none before it: they are dropped).
            if (runs.size() > 1)
                runs[runs.size() - 2].Text += before;
            rest = after;
            applyTag(runs.back(), tag, baseColor);
            continue;
        }
        runs.back().Text = before.toString();
        if (isBlank(after))
            break; // a tag at the end changes nothing, not even a line break
        TextRun next = runs.back();
        next.Text.clear();
        next.StartsLine = false;
        applyTag(next, tag, baseColor);
        runs.push_back(std::move(next));
        rest = after;
    }
    return runs;
}

namespace {

// Widths of a run's text up to each of its break points, measured once: every
// word and every blank is measured on its own and the widths are added up as
// the scan goes, so the width of any prefix or slice that starts and ends at a
// blank or a word boundary costs one subtraction. Wrapping a long caption is
// then linear in its length instead of measuring the remaining text again
// after every break.
class PieceWidths {
public:
    PieceWidths(const TextRun& run, const TextMeasurer& measure)
        : m_text(run.Text), m_upTo(static_cast<std::size_t>(run.Text.size()) + 1, 0.0)
    {
        const qsizetype n = m_text.size();
        double total = 0;
        std::optional<double> blank;
        for (qsizetype i = 0; i < n;) {
            if (m_text[i] == u' ') {
                if (!blank)
                    blank = measure(QStringLiteral(" "), run.Bold, run.Italic);
                total += *blank;
                ++i;
            } else {
                qsizetype j = m_text.indexOf(u' ', i);
                if (j < 0)
                    j = n;
                total += measure(m_text.mid(i, j - i), run.Bold, run.Italic);
                i = j;
            }
            m_upTo[static_cast<std::size_t>(i)] = total;
        }
    }

    const QString& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    // Width of the text from `from` to `to`, both break points.
    double between(qsizetype from, qsizetype to) const
    {
        return m_upTo[static_cast<std::size_t>(to)] - m_upTo[static_cast<std::size_t>(from)];
    }

private:
    const QString& m_text;
    std::vector<double> m_upTo; // meaningful at break points only
};

// Where the text from `start` to the end breaks for `room` twips: the last
// blank after which the next word no longer fits. `head` ends before that
// blank (trailing blanks dropped), `tail` is where the rest starts (leading
// blanks skipped).
struct BreakPoint {
    qsizetype headEnd = 0;
    qsizetype tailStart = 0;
    bool NoFit = false;
};

qsizetype skipBlanks(const QString& text, qsizetype p)
{
    while (p < text.size() && text[p] == u' ')
        ++p;
    return p;
}

qsizetype dropTrailingBlanks(const QString& text, qsizetype from, qsizetype to)
{
    while (to > from && text[to - 1] == u' ')
        --to;
    return to;
}

BreakPoint findBreak(const PieceWidths& widths, qsizetype start, double room)
{
    const QString& text = widths.text();
    const qsizetype length = widths.size();
    auto blankAfter = [&](qsizetype from) {
        const qsizetype p = text.indexOf(u' ', from);
        return p < 0 ? length : p;
    };
    BreakPoint r;
    qsizetype p1 = blankAfter(start);
    for (;;) {
        const qsizetype p2 = p1 < length ? blankAfter(p1 + 1) : length;
        if (p1 == length || widths.between(start, p1) > room) {
            // No break point found: the first word alone does not fit. With
            // no blank at all there is neither head nor tail.
            const qsizetype firstBlank = text.indexOf(u' ', start);
            r.NoFit = true;
            r.headEnd = firstBlank >= 0 ? firstBlank : start;
            r.tailStart = firstBlank >= 0 ? skipBlanks(text, firstBlank + 1) : length;
            return r;
        }
        if (widths.between(start, p2) > room) {
            r.headEnd = dropTrailingBlanks(text, start, p1);
            r.tailStart = skipBlanks(text, p1 + 1);
            return r;
        }
        // Widths only grow with the prefix: try the next blank.
        p1 = p2;
    }
}

} // namespace

SplitResult SplitRun(const TextRun& run, int room, const TextMeasurer& measure)
{
    const PieceWidths widths(run, measure);
    const BreakPoint b = findBreak(widths, 0, room);
    SplitResult r;
    r.head = run.Text.left(b.headEnd);
    r.tail = run.Text.mid(b.tailStart);
    r.NoFit = b.NoFit;
    return r;
}

void InsertRunAfter(Runs& runs, std::size_t i)
{
    const TextRun copy = runs.at(i);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, copy);
}

void WrapRuns(Runs& runs, double lineWidth, const TextMeasurer& measure)
{
    // One pass: each run is measured piece by piece once, and the part of it
    // still to place is always the text from `start` to its end.
    Runs out;
    out.reserve(runs.size());
    double lineTotal = 0;
    bool nextStartsLine = false; // an overflowing word pushes the next run down
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        const PieceWidths widths(run, measure);
        const QString& text = run.Text;
        qsizetype start = 0;
        bool startsLine = run.StartsLine || nextStartsLine;
        nextStartsLine = false;
        auto place = [&](qsizetype from, qsizetype to, bool lineStart) {
            TextRun piece = run;
            piece.Text = from == 0 && to == text.size() ? text : text.mid(from, to - from);
            piece.StartsLine = lineStart;
            out.push_back(std::move(piece));
        };
        for (;;) {
            if (startsLine)
                lineTotal = 0;
            const double width = widths.between(start, text.size());
            lineTotal += width;
            if (lineTotal <= lineWidth) {
                place(start, text.size(), startsLine);
                break;
            }
            const int room = host::rnd32(lineWidth - (lineTotal - width));
            const BreakPoint b = findBreak(widths, start, room);
            if (!isBlank(QStringView(text).mid(start, b.headEnd - start))) {
                if (!startsLine && b.NoFit) {
                    startsLine = true; // the whole run moves to the next line
                    continue;
                }
                place(start, b.headEnd, startsLine);
                start = b.tailStart;
                startsLine = true;
                continue;
            }
            if (startsLine) {
                // Nothing fits before the first blank: the run stays alone on
                // its line, running past the right edge, and the next run
                // starts a new line.
                place(start, text.size(), true);
                nextStartsLine = true;
                break;
            }
            startsLine = true;
        }
    }
    runs = std::move(out);
}

int lineCount(const Runs& runs)
{
    int lines = 1;
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (runs[i].StartsLine)
            ++lines;
    return lines;
}

QString plainText(const QString& caption)
{
    QString text;
    bool first = true;
    for (const TextRun& run : ParseCaption(caption, FontFlags{}, 0)) {
        if (run.StartsLine && !first)
            text += u'\n';
        text += run.Text;
        first = false;
    }
    return text;
}

} // namespace labelctl
