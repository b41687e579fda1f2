#pragma once
#include "facetkit/Export.h"

#include "host/SystemColours.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

// The bevel button's drawing of its content as plain functions on images: the
// picture strip, the picture and the caption. The bevel itself is
// mdlSHPCLR::DrawBevel.
namespace facetkit {

using host::OleColour;

// The picture strip: on row 0 four cells of the picture (mask: white where
// the picture has the transparent colour, black elsewhere; the picture with
// that colour blacked out; a lighter grey copy; the grey copy blacked out),
// on the row below two cells of the hover picture (mask, blacked out). Null
// when both pictures are.
FACETKIT_EXPORT QImage buildPictureStrip(const QImage& picture, const QImage& hover, OleColour transparent);

// Which picture shows, and how.
struct PictureLook {
    bool hover = false;    // the hover picture, when there is one
    bool disabled = false; // the grey copy of the picture
    bool pressed = false;  // content shifted by (1, 1)
    bool useTransparency = true;
};

// Draws the picture (or the hover picture) of a button at its placement onto
// `surface`, through the strip's masks when transparency is used.
FACETKIT_EXPORT void drawButtonPicture(QImage& surface, const QImage& strip, const QImage& picture, const QImage& hover,
                                       QPoint pictureAt, QPoint hoverAt, const PictureLook& look);

// The caption's colour while disabled: the face lightened by 1.2 on the
// luminance.
FACETKIT_EXPORT OleColour disabledCaptionColour(OleColour face);

// Draws `caption` in `box` (shifted by (1, 1) when pressed) with the
// alignment of a justification 0 to 8 (single line); any other value draws
// top left on several lines. An ampersand underlines the next character.
FACETKIT_EXPORT void drawButtonCaption(QImage& surface, const QString& caption, const QFont& font, QRect box,
                                       int justify, bool pressed, OleColour colour);

// The keyboard focus mark: a dotted outline of `box` (every other pixel, from
// its top-left corner on), shifted by (1, 1) when pressed.
FACETKIT_EXPORT void drawFocusMark(QImage& surface, QRect box, bool pressed, OleColour colour);

} // namespace facetkit
