#include "labelctl/LabelPainter.h"

#include "host/SystemColours.h"
#include "host/Twips.h"

#include <QPainter>

namespace labelctl {

QFont runFont(const QFont& font, bool bold, bool italic, bool underline, bool strikeout)
{
    QFont f(font);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeout);
    // Grey-scale smoothing with full hinting: mono-hinted glyphs at 8-9 pt
    // draw bold with the same one-pixel stems as regular and space letters
    // unevenly. The measurers use this same font, so wrapping and Autosize
    // agree with the drawing.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy((f.styleStrategy() & ~QFont::NoAntialias) | QFont::NoSubpixelAntialias));
    return f;
}

QFont runFont(const QFont& font, const TextRun& run)
{
    return runFont(font, run.Bold, run.Italic, run.Underline, run.Strikethrough);
}

FontMeasurer::FontMeasurer(const QFont& font)
    : m_metrics{QFontMetrics(runFont(font, false, false, font.underline(), font.strikeOut())),
                QFontMetrics(runFont(font, true, false, font.underline(), font.strikeOut())),
                QFontMetrics(runFont(font, false, true, font.underline(), font.strikeOut())),
                QFontMetrics(runFont(font, true, true, font.underline(), font.strikeOut()))}
{}

double FontMeasurer::operator()(const QString& text, bool bold, bool italic) const
{
    const QFontMetrics& fm = m_metrics[(bold ? 1 : 0) + (italic ? 2 : 0)];
    return host::pixelsToTwips(fm.horizontalAdvance(text));
}

void paintRuns(QImage& image, const Runs& runs, const QFont& font, const QColor& back)
{
    image.fill(back);
    if (image.isNull())
        return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false); // lines stay crisp
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBackgroundMode(Qt::TransparentMode);
    int x = 0;
    int y = 0;
    // Lines only move down: once the pen is below the image nothing more can
    // show, which keeps a long wrapped caption in a short label cheap.
    for (std::size_t i = 0; i < runs.size() && y < image.height(); ++i) {
        const TextRun& run = runs[i];
        const QFont f = runFont(font, run);
        const QFontMetrics fm(f);
        p.setFont(f);
        p.setPen(host::toQColor(run.Color));
        // The pen is the top-left corner of the text cell; drawText wants the baseline.
        p.drawText(x, y + fm.ascent(), run.Text);
        if (i + 1 < runs.size() && runs[i + 1].StartsLine) {
            x = 0;
            y += fm.height();
        } else {
            x += fm.horizontalAdvance(run.Text);
        }
    }
}

int textHeightPixels(const Runs& runs, const QFont& font)
{
    const QFontMetrics fm(runFont(font, font.bold(), font.italic(), font.underline(), font.strikeOut()));
    return lineCount(runs) * fm.height();
}

} // namespace labelctl
