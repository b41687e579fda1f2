#pragma once
#include "host/SystemColours.h"

#include <QFont>
#include <QString>
#include <cstdint>

// The numeric display's design-time properties: the defaults of a new
// control (the members' initialisers), the defaults a bag is read and written
// with, and the bag order. Every read and write of the bag goes through
// visitPersisted, so the names, types and defaults live here alone.
namespace facetkit::numeric {

using host::OleColour;

struct NumericProperties {
    std::int32_t activeAngle = 0;
    std::int32_t activeBase = 10;
    std::int32_t activeFormat = 0;
    std::int32_t activeFunction = 0;
    std::int32_t activeTrigonometry = 0;
    std::int32_t alignment = 1;
    std::int32_t appearance = 2;
    bool bevelAutoAdjust = true;
    std::int16_t bevelHeight = 0;
    QString numericText; // the control's own name unless set
    bool enabled = true;
    std::uint8_t fixDecimals = 8;
    OleColour frameColour = host::SysColour::ButtonFace;
    OleColour interiorColour = host::SysColour::Window;
    bool dropShadow = true;
    std::uint8_t statusPosition = 2;
    double value = 0;
    QFont font; // the host's ambient font unless set
    OleColour statusColour = host::SysColour::Highlight;
    OleColour numericColour = host::SysColour::WindowText;
    QString toolTipText = QStringLiteral("Numeric Display");
};

// A bag written without these two colours means button text, whereas a new
// control starts with window text and highlight.
inline constexpr OleColour StoredDefaultStatusColour = host::SysColour::ButtonText;
inline constexpr OleColour StoredDefaultNumericColour = host::SysColour::ButtonText;

// Calls v(name, field, default when read) for every persisted property, in
// bag order. Colours are the OleColour fields.
template <typename Props, typename Visitor>
void visitPersisted(Props& p, const QFont& ambientFont, const QString& name, Visitor&& v)
{
    static const NumericProperties d;
    v("ActiveAngle", p.activeAngle, d.activeAngle);
    v("ActiveBase", p.activeBase, d.activeBase);
    v("ActiveFormat", p.activeFormat, d.activeFormat);
    v("ActiveFunction", p.activeFunction, d.activeFunction);
    v("ActiveTrigonometry", p.activeTrigonometry, d.activeTrigonometry);
    v("Alignment", p.alignment, d.alignment);
    v("Appearance", p.appearance, d.appearance);
    v("BevelAutoAdjust", p.bevelAutoAdjust, d.bevelAutoAdjust);
    v("BevelHeight", p.bevelHeight, d.bevelHeight);
    v("NumericText", p.numericText, name);
    v("Enabled", p.enabled, d.enabled);
    v("FixDecimals", p.fixDecimals, d.fixDecimals);
    v("FrameColour", p.frameColour, d.frameColour);
    v("InteriorColour", p.interiorColour, d.interiorColour);
    v("DropShadow", p.dropShadow, d.dropShadow);
    v("StatusPosition", p.statusPosition, d.statusPosition);
    v("Value", p.value, d.value);
    v("Font", p.font, ambientFont);
    v("StatusColour", p.statusColour, StoredDefaultStatusColour);
    v("NumericColour", p.numericColour, StoredDefaultNumericColour);
    v("ToolTipText", p.toolTipText, d.toolTipText);
}

} // namespace facetkit::numeric
