#include "app/controls/listbox/ItemTip.h"

#include "app/controls/listbox/ListScrolling.h"
#include "host/Rounding.h"
#include "host/SystemColours.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include <QPainter>

namespace appcontrols::listbox {
namespace {
constexpr QRgb TipText = qRgb(0, 0, 0);
constexpr int TipGap = 10;     // a wrapped tip stops this short of the screen's edge
constexpr int TipWrapGap = 15; // ... and its lines this short
constexpr int TipPadding = 12; // an unwrapped tip is this much wider than its text
constexpr int TipMargin = 5;   // above and below wrapped lines
constexpr int TipTextNudge = 2;
constexpr int TipOffset = 3; // below the row's top
constexpr int TipLeft = 2;   // right of the row's start
constexpr int TallestWrap = 100000;
constexpr int NarrowestWrap = 200; // a wrapped tip is never narrower than this while the screen is wider
} // namespace

TipPlacement placeTip(const TipInput& in)
{
    const QFontMetrics fm(in.font);
    const int width = fm.horizontalAdvance(in.text);
    int left = std::max(in.screenLeft, in.clientOrigin.x() + in.iconColumn + in.indent + TipLeft);
    int room = in.screenRight - left; // from the tip's left edge to the screen's
    if (width + TipPadding > room && room < NarrowestWrap) {
        // Too near the edge (a deep tree level, say): the tip moves left.
        left = std::max(in.screenLeft, in.screenRight - std::min(width + TipPadding + TipGap, NarrowestWrap));
        room = in.screenRight - left;
    }
    TipPlacement out;
    out.text = in.text;
    out.textTop = host::rnd32((in.rowPitch - fm.height()) / 2.0 - TipTextNudge);
    int tipWidth = width + TipPadding;
    int tipHeight = static_cast<int>(in.rowPitch) - 1;
    if (tipWidth > room) {
        tipWidth = room - TipGap;
        out.text = wrapText(in.text, tipWidth - ItemTip::TextLeft, true, in.font).join(QStringLiteral("\r\n"));
        const int h =
            fm.boundingRect(QRect(0, 0, std::max(1, tipWidth), TallestWrap), Qt::AlignLeft, out.text).height();
        out.textTop = h >= in.rowPitch ? TipMargin : host::rnd32((in.rowPitch - h) / 2.0 - TipTextNudge);
        tipHeight = h + 2 * TipMargin;
    }
    tipWidth = std::max(1, tipWidth);
    tipHeight = std::max(1, tipHeight);
    int top = static_cast<int>(std::floor(in.clientOrigin.y() + in.row * in.rowPitch + TipOffset));
    if (top + tipHeight > in.screenBottom)
        top = std::max(in.screenTop, in.screenBottom - tipHeight);
    out.geometry = QRect(left, top, tipWidth, tipHeight);
    return out;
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
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, m_text);
}

} // namespace appcontrols::listbox
