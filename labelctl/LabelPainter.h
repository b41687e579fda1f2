#pragma once
#include "labelctl/Export.h"
#include "labelctl/Markup.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <array>

// Drawing of parsed runs into the label's persistent image.
namespace labelctl {

// The font a run is drawn in: the label's font with the run's four flags.
// Glyphs are smoothed in grey-scale with full hinting, so edge pixels are
// blends of the run's colour and the background.
LABELCTL_EXPORT QFont runFont(const QFont& font, bool bold, bool italic, bool underline, bool strikeout);
LABELCTL_EXPORT QFont runFont(const QFont& font, const TextRun& run);

// Measures text in twips in `font` made bold and/or italic; underline and
// strikeout are left as the font has them.
class LABELCTL_EXPORT FontMeasurer {
public:
    explicit FontMeasurer(const QFont& font);
    double operator()(const QString& text, bool bold, bool italic) const;

private:
    std::array<QFontMetrics, 4> m_metrics; // index: bold + 2 * italic
};

// Clears `image` to `back` and draws the runs from the top-left corner,
// transparently: each run at the pen, the pen moving right by the run's
// width; a run that starts a line (other than the first) sends the pen back
// to the left edge, one line height of the font just used further down.
LABELCTL_EXPORT void paintRuns(QImage& image, const Runs& runs, const QFont& font, const QColor& back);

// Height in pixels of the drawn lines in `font`: one line height per line,
// an empty caption counting as one line.
LABELCTL_EXPORT int textHeightPixels(const Runs& runs, const QFont& font);

} // namespace labelctl
