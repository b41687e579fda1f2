#include "labelctl/Markup.h"

#include "host/Rounding.h"

#include <limits>

namespace labelctl {
namespace {

struct Switch {
    const char16_t* tag;
    TagKind kind;
    const char16_t* value;
};

constexpr Switch Switches[] = {
    {u"<b>", TagKind::Bold, u"True"},        {u"</b>", TagKind::Bold, u"False"},
    {u"<i>", TagKind::Italic, u"True"},      {u"</i>", TagKind::Italic, u"False"},
    {u"<u>", TagKind::Underline, u"True"},   {u"</u>", TagKind::Underline, u"False"},
    {u"<s>", TagKind::Strike, u"True"},      {u"</s>", TagKind::Strike, u"False"},
    {u"<cr>", TagKind::LineBreak, u""},      {u"</c>", TagKind::Color, u"-1"},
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

QString trimBlanks(QStringView s)
{
    return withoutTrailingBlanks(withoutLeadingBlanks(s)).toString();
}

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
    case TagKind::Bold: run.Bold = on; break;
    case TagKind::Italic: run.Italic = on; break;
    case TagKind::Underline: run.Underline = on; break;
    case TagKind::Strike: run.Strikethrough = on; break;
    case TagKind::LineBreak: run.StartsLine = true; break;
    case TagKind::Color:
        // The value is kept as written: a top bit names a system colour,
        // resolved when the run is drawn.
        run.Color = tag.Value == BaseColourValue ? baseColor : parseColourNumber(tag.Value).value_or(baseColor);
        break;
    case TagKind::None: break;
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

SplitResult SplitRun(const TextRun& run, int room, const TextMeasurer& measure)
{
    const QString& text = run.Text;
    const qsizetype length = text.size();
    auto blankAfter = [&](qsizetype from) {
        const qsizetype p = text.indexOf(u' ', from);
        return p < 0 ? length : p;
    };
    auto widthBefore = [&](qsizetype p) { return measure(text.left(p), run.Bold, run.Italic); };

    SplitResult r;
    qsizetype p1 = blankAfter(0);
    qsizetype p2 = p1 < length ? blankAfter(p1 + 1) : length;
    for (;;) {
        if (p1 == length) {
            // No break point found: the first word alone does not fit.
            const qsizetype firstBlank = text.indexOf(u' ');
            if (firstBlank >= 0) {
                r.head = text.left(firstBlank);
                r.tail = withoutLeadingBlanks(QStringView(text).mid(firstBlank + 1)).toString();
            }
            r.NoFit = true;
            return r;
        }
        const double before1 = widthBefore(p1);
        if (before1 <= room && widthBefore(p2) > room) {
            r.head = withoutTrailingBlanks(QStringView(text).left(p1)).toString();
            r.tail = withoutLeadingBlanks(QStringView(text).mid(p1 + 1)).toString();
            return r;
        }
        if (before1 > room) {
            // Widths only grow with the prefix: no later blank can fit.
            p1 = length;
            continue;
        }
        p1 = p2;
        p2 = p1 < length ? blankAfter(p1 + 1) : length;
    }
}

void InsertRunAfter(Runs& runs, std::size_t i)
{
    const TextRun copy = runs.at(i);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, copy);
}

void WrapRuns(Runs& runs, double lineWidth, const TextMeasurer& measure)
{
    double lineTotal = 0;
    std::size_t i = 0;
    while (i < runs.size()) {
        TextRun& run = runs[i];
        if (run.StartsLine)
            lineTotal = 0;
        const double width = measure(run.Text, run.Bold, run.Italic);
        lineTotal += width;
        if (lineTotal <= lineWidth) {
            ++i;
            continue;
        }
        const int room = host::rnd32(lineWidth - (lineTotal - width));
        SplitResult split = SplitRun(run, room, measure);
        if (!isBlank(split.head)) {
            if (!run.StartsLine && split.NoFit) {
                run.StartsLine = true; // the whole run moves to the next line
                continue;
            }
            InsertRunAfter(runs, i);
            runs[i].Text = std::move(split.head);
            runs[i + 1].Text = std::move(split.tail);
            runs[i + 1].StartsLine = true;
            ++i;
            continue;
        }
        if (run.StartsLine) {
            // Nothing fits before the first blank: the run stays alone on its
            // line, running past the right edge.
            if (i + 1 == runs.size())
                break;
            runs[i + 1].StartsLine = true;
            ++i;
            continue;
        }
        run.StartsLine = true;
    }
}

int lineCount(const Runs& runs)
{
    int lines = 1;
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (runs[i].StartsLine)
            ++lines;
    return lines;
}

} // namespace labelctl
