#pragma once

#include "host/HostedControl.h"
#include "host/SystemColours.h"

namespace tessivane::windows {

// A plain panel that holds other controls: a background colour, a text
// colour and a font its children take as their ambient font.
class Panel : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;
    static constexpr host::OleColour DefaultForeColor = host::SysColour::ButtonText;

    explicit Panel(QWidget* parent = nullptr);

    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint colour);
    QFont Font() const { return font(); }
    void setFont_(const QFont& f);

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void redraw();

    host::OleColour m_backColor = DefaultBackColor;
    host::OleColour m_foreColor = DefaultForeColor;
};

} // namespace tessivane::windows
