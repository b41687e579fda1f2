/*
 * Maps system colour indices to roles of the current application palette and converts colours
 * between the packed 0x00BBGGRR form and QColor. It also picks text or background shades whose
 * contrast ratio reaches ReadableContrast, and can install a fixed grey palette. That palette then
 * becomes what systemColour() reads.
 */
#include "host/SystemColours.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// The palette group and role that stand in for one system colour index.
struct RoleFor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Returns false for index 25, negative indices and anything above 30, and leaves out untouched in
// that case.
bool roleForIndex(int index, RoleFor& out)
{
    using P = QPalette;
    switch (index) {
    case 0:
        out = {P::Active, P::Button};
        return true; // scroll bar
    case 1:
        out = {P::Active, P::Window};
        return true; // desktop
    case 2:
        out = {P::Active, P::Highlight};
        return true; // active caption
    case 3:
        out = {P::Active, P::Mid};
        return true; // inactive caption
    case 4:
        out = {P::Active, P::Window};
        return true; // menu
    case 5:
        out = {P::Active, P::Base};
        return true; // window
    case 6:
        out = {P::Active, P::Shadow};
        return true; // window frame
    case 7:
        out = {P::Active, P::WindowText};
        return true; // menu text
    case 8:
        out = {P::Active, P::Text};
        return true; // window text
    case 9:
        out = {P::Active, P::HighlightedText};
        return true; // caption text
    case 10:
    case 11:
        out = {P::Active, P::Button};
        return true; // borders
    case 12:
        out = {P::Active, P::Mid};
        return true; // app workspace
    case 13:
        out = {P::Active, P::Highlight};
        return true;
    case 14:
        out = {P::Active, P::HighlightedText};
        return true;
    case 15:
        out = {P::Active, P::Button};
        return true; // button face
    case 16:
        out = {P::Active, P::Dark};
        return true; // button shadow
    case 17:
        out = {P::Disabled, P::Text};
        return true; // grey text
    case 18:
        out = {P::Active, P::ButtonText};
        return true;
    case 19:
        out = {P::Disabled, P::WindowText};
        return true; // inactive caption text
    case 20:
        out = {P::Active, P::Light};
        return true; // button highlight
    case 21:
        out = {P::Active, P::Shadow};
        return true; // 3D dark shadow
    case 22:
        out = {P::Active, P::Midlight};
        return true; // 3D light
    case 23:
        out = {P::Active, P::ToolTipText};
        return true;
    case 24:
        out = {P::Active, P::ToolTipBase};
        return true;
    case 26:
        out = {P::Active, P::Link};
        return true; // hot light
    case 27:
        out = {P::Active, P::Highlight};
        return true; // gradient active caption
    case 28:
        out = {P::Active, P::Mid};
        return true; // gradient inactive caption
    case 29:
        out = {P::Active, P::Highlight};
        return true; // menu highlight
    case 30:
        out = {P::Active, P::Window};
        return true; // menu bar
    default:
        return false;
    }
}

} // namespace

QColor systemColour(int index)
{
    RoleFor r{};
    // An index with no role gives opaque black.
    if (!roleForIndex(index, r))
        return QColor(0, 0, 0);
    // The palette is read on every call, so a palette change shows up on the next lookup.
    const QPalette pal = QGuiApplication::palette();
    QColor c = pal.color(r.group, r.role);
    // Alpha is forced to 255 because the packed form has no alpha to carry it.
    c.setAlpha(255);
    return c;
}

OleColour translateColour(OleColour c)
{
    if (isSystemColour(c)) {
        // The index is the low 24 bits; index 8, for example, yields the Active Text colour packed
        // as RGB.
        const QColor q = systemColour(static_cast<int>(c & 0x00FFFFFFu));
        return oleRgb(q.red(), q.green(), q.blue());
    }
    // A fixed colour keeps only its 0x00BBGGRR bits.
    return c & 0x00FFFFFFu;
}

QColor toQColor(OleColour c)
{
    const OleColour rgb = translateColour(c);
    return QColor(oleRed(rgb), oleGreen(rgb), oleBlue(rgb));
}

OleColour fromQColor(const QColor& c) { return oleRgb(c.red(), c.green(), c.blue()); }

namespace {

// Relative luminance of an sRGB colour, as WCAG 2 defines it.
double luminance(const QColor& c)
{
    // Each channel is scaled to 0..1 and linearised: 0 maps to 0, and 255 maps to 1.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio is the same in either argument order and runs from 1 for equal colours up to
    // (1+0.05)/(0+0.05) = 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& text, const QColor& back)
{
    // Text that already reads is kept; otherwise black or white is chosen, whichever contrasts
    // more, with black winning a tie.
    if (contrastRatio(text, back) >= ReadableContrast)
        return text;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

QColor readableBehind(const QColor& back, const QColor& text)
{
    if (contrastRatio(text, back) >= ReadableContrast)
        return back;
    // Away from the text's luminance, one step of lightness at a time: the
    // first shade that reads is the one closest to what the scheme chose.
    const bool darken = luminance(text) > luminance(back);
    // Hue and saturation stay fixed while only the lightness moves.
    const QColor hsl = back.toHsl();
    const int step = darken ? -1 : 1;
    QColor shade = back;
    // When no lightness reaches the threshold, the last shade tried (lightness 0 or 255) is
    // returned; when back is already at that extreme, the loop does not run and back comes back
    // unchanged.
    for (int l = hsl.lightness() + step; l >= 0 && l <= 255; l += step) {
        shade = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l).toRgb();
        if (contrastRatio(text, shade) >= ReadableContrast)
            break;
    }
    return shade;
}

OleColour readableTextColour(OleColour text, OleColour back)
{
    // Two fixed colours are the layout's, two system colours the palette's
    // own pair, and a fixed text colour is the layout's choice: drawn as
    // they are.
    if (!isSystemColour(text) || isSystemColour(back))
        return translateColour(text);
    // Only system-coloured text on a fixed background is adjusted, since the palette may not suit
    // that background.
    return fromQColor(readableOn(toQColor(text), toQColor(back)));
}

QPalette fixedPalette()
{
    // Each role gets the same colour in the active, inactive and disabled groups.
    QPalette p;
    auto set = [&p](QPalette::ColorRole role, QColor c) {
        p.setColor(QPalette::Active, role, c);
        p.setColor(QPalette::Inactive, role, c);
        p.setColor(QPalette::Disabled, role, c);
    };
    set(QPalette::Window, QColor(192, 192, 192));
    set(QPalette::WindowText, QColor(0, 0, 0));
    set(QPalette::Base, QColor(255, 255, 255));
    set(QPalette::Text, QColor(0, 0, 0));
    set(QPalette::Button, QColor(192, 192, 192));
    set(QPalette::ButtonText, QColor(0, 0, 0));
    set(QPalette::Light, QColor(255, 255, 255));
    set(QPalette::Midlight, QColor(223, 223, 223));
    set(QPalette::Mid, QColor(160, 160, 160));
    set(QPalette::Dark, QColor(128, 128, 128));
    set(QPalette::Shadow, QColor(64, 64, 64));
    set(QPalette::Highlight, QColor(0, 0, 128));
    set(QPalette::HighlightedText, QColor(255, 255, 255));
    set(QPalette::ToolTipBase, QColor(255, 255, 225));
    set(QPalette::ToolTipText, QColor(0, 0, 0));
    set(QPalette::Link, QColor(0, 0, 255));
    // These overrides must come after the set() calls, which would otherwise overwrite the grey
    // disabled text.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    return p;
}

// Replacing the application palette also changes what systemColour() and translateColour() return
// afterwards.
void applyFixedPalette() { QGuiApplication::setPalette(fixedPalette()); }

} // namespace host
