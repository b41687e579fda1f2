#pragma once

#include "app/windows/controls/ColourControl.h"

namespace tessivane::windows {

// A plain panel that holds other controls: a background colour, a text
// colour and a font its children take as their ambient font.
class Panel : public TextColourControl {
    Q_OBJECT
public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;
    static constexpr host::OleColour DefaultForeColor = host::SysColour::ButtonText;

    explicit Panel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessivane::windows
