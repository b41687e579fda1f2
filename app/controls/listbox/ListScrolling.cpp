/*
 * Works out the list's scroll positions and ranges from plain bar values, and wraps the item tip's
 * text into lines by measuring it in a font.
 */
#include "app/controls/listbox/ListScrolling.h"

#include "host/Rounding.h"

#include <QFontMetrics>
#include <algorithm>

namespace appcontrols::listbox {
namespace {

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters and '_' count, so digits, spaces and punctuation are all places where a
    // line may be cut.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

} // namespace

int scrolledPosition(const BarState& bar, int code, int track)
{
    int p = bar.position;
    switch (code) {
    case LineUp:
        // Line steps move only on a shown bar, and page steps move even on a hidden one.
        if (bar.shown)
            p = std::max(bar.minimum, p - bar.lineStep);
        break;
    case LineDown:
        if (bar.shown)
            p = std::min(bar.maximum, p + bar.lineStep);
        break;
    case PageUp:
        // Not limited here, because the clamp at the end does it. With minimum 0, maximum 10,
        // position 8 and page 5, PageDown gives 13 and then 10.
        p = p - bar.page;
        break;
    case PageDown:
        p = p + bar.page;
        break;
    case ThumbTrack:
        p = track;
        break;
    case Top:
        p = bar.minimum;
        break;
    case Bottom:
        p = bar.maximum;
        break;
    default:
        // ThumbPosition, EndScroll and unknown codes keep the current position.
        break;
    }
    // The bar itself keeps the position within its range.
    return std::clamp(p, bar.minimum, std::max(bar.minimum, bar.maximum));
}

int verticalMaximum(int count, int visibleRows) { return std::max(0, count - visibleRows); }

int horizontalMaximum(int textExtent, int width)
{
    if (width >= textExtent)
        return -1;
    // With textExtent 300 and width 200, the maximum is 300 + 50 - 200 = 150.
    return host::rnd32(textExtent + HorizontalSlack - double(width));
}

QStringList wrapText(const QString& input, int limit, bool removeBreaks, const QFont& font)
{
    QString text = input;
    if (removeBreaks)
        text.remove(QStringLiteral("\r\n"));
    const QFontMetrics fm(font);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString grown = line + text.at(i);
        // An empty line takes the character even when it is too wide, so the loop always moves
        // forward.
        if (fm.horizontalAdvance(grown) < limit || line.isEmpty()) {
            line = grown;
            continue;
        }
        // Cut after the last non-word character, else before this one.
        qsizetype cut = line.size();
        for (qsizetype k = line.size() - 1; k >= 0; --k)
            if (!isWordCharacter(line.at(k))) {
                cut = k + 1;
                break;
            }
        lines << line.left(cut).trimmed();
        // Carries the cut-off word, plus the character that did not fit, to the next line. "ab cd"
        // breaks after the space into "ab" and "cd".
        line = line.mid(cut) + text.at(i);
    }
    lines << line.trimmed();
    return lines;
}

} // namespace appcontrols::listbox
