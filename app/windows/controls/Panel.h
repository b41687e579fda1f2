#pragma once

#include "host/HostedControl.h"

namespace tessivane::windows {

// A plain panel that holds other controls: a background colour, a text
// colour and a font its children take as their ambient font.
class Panel : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
public:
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
    uint m_backColor;
    uint m_foreColor;
};

} // namespace tessivane::windows
