#include "app/controls/listbox/ItemTip.h"

#include "host/SystemColours.h"

#include <QPainter>

namespace appcontrols::listbox {
namespace {
constexpr QRgb TipText = qRgb(0, 0, 0);
}

ItemTip::ItemTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PicComplete"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ItemTip::showText(const QString& text, const QFont& font, int textTop, const QRect& screenGeometry)
{
    m_text = text;
    m_textTop = textTop;
    setFont(font);
    setGeometry(screenGeometry);
    update();
    raise();
    show();
}

void ItemTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(TipText));
    p.setFont(font());
    const QRect textRect(TextLeft, m_textTop, width() - TextLeft, height() - m_textTop);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, m_text);
}

} // namespace appcontrols::listbox
