#include "labelctl/Markup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using namespace labelctl;

namespace {

constexpr OleColour Base = 0x00123456; // the fore colour as the parse receives it
constexpr OleColour Red = 0x000000FF;

// Expected run: text, bold, italic, underline, strike, starts a line, colour.
struct Run {
    const char16_t* text;
    bool b = false, i = false, u = false, s = false, line = false;
    OleColour colour = Base;
};

TextRun toRun(const Run& r) { return TextRun{QString::fromUtf16(r.text), r.b, r.i, r.u, r.s, r.line, r.colour}; }

Runs toRuns(std::initializer_list<Run> list)
{
    Runs out;
    for (const Run& r : list)
        out.push_back(toRun(r));
    return out;
}

QString describe(const Runs& runs)
{
    QString s;
    for (const TextRun& r : runs)
        s += QStringLiteral("[\"%1\" b%2 i%3 u%4 s%5 line%6 c%7] ")
                 .arg(r.Text)
                 .arg(r.Bold)
                 .arg(r.Italic)
                 .arg(r.Underline)
                 .arg(r.Strikethrough)
                 .arg(r.StartsLine)
                 .arg(r.Color, 0, 16);
    return s;
}

// Every character is 100 twips wide, bold or not: wrap cases can be worked out by hand.
constexpr double CharTwips = 100;
double fixedWidth(const QString& text, bool, bool) { return CharTwips * text.size(); }

// Flag columns of the tables.
constexpr bool B = true, I = true, U = true, S = true, L = true, _ = false;

} // namespace

TEST(ParseCaption, RunsOfTheCaptionTable)
{
    const struct {
        const char16_t* caption;
        Runs runs;
    } cases[] = {
        {u"You will shred files <b>8</b> times.",
         toRuns({{u"You will shred files ", _, _, _, _, L}, {u"8", B}, {u" times."}})},
        // The blank after a closing tag stays with the text that follows.
        {u"<b>WARNING:</b> Please be aware", toRuns({{u"WARNING:", B, _, _, _, L}, {u" Please be aware"}})},
        // A blank between two tags joins the run before them.
        {u"<b>A</b> <i>B</i>", toRuns({{u"A ", B, _, _, _, L}, {u"B", _, I}})},
        {u"Line1<CR><CR>Line3", toRuns({{u"Line1", _, _, _, _, L}, {u"", _, _, _, _, L}, {u"Line3", _, _, _, _, L}})},
        {u"Line1<cr>", toRuns({{u"Line1", _, _, _, _, L}})},
        {u"<cr>Hello", toRuns({{u"", _, _, _, _, L}, {u"Hello", _, _, _, _, L}})},
        {u"<cr>", toRuns({{u"", _, _, _, _, L}})},
        {u"a  <cr>  b", toRuns({{u"a  ", _, _, _, _, L}, {u"  b", _, _, _, _, L}})},
        {u"a < b", toRuns({{u"a < b", _, _, _, _, L}})},
        // "< b <b>" is one unrecognised tag: it ends the parse, later tags stay text.
        {u"a < b <b>c</b>", toRuns({{u"a < b <b>c</b>", _, _, _, _, L}})},
        {u"<B>x</B>", toRuns({{u"x", B, _, _, _, L}})},
        {u"< b>x", toRuns({{u"< b>x", _, _, _, _, L}})},
        {u"<b>x<q>y<i>z", toRuns({{u"x<q>y<i>z", B, _, _, _, L}})},
        {u"<c=255>red</c> back", toRuns({{u"red", _, _, _, _, L, Red}, {u" back"}})},
        {u"<c=255>a<c=-1>b", toRuns({{u"a", _, _, _, _, L, Red}, {u"b"}})},
        {u"<c=&hff0000>blue", toRuns({{u"blue", _, _, _, _, L, 0x00FF0000}})},
        {u"<C=&HFF>x", toRuns({{u"x", _, _, _, _, L, Red}})},
        {u"<c= 2.5 >x", toRuns({{u"x", _, _, _, _, L, 2}})},
        // Stored unchanged: the top bit makes it a system colour.
        {u"<c=&h80000012>x", toRuns({{u"x", _, _, _, _, L, 0x80000012}})},
        {u"<c=>x", toRuns({{u"<c=>x", _, _, _, _, L}})},
        {u"<c=red>x", toRuns({{u"<c=red>x", _, _, _, _, L}})},
        // Switches do not nest.
        {u"<b>a<b>b</b>c", toRuns({{u"a", B, _, _, _, L}, {u"b", B}, {u"c"}})},
        {u"x</u>y", toRuns({{u"x", _, _, _, _, L}, {u"y"}})},
        {u"<s><u>x</u>y", toRuns({{u"x", _, _, U, S, L}, {u"y", _, _, _, S}})},
        {u"  <b>x", toRuns({{u"x", B, _, _, _, L}})},
        {u"x<b>   ", toRuns({{u"x", _, _, _, _, L}})},
        {u"", toRuns({{u"", _, _, _, _, L}})},
        {u"a\tb\r\nc", toRuns({{u"a\tb\r\nc", _, _, _, _, L}})},
    };
    for (const auto& c : cases) {
        const Runs runs = ParseCaption(QString::fromUtf16(c.caption), FontFlags{}, Base);
        EXPECT_EQ(runs, c.runs) << QString::fromUtf16(c.caption).toStdString()
                                << "\n got: " << describe(runs).toStdString()
                                << "\n want: " << describe(c.runs).toStdString();
    }
}

TEST(ParseCaption, FirstRunTakesTheFontsFlags)
{
    const Runs runs = ParseCaption(QStringLiteral("a</b>b"), FontFlags{true, true, false, true}, Base);
    EXPECT_EQ(runs, toRuns({{u"a", B, I, _, S, L}, {u"b", _, I, _, S}})) << describe(runs).toStdString();
}

TEST(ParseCaption, LongCaptionsAreNotLimitedToSixteenBits)
{
    // More than 32767 runs, and tags far beyond the 32767th character of a run.
    QString caption = QString(40000, u'x');
    for (int n = 0; n < 20000; ++n)
        caption += QStringLiteral("a<b>b</b>");
    const Runs runs = ParseCaption(caption, FontFlags{}, Base);
    ASSERT_EQ(runs.size(), 40000u);
    EXPECT_EQ(runs.front().Text.size(), 40001);
    EXPECT_TRUE(runs[39999].Bold);
}

TEST(FindNextTag, KindsValuesAndPositions)
{
    const struct {
        const char16_t* text;
        TagKind kind;
        const char16_t* value;
        qsizetype start, end;
    } cases[] = {
        {u"ab<b>c", TagKind::Bold, u"True", 2, 4},    {u"</I>", TagKind::Italic, u"False", 0, 3},
        {u"x<u>", TagKind::Underline, u"True", 1, 3}, {u"<S>", TagKind::Strike, u"True", 0, 2},
        {u"a<Cr>b", TagKind::LineBreak, u"", 1, 4},   {u"</c>", TagKind::Color, u"-1", 0, 3},
        {u"<c= -1 >", TagKind::Color, u"-1", 0, 7},   {u"<c=&H00ff00>", TagKind::Color, u"&h00ff00", 0, 11},
        {u"<b >", TagKind::None, u"", 0, 3},          {u"a > b", TagKind::None, u"", -1, -1},
        {u"a < b", TagKind::None, u"", -1, -1},       {u"plain", TagKind::None, u"", -1, -1},
    };
    for (const auto& c : cases) {
        const TagMatch m = FindNextTag(QString::fromUtf16(c.text));
        const auto name = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(m.Kind, c.kind) << name;
        if (c.kind != TagKind::None) {
            EXPECT_EQ(m.Value, QString::fromUtf16(c.value)) << name;
        }
        EXPECT_EQ(m.Start, c.start) << name;
        EXPECT_EQ(m.End, c.end) << name;
    }
}

TEST(ColourNumber, DecimalAndHexSpellings)
{
    const struct {
        const char16_t* text;
        std::optional<OleColour> value;
    } cases[] = {
        {u"255", 255u},
        {u"  255  ", 255u},
        {u"+7", 7u},
        {u"-1", 0xFFFFFFFFu},
        {u"-2", 0xFFFFFFFEu},
        {u"1.5", 2u},
        {u"2.5", 2u},
        {u"2.5000001", 3u},
        {u"-2.5", 0xFFFFFFFEu},
        {u"0.4", 0u},
        {u".5", 0u},
        {u"2147483647", 0x7FFFFFFFu},
        {u"-2147483648", 0x80000000u},
        {u"&hff0000", 0x00FF0000u},
        {u"&HFFFFFFFF", 0xFFFFFFFFu},
        {u"&h000000000ff", 0xFFu},
        // Not numbers, or beyond 32 bits: the tag is not recognised.
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"red", std::nullopt},
        {u"&h", std::nullopt},
        {u"&hfg", std::nullopt},
        {u"1 2", std::nullopt},
        {u"1e3", std::nullopt},
        {u"-", std::nullopt},
        {u"2147483648", std::nullopt},
        {u"&h100000000", std::nullopt},
        {u"-&h1", std::nullopt},
        {u"\u0661", std::nullopt}, // a non-ASCII digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseColourNumber(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(TrimBlanks, RemovesSpacesOnly)
{
    EXPECT_EQ(trimBlanks(u"  x y  "), QStringLiteral("x y"));
    EXPECT_EQ(trimBlanks(u"\t x \n"), QStringLiteral("\t x \n"));
    EXPECT_EQ(trimBlanks(u"   "), QString());
}

TEST(SplitRun, BreaksAtTheLastBlankThatFits)
{
    const struct {
        const char16_t* text;
        int room;
        const char16_t* head;
        const char16_t* tail;
        bool noFit;
    } cases[] = {
        {u"aaa bbb ccc", 750, u"aaa bbb", u"ccc", false},
        {u"aaa   bbb ccc", 700, u"aaa", u"bbb ccc", false},
        {u"aaa bbb  ", 700, u"aaa bbb", u"", false},
        {u" Please be", 100, u"", u"Please be", false},
        // The first word alone does not fit.
        {u"aaa bbb ccc", 200, u"aaa", u"bbb ccc", true},
        {u"abcdef", 300, u"", u"", true},
    };
    for (const auto& c : cases) {
        TextRun run;
        run.Text = QString::fromUtf16(c.text);
        const SplitResult r = SplitRun(run, c.room, fixedWidth);
        const auto name = run.Text.toStdString() + " @" + std::to_string(c.room);
        EXPECT_EQ(r.head, QString::fromUtf16(c.head)) << name;
        EXPECT_EQ(r.tail, QString::fromUtf16(c.tail)) << name;
        EXPECT_EQ(r.NoFit, c.noFit) << name;
    }
}

TEST(InsertRunAfter, CopiesTheRunAndMovesTheRestUp)
{
    Runs runs = toRuns({{u"a", B, _, _, _, L}, {u"b", _, I}, {u"c"}});
    InsertRunAfter(runs, 1);
    EXPECT_EQ(runs, toRuns({{u"a", B, _, _, _, L}, {u"b", _, I}, {u"b", _, I}, {u"c"}}));
}

TEST(WrapRuns, LinesOfAFixedWidthFont)
{
    const struct {
        const char16_t* caption;
        double lineWidth; // twips: CharTwips per character
        Runs runs;
    } cases[] = {
        {u"aaa bbb ccc ddd", 1000, toRuns({{u"aaa bbb", _, _, _, _, L}, {u"ccc ddd", _, _, _, _, L}})},
        {u"You will shred files <b>8</b> times.", 1500,
         toRuns({{u"You will shred", _, _, _, _, L}, {u"files ", _, _, _, _, L}, {u"8", B}, {u" times."}})},
        // The first word of a run does not fit in the rest of the line: the run moves whole.
        {u"abcdefgh<b>wxyz abc", 1000, toRuns({{u"abcdefgh", _, _, _, _, L}, {u"wxyz abc", B, _, _, _, L}})},
        {u"abcdefgh<b>wxyz", 1000, toRuns({{u"abcdefgh", _, _, _, _, L}, {u"wxyz", B, _, _, _, L}})},
        {u"abcdefghi<b> Please", 1000, toRuns({{u"abcdefghi", _, _, _, _, L}, {u" Please", B, _, _, _, L}})},
        // A word wider than the line stays alone and overflows; what follows starts a new line.
        {u"abcdefghijklmno<b>next", 1000, toRuns({{u"abcdefghijklmno", _, _, _, _, L}, {u"next", B, _, _, _, L}})},
        {u"abcdefghijklmno rest", 1000, toRuns({{u"abcdefghijklmno", _, _, _, _, L}, {u"rest", _, _, _, _, L}})},
        {u"abcdefghijklmno", 1000, toRuns({{u"abcdefghijklmno", _, _, _, _, L}})},
        // Line breaks of the markup reset the line.
        {u"aaaaaaaa<cr>bbbbbbbb", 1000, toRuns({{u"aaaaaaaa", _, _, _, _, L}, {u"bbbbbbbb", _, _, _, _, L}})},
    };
    for (const auto& c : cases) {
        Runs runs = ParseCaption(QString::fromUtf16(c.caption), FontFlags{}, Base);
        WrapRuns(runs, c.lineWidth, fixedWidth);
        EXPECT_EQ(runs, c.runs) << QString::fromUtf16(c.caption).toStdString()
                                << "\n got: " << describe(runs).toStdString()
                                << "\n want: " << describe(c.runs).toStdString();
    }
}

TEST(WrapRuns, LineCountOfTheRuns)
{
    Runs runs = ParseCaption(QStringLiteral("one two three four five six"), FontFlags{}, Base);
    EXPECT_EQ(lineCount(runs), 1);
    WrapRuns(runs, 900, fixedWidth);
    EXPECT_EQ(lineCount(runs), 4); // "one two" / "three" / "four five" / "six"
}

TEST(WrapRuns, LongCaptionsAreMeasuredOnceWordByWord)
{
    // 20,000 words: measuring the rest of the caption after every break made
    // this quadratic. Each word and blank is measured at most once now, and
    // no measured text is longer than a word.
    QString caption;
    for (int i = 0; i < 20000; ++i)
        caption += QStringLiteral("word%1 ").arg(i % 7);
    Runs runs = ParseCaption(caption.trimmed(), FontFlags{}, Base);
    long long calls = 0;
    qsizetype longest = 0;
    const TextMeasurer counting = [&](const QString& text, bool b, bool i) {
        ++calls;
        longest = std::max(longest, text.size());
        return fixedWidth(text, b, i);
    };
    WrapRuns(runs, 3000, counting); // 30 characters: five words a line
    EXPECT_LE(calls, 20000 + 1);
    EXPECT_EQ(longest, 5);
    EXPECT_EQ(lineCount(runs), 4000);
    EXPECT_EQ(runs.front().Text, QStringLiteral("word0 word1 word2 word3 word4"));
}
