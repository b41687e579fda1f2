#pragma once
#include "labelctl/Export.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The label's caption language: runs of equally styled text separated by
// switches (<b> </b> <i> </i> <u> </u> <s> </s>), colour tags (<c=255>, </c>)
// and line breaks (<cr>). Everything here works on plain values (QtCore only)
// so it can be tested and fuzzed without a display.
/// The markup label library (rkLABELCTL): the label, its caption language
/// and its property pages.
namespace labelctl {

/// 0x00BBGGRR; the top bit set names a system colour (see host/SystemColours.h).
using OleColour = std::uint32_t;

/// A run of equally styled caption text.
struct TextRun {
    QString Text; ///< the characters of the run, tags removed
    bool Bold = false;          ///< drawn bold
    bool Italic = false;        ///< drawn italic
    bool Underline = false;     ///< drawn underlined
    bool Strikethrough = false; ///< drawn struck through
    bool StartsLine = false; ///< the run begins a new line
    OleColour Color = 0;     ///< stored as the tag gave it; resolved when drawn
    /// Equal in every field.
    friend bool operator==(const TextRun&, const TextRun&) = default;
};
/// A caption's runs, in order.
using Runs = std::vector<TextRun>;

/// What a tag does.
enum class TagKind {
    None,      ///< not a tag of the language
    Bold,      ///< `<b>`, `</b>`
    Italic,    ///< `<i>`, `</i>`
    Underline, ///< `<u>`, `</u>`
    Strike,    ///< `<s>`, `</s>`
    Color,     ///< `<c=number>`, `</c>`
    LineBreak  ///< `<cr>`
};

/// A tag found in a run's text.
struct TagMatch {
    TagKind Kind = TagKind::None; ///< what the tag does
    QString Value;        ///< "True"/"False" for switches, the number's text for colours, "-1" for `</c>`
    qsizetype Start = -1; ///< index of the tag's "<" in the run text (0-based)
    qsizetype End = -1;   ///< index of its ">"
};

/// The style flags of the font a caption starts with.
struct FontFlags {
    bool bold = false;      ///< bold
    bool italic = false;    ///< italic
    bool underline = false; ///< underlined
    bool strikeout = false; ///< struck through
};

/// Width of `text` in twips, drawn bold and/or italic in the label's font.
/// Injected so that wrapping can be tested with a fixed-width measure.
using TextMeasurer = std::function<double(const QString& text, bool bold, bool italic)>;

/// The first tag of `text`: from its first "<" to the next ">", compared in
/// lower case as a whole. Kind None when there is no such pair or the pair is
/// not a tag of the language.
LABELCTL_EXPORT TagMatch FindNextTag(QStringView text);

/// The number of a colour tag (`<c=number>`): an optionally signed decimal
/// (a fraction rounds half to even) or "&h" and hex digits, blanks around it
/// allowed. nullopt when it is not a number or does not fit in 32 bits.
LABELCTL_EXPORT std::optional<OleColour> parseColourNumber(QStringView text);

/// Applies a recognised tag to a run.
LABELCTL_EXPORT void applyTag(TextRun& run, const TagMatch& tag, OleColour baseColor);

/// Splits a caption into runs. The first run starts with the font's flags and
/// `baseColor` (the fore colour resolved to plain RGB). Markup never fails: an
/// unrecognised tag ends the parse and stays visible with all text after it.
LABELCTL_EXPORT Runs ParseCaption(const QString& caption, FontFlags flags, OleColour baseColor);

/// The caption as it reads, without its tags: what the label shows, line
/// breaks as "\n" (for assistive technology).
LABELCTL_EXPORT QString plainText(const QString& caption);

/// A run's text broken in two by SplitRun().
struct SplitResult {
    QString head; ///< what fits, up to the break
    QString tail; ///< the rest, from the next word
    bool NoFit = false; ///< no break point: the first word alone does not fit
};

/// Breaks a run's text at the last blank after which the next word no longer
/// fits in `room` twips.
LABELCTL_EXPORT SplitResult SplitRun(const TextRun& run, int room, const TextMeasurer& measure);

/// Run i+1 becomes an exact copy of run i; later runs move up by one.
LABELCTL_EXPORT void InsertRunAfter(Runs& runs, std::size_t i);

/// Breaks runs into lines no wider than `lineWidth` twips where blanks allow.
/// A run whose first word does not fit on the rest of a line moves to the next
/// line whole; a word wider than the line stays alone on its line and
/// overflows, and the run after it starts a new line.
LABELCTL_EXPORT void WrapRuns(Runs& runs, double lineWidth, const TextMeasurer& measure);

/// Lines the runs occupy when drawn: the first line plus one for every later
/// run that starts a line.
LABELCTL_EXPORT int lineCount(const Runs& runs);

/// Whether `s` holds spaces only (or nothing).
inline bool isBlank(QStringView s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

/// Trimming in this control removes spaces only (tabs and line ends stay).
LABELCTL_EXPORT QString trimBlanks(QStringView s);

} // namespace labelctl
