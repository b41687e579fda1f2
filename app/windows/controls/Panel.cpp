/*
 * Fills the panel with its back colour; the text colour and font are kept by TextColourControl.
 */
#include "app/windows/controls/Panel.h"

#include <QPainter>

namespace tessivane::windows {

Panel::Panel(QWidget* parent) : TextColourControl(parent, DefaultBackColor, DefaultForeColor) {}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(m_backColor));
}

} // namespace tessivane::windows
