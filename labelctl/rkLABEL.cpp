#include "labelctl/rkLABEL.h"

#include "host/ClassicEvents.h"
#include "host/PropertyTable.h"

#include "labelctl/LabelPainter.h"

#include "host/Twips.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace labelctl {
namespace {

constexpr int MinimumPixels = rkLABEL::MinimumTwips / host::TwipsPerPixel;

FontFlags flagsOf(const QFont& f) { return {f.bold(), f.italic(), f.underline(), f.strikeOut()}; }

// The fore colour as plain RGB: a system colour is looked up now, and gives
// way where it would not read on a fixed background.
OleColour baseColour(host::OleColour fore, host::OleColour back) { return host::readableTextColour(fore, back); }

} // namespace

rkLABEL::rkLABEL(QWidget* parent) : host::HostedControl(parent)
{
    // The picture covers the whole control: nothing to clear before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // MouseMove without a button held, too
}

// In bag order. Every drawn property remakes the picture; the font's does so
// through the font change (its setter is its own).
struct rkLABEL::Properties : host::PropertyTable<rkLABEL> {
    ColourRow ForeColor{*this, "ForeColor", &Self::m_foreColor, NewForeColor, StoredDefaultForeColor, &Self::Refresh};
    ColourRow BackColor{*this, "BackColor", &Self::m_backColor, NewBackColor, &Self::Refresh};
    host::AmbientFontRow<Self> Font{*this};
    host::CaptionRow<Self> Caption{*this, "Caption", &Self::m_caption, &Self::Refresh};
    Row<bool> Autosize{*this, "Autosize", &Self::m_autosize, false, &Self::Refresh};
    Row<bool> WordWrap{*this, "WordWrap", &Self::m_wordWrap, false, &Self::Refresh};
    host::MouseIconRow<Self> MouseIcon{*this};
    host::MousePointerRow<Self> MousePointer{*this};
};

const rkLABEL::Properties& rkLABEL::properties() { return host::propertyTable<Properties>(); }

void rkLABEL::setBackColor(uint colour) { properties().BackColor.set(*this, colour); }
void rkLABEL::setForeColor(uint colour) { properties().ForeColor.set(*this, colour); }
void rkLABEL::setCaption(const QString& caption) { properties().Caption.set(*this, trimBlanks(caption)); }
void rkLABEL::setAutosize(bool on) { properties().Autosize.set(*this, on); }
void rkLABEL::setWordWrap(bool on) { properties().WordWrap.set(*this, on); }

void rkLABEL::setFont(const QFont& f)
{
    if (f == font() && f.resolveMask() == font().resolveMask()) {
        Refresh(); // no font change event: remake the picture here
        return;
    }
    QWidget::setFont(f); // the font change refreshes (changeEvent)
    notifyPropertyChanged(QStringLiteral("Font"));
}

void rkLABEL::redraw()
{
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    const QFont f = font();
    // The font is only ever copied per run, so the control's own font keeps
    // its flags whatever the markup switches.
    m_runs = ParseCaption(m_caption, flagsOf(f), baseColour(m_foreColor, m_backColor));
    if (m_wordWrap)
        WrapRuns(m_runs, host::pixelsToTwips(width()), FontMeasurer(f));
    paintRuns(m_image, m_runs, f, host::toQColor(m_backColor));
    update();
}

int rkLABEL::autosizedHeight() const
{
    // The minimum applies here too: a shorter autosized height would be raised
    // by the resize and lowered again by the next refresh.
    return std::max(textHeightPixels(m_runs, font()), MinimumPixels);
}

void rkLABEL::Refresh()
{
    redraw();
    if (!m_autosize)
        return;
    const int h = autosizedHeight();
    if (h == height())
        return;
    // A shown control gets its resize handling at once and redraws there; a
    // hidden one gets it when shown, so draw at the new size now.
    resize(width(), h);
    if (m_image.size() != size())
        redraw();
}

void rkLABEL::resizeEvent(QResizeEvent*)
{
    emit Resize();
    const QSize atLeast = size().expandedTo(QSize(MinimumPixels, MinimumPixels));
    if (atLeast != size())
        resize(atLeast);
    Refresh();
}

void rkLABEL::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !m_loading)
        Refresh();
    host::HostedControl::changeEvent(event);
}

void rkLABEL::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void rkLABEL::raiseMouse(void (rkLABEL::*signal)(short&, short&, float&, float&), QMouseEvent* event)
{
    // The label reports positions in twips.
    const QPointF at = event->position();
    host::raiseMouse(*this, signal, host::reportedButtons(*event), event->modifiers(),
                     QPointF(host::pixelsToTwips(at.x()), host::pixelsToTwips(at.y())));
}

void rkLABEL::mousePressEvent(QMouseEvent* event)
{
    m_afterDoubleClick = false;
    raiseMouse(&rkLABEL::MouseDown, event);
}

void rkLABEL::mouseMoveEvent(QMouseEvent* event) { raiseMouse(&rkLABEL::MouseMove, event); }

void rkLABEL::mouseReleaseEvent(QMouseEvent* event)
{
    raiseMouse(&rkLABEL::MouseUp, event);
    const bool click =
        event->button() == Qt::LeftButton && !m_afterDoubleClick && rect().contains(event->position().toPoint());
    m_afterDoubleClick = false;
    if (click)
        emit Click();
}

void rkLABEL::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click raises DblClick instead of
    // MouseDown, and its release raises no Click.
    if (event->button() == Qt::LeftButton) {
        m_afterDoubleClick = true;
        emit DblClick();
    } else {
        mousePressEvent(event);
    }
}

void rkLABEL::initProperties()
{
    m_loading = true;
    properties().initialise(*this);
    applyMousePointer();
    m_loading = false;
}

void rkLABEL::readProperties(const host::PropertyBag& bag)
{
    // Values as stored, without the setters' trimming and without drawing:
    // the resize that places the control draws the first picture.
    m_loading = true;
    properties().read(*this, bag);
    applyMousePointer();
    m_loading = false;
}

void rkLABEL::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

} // namespace labelctl
