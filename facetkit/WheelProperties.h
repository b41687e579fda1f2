#pragma once
#include "host/SystemColours.h"

#include <cstdint>

// The wheel's design-time properties: names, defaults (the same for a new
// control and for a bag without the name) and bag order. Every read and
// write of the bag goes through visitPersisted.
namespace facetkit::wheel {

using host::OleColour;

struct WheelProperties {
    std::int32_t allowedInput = 3;
    OleColour arrowColour = host::SysColour::ButtonText;
    OleColour arrowHover = host::SysColour::HighlightText;
    OleColour backColour = host::SysColour::ButtonFace;
    bool bevelAutoAdjust = true;
    std::int16_t bevelHeight = 0;
    std::int32_t biColourUsage = 2;
    std::int32_t buttonShape = 1;
    std::int32_t frameShape = 2;
    bool hideNotches = false;
    std::int32_t incrementDirection = 0;
    std::int16_t max = 100;
    std::int16_t min = 0;
    std::int32_t orientation = 0;
    bool spinOver = true;
    std::int16_t value = 50;
    OleColour wheelElapsed = host::SysColour::ButtonFace;
    OleColour wheelRemain = host::SysColour::HighlightText;
};

// Calls v(name, field, default) for every persisted property, in bag order.
template <typename Props, typename Visitor>
void visitPersisted(Props& p, Visitor&& v)
{
    static const WheelProperties d;
    v("AllowedInput", p.allowedInput, d.allowedInput);
    v("ArrowColour", p.arrowColour, d.arrowColour);
    v("ArrowHover", p.arrowHover, d.arrowHover);
    v("BackColour", p.backColour, d.backColour);
    v("BevelAutoAdjust", p.bevelAutoAdjust, d.bevelAutoAdjust);
    v("BevelHeight", p.bevelHeight, d.bevelHeight);
    v("BiColourUsage", p.biColourUsage, d.biColourUsage);
    v("ButtonShape", p.buttonShape, d.buttonShape);
    v("FrameShape", p.frameShape, d.frameShape);
    v("HideNotches", p.hideNotches, d.hideNotches);
    v("IncrementDirection", p.incrementDirection, d.incrementDirection);
    v("Max", p.max, d.max);
    v("Min", p.min, d.min);
    v("Orientation", p.orientation, d.orientation);
    v("SpinOver", p.spinOver, d.spinOver);
    v("Value", p.value, d.value);
    v("WheelElapsed", p.wheelElapsed, d.wheelElapsed);
    v("WheelRemain", p.wheelRemain, d.wheelRemain);
}

} // namespace facetkit::wheel
