#include "labelctl/rkLABEL.h"

#include "host/InputCodes.h"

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

// The fore colour as plain RGB: a system colour is looked up now.
OleColour baseColour(host::OleColour fore)
{
    return host::isSystemColour(fore) ? host::translateColour(fore) : fore;
}

} // namespace

rkLABEL::rkLABEL(QWidget* parent) : host::HostedControl(parent)
{
    // The picture covers the whole control: nothing to clear before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // MouseMove without a button held, too
}

void rkLABEL::propertyChangedAndRefresh(const char* name, bool changed)
{
    // Every one of these setters remakes the picture, even for the value it
    // already has (a system colour may have changed meanwhile); the host
    // hears only of a real change.
    if (changed)
        notifyPropertyChanged(QString::fromLatin1(name));
    Refresh();
}

void rkLABEL::setBackColor(uint colour)
{
    const bool changed = colour != m_backColor;
    m_backColor = colour;
    propertyChangedAndRefresh("BackColor", changed);
}

void rkLABEL::setForeColor(uint colour)
{
    const bool changed = colour != m_foreColor;
    m_foreColor = colour;
    propertyChangedAndRefresh("ForeColor", changed);
}

void rkLABEL::setCaption(const QString& caption)
{
    const QString trimmed = trimBlanks(caption);
    const bool changed = trimmed != m_caption;
    m_caption = trimmed;
    propertyChangedAndRefresh("Caption", changed);
}

void rkLABEL::setAutosize(bool on)
{
    const bool changed = on != m_autosize;
    m_autosize = on;
    propertyChangedAndRefresh("Autosize", changed);
}

void rkLABEL::setWordWrap(bool on)
{
    const bool changed = on != m_wordWrap;
    m_wordWrap = on;
    propertyChangedAndRefresh("WordWrap", changed);
}

void rkLABEL::setFont(const QFont& f)
{
    if (f == font() && f.resolveMask() == font().resolveMask()) {
        Refresh(); // no font change event: remake the picture here
        return;
    }
    QWidget::setFont(f); // the font change refreshes (changeEvent)
    notifyPropertyChanged(QStringLiteral("Font"));
}

void rkLABEL::setMouseIcon(const QImage& icon)
{
    if (icon == m_mouseIcon)
        return;
    m_mouseIcon = icon;
    applyPointer();
    notifyPropertyChanged(QStringLiteral("MouseIcon"));
}

void rkLABEL::setMousePointer(short pointer)
{
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    applyPointer();
    notifyPropertyChanged(QStringLiteral("MousePointer"));
}

void rkLABEL::applyPointer() { host::applyMousePointer(this, m_mousePointer, m_mouseIcon); }

void rkLABEL::redraw()
{
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    const QFont f = font();
    // The font is only ever copied per run, so the control's own font keeps
    // its flags whatever the markup switches.
    m_runs = ParseCaption(m_caption, flagsOf(f), baseColour(m_foreColor));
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

void rkLABEL::raiseMouse(void (rkLABEL::*signal)(short&, short&, float&, float&), QMouseEvent* event,
                         short button)
{
    short Button = button;
    short Shift = host::classicShift(event->modifiers());
    float X = static_cast<float>(host::pixelsToTwips(event->position().x()));
    float Y = static_cast<float>(host::pixelsToTwips(event->position().y()));
    emit(this->*signal)(Button, Shift, X, Y);
}

void rkLABEL::mousePressEvent(QMouseEvent* event)
{
    m_afterDoubleClick = false;
    raiseMouse(&rkLABEL::MouseDown, event, host::classicButtons(event->button()));
}

void rkLABEL::mouseMoveEvent(QMouseEvent* event)
{
    raiseMouse(&rkLABEL::MouseMove, event, host::classicButtons(event->buttons()));
}

void rkLABEL::mouseReleaseEvent(QMouseEvent* event)
{
    raiseMouse(&rkLABEL::MouseUp, event, host::classicButtons(event->button()));
    const bool click = event->button() == Qt::LeftButton && !m_afterDoubleClick && rect().contains(event->position().toPoint());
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
    m_foreColor = NewForeColor;
    m_backColor = NewBackColor;
    QWidget::setFont(ambientFont());
    m_caption = displayName();
    m_autosize = false;
    m_wordWrap = false;
    m_mouseIcon = QImage();
    m_mousePointer = 0;
    applyPointer();
    m_loading = false;
}

void rkLABEL::readProperties(const host::PropertyBag& bag)
{
    // Values as stored, without the setters' trimming and without drawing:
    // the resize that places the control draws the first picture.
    m_loading = true;
    m_foreColor = bag.read<host::Colour>(QStringLiteral("ForeColor"), {StoredDefaultForeColor}).value;
    m_backColor = bag.read<host::Colour>(QStringLiteral("BackColor"), {NewBackColor}).value;
    QWidget::setFont(bag.read<QFont>(QStringLiteral("Font"), ambientFont()));
    m_caption = bag.read<QString>(QStringLiteral("Caption"), displayName());
    m_autosize = bag.read<bool>(QStringLiteral("Autosize"), false);
    m_wordWrap = bag.read<bool>(QStringLiteral("WordWrap"), false);
    m_mouseIcon = bag.read<host::Picture>(QStringLiteral("MouseIcon"), {}).image;
    m_mousePointer = bag.read<std::int16_t>(QStringLiteral("MousePointer"), 0);
    applyPointer();
    m_loading = false;
}

void rkLABEL::writeProperties(host::PropertyBag& bag) const
{
    bag.write<host::Colour>(QStringLiteral("ForeColor"), {m_foreColor}, {StoredDefaultForeColor});
    bag.write<host::Colour>(QStringLiteral("BackColor"), {m_backColor}, {NewBackColor});
    bag.write<QFont>(QStringLiteral("Font"), font(), ambientFont());
    bag.write<QString>(QStringLiteral("Caption"), m_caption, displayName());
    bag.write<bool>(QStringLiteral("Autosize"), m_autosize, false);
    bag.write<bool>(QStringLiteral("WordWrap"), m_wordWrap, false);
    bag.write<host::Picture>(QStringLiteral("MouseIcon"), {m_mouseIcon}, {});
    bag.write<std::int16_t>(QStringLiteral("MousePointer"), m_mousePointer, 0);
}

} // namespace labelctl
