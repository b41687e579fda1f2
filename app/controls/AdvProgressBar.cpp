#include "app/controls/AdvProgressBar.h"

#include "host/ClassicEvents.h"
#include "host/PropertyTable.h"
#include "app/controls/ProgressBarPictures.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace appcontrols {
namespace {

const QString DesignTimeMaxMessage = QStringLiteral("Max cannot be set at design time");

struct Defaults {
    static constexpr bool AutoRedraw = false;
    static constexpr std::int32_t Max = 100;
    static constexpr bool ShowText = false;
    static constexpr std::int16_t Appearance = 1;
    static constexpr std::int16_t BorderStyle = 1;
    static constexpr std::int32_t Value = 100;
    static constexpr std::int32_t Style = 1;
    static constexpr host::OleColour TextColor = 0;
    static constexpr host::OleColour BarColor2 = host::oleRgb(0, 255, 0);
    static constexpr host::OleColour BarColor1 = host::SysColour::Highlight;
};

} // namespace

AdvProgressBar::AdvProgressBar(QWidget* parent) : HostedControl(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);

    m_lblVal = new QLabel(this);
    m_lblVal->setObjectName(QStringLiteral("lblVal"));
    m_lblVal->hide();

    // PB lies over lblVal, so the label is never seen; it only measures.
    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("PB"));
    m_surface->setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_surface->installEventFilter(this);
    m_surface->raise();
    layoutSurface();
}

AdvProgressBar::~AdvProgressBar() = default;

// In bag order, with the defaults of a new control (the same as for a missing
// entry) and what a change redraws.
struct AdvProgressBar::Properties : host::PropertyTable<AdvProgressBar> {
    // Our surface always keeps its picture; AutoRedraw is kept for the host.
    Row<bool> AutoRedraw{*this, "AutoRedraw", &Self::m_autoRedraw, Defaults::AutoRedraw};
    Row<std::int32_t> Max{*this, "Max", &Self::m_max, Defaults::Max, &Self::redrawIfShown};
    // ShowText and Appearance show with the next repaint (the surface's border
    // when it is next rebuilt).
    Row<bool> ShowText{*this, "ShowText", &Self::m_showText, Defaults::ShowText};
    Row<std::int16_t> Appearance{*this, "Appearance", &Self::m_appearance, Defaults::Appearance};
    Row<std::int16_t> BorderStyle{*this, "BorderStyle", &Self::m_borderStyle, Defaults::BorderStyle,
                                  &Self::redrawSurface};
    Row<std::int32_t> Value{*this, "Value", &Self::m_value, Defaults::Value, &Self::redrawIfShown};
    Row<std::int32_t> Style{*this, "Style", &Self::m_style, Defaults::Style};
    ColourRow TextColor{*this, "TextColor", &Self::m_textColor, Defaults::TextColor, &Self::redrawFull};
    ColourRow BarColor2{*this, "BarColor2", &Self::m_barColor2, Defaults::BarColor2, &Self::redrawFull};
    ColourRow BarColor1{*this, "BarColor1", &Self::m_barColor1, Defaults::BarColor1, &Self::redrawFull};
    // Held for styles 6 to 8; it shows with the next repaint.
    PictureRow CustomPicture{*this, "CustomPicture", &Self::m_customPicture, QImage()};
    // Kept and saved with the control; no style draws it.
    PictureRow CustomFrame{*this, "CustomFrame", &Self::m_customFrame, QImage()};
};

const AdvProgressBar::Properties& AdvProgressBar::properties() { return host::propertyTable<Properties>(); }

void AdvProgressBar::initProperties()
{
    properties().initialise(*this);
    m_lblVal->hide();
    repaintBar(Redraw::Surface);
}

void AdvProgressBar::readProperties(const host::PropertyBag& bag)
{
    // Straight into the state: no setter runs (lblVal's visibility and the
    // chunk style's border handling stay as they are).
    properties().read(*this, bag);
    repaintBar(Redraw::Surface);
}

void AdvProgressBar::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void AdvProgressBar::redrawIfShown() { repaintBar(Redraw::IfShown); }
void AdvProgressBar::redrawFull() { repaintBar(Redraw::Full); }
void AdvProgressBar::redrawSurface() { repaintBar(Redraw::Surface); }

void AdvProgressBar::setAutoRedraw(bool on) { properties().AutoRedraw.set(*this, on); }

void AdvProgressBar::setMax(int max)
{
    if (!userMode()) {
        emit propertyError(ErrorSetAtDesignTime, DesignTimeMaxMessage);
        return;
    }
    // A larger Value is kept: the bar shows over-full until Value is set again.
    properties().Max.set(*this, max);
}

void AdvProgressBar::setValue(int value) { properties().Value.set(*this, std::min(value, m_max)); }

void AdvProgressBar::setShowText(bool on)
{
    m_lblVal->setVisible(on);
    properties().ShowText.set(*this, on);
}

void AdvProgressBar::setAppearance(short appearance) { properties().Appearance.set(*this, appearance); }
void AdvProgressBar::setBorderStyle(short borderStyle) { properties().BorderStyle.set(*this, borderStyle); }

void AdvProgressBar::setStyle(int style)
{
    // Re-setting the current style still applies the border rule: after a
    // bag load, say, style 5 has not yet taken the border away.
    const bool changed = style != m_style;
    m_style = style;
    std::int16_t border = 1;
    if (style == ChunkStyle) {
        m_hadBorder = m_borderStyle != 0;
        m_chunkStyleOn = true;
        border = 0;
    } else if (m_chunkStyleOn) {
        m_chunkStyleOn = false;
        // Every other style has a border, whatever the surface had before.
        border = 1;
    }
    if (border != m_borderStyle) {
        m_borderStyle = border;
        notifyPropertyChanged(QStringLiteral("BorderStyle"));
    }
    // The chunk style fits the height to its track; every style starts from a
    // clean surface.
    layoutSurface();
    repaintBar(Redraw::Full);
    if (changed)
        notifyPropertyChanged(QStringLiteral("Style"));
}

void AdvProgressBar::setTextColor(uint colour)
{
    QPalette pal = m_lblVal->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(colour));
    m_lblVal->setPalette(pal);
    properties().TextColor.set(*this, colour);
}

void AdvProgressBar::setBarColor2(uint colour) { properties().BarColor2.set(*this, colour); }
void AdvProgressBar::setBarColor1(uint colour) { properties().BarColor1.set(*this, colour); }
void AdvProgressBar::setCustomPicture(const QImage& picture) { properties().CustomPicture.set(*this, picture); }
void AdvProgressBar::setCustomFrame(const QImage& picture) { properties().CustomFrame.set(*this, picture); }

const QImage& AdvProgressBar::image() const
{
    // The picture is a cache of the state: reading it brings it up to date.
    const_cast<AdvProgressBar*>(this)->flushPicture();
    return m_image;
}

const QLabel& AdvProgressBar::valueLabel() const
{
    const_cast<AdvProgressBar*>(this)->flushPicture();
    return *m_lblVal;
}

QRect AdvProgressBar::drawingArea() const
{
    const int b = m_borderStyle != 0 ? 1 : 0;
    return m_image.rect().adjusted(b, b, -b, -b);
}

void AdvProgressBar::layoutSurface()
{
    if (m_style == ChunkStyle && height() != pbpictures::FrameHeight)
        resize(width(), pbpictures::FrameHeight);
    m_surface->setGeometry(rect());
    m_lblVal->move((width() - m_lblVal->width()) / 2, (height() - m_lblVal->height()) / 2);
    rebuildSurface();
}

void AdvProgressBar::rebuildSurface()
{
    m_image = QImage(size(), QImage::Format_RGB32);
    m_memory.framePainted = false;
    m_memory.onlyBlocks = true;
    m_drawnKey.reset();
    if (m_image.isNull())
        return;
    m_image.fill(host::toQColor(host::SysColour::ButtonFace));
    if (m_borderStyle == 0)
        return;
    const QRect r = m_image.rect();
    QPainter p(&m_image);
    if (m_appearance != 0) {
        // Sunken: dark above and left, light below and right.
        const QColor dark = host::toQColor(host::SysColour::ButtonShadow);
        const QColor light = host::toQColor(host::SysColour::ButtonHighlight);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
        p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), light);
        p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), light);
    } else {
        p.setPen(host::toQColor(host::SysColour::WindowFrame));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

pbdraw::BarInput AdvProgressBar::barInput() const
{
    pbdraw::BarInput in;
    in.value = m_value;
    in.max = m_max;
    in.barColor1 = m_barColor1;
    in.barColor2 = m_barColor2;
    in.picture = m_customPicture;
    const QSize extent = pbdraw::extentFor(m_style, m_image.size(), drawingArea().size());
    in.W = extent.width();
    in.H = extent.height();
    return in;
}

void AdvProgressBar::updateLabel(const pbdraw::BarInput& in)
{
    const auto p = pbdraw::percent(in.value, in.max);
    if (!p)
        return;
    const QString text = pbdraw::percentText(*p);
    if (text == m_lblVal->text())
        return;
    m_lblVal->setText(text);
    m_lblVal->adjustSize();
    m_lblVal->move((width() - m_lblVal->width()) / 2, (height() - m_lblVal->height()) / 2);
}

void AdvProgressBar::repaintBar(Redraw redraw)
{
    switch (redraw) {
    case Redraw::None:
        return;
    case Redraw::Surface:
        rebuildSurface();
        break;
    case Redraw::Full:
        m_drawnKey.reset();
        break;
    case Redraw::IfShown:
        break;
    }
    if (drawsLazily()) {
        // Many assignments between two paints (a run reports per cent after
        // per cent) cost one drawing. No repaint is asked for when the
        // picture would come out as it is.
        m_stale = true;
        if (redraw != Redraw::IfShown || !m_drawnKey ||
            pbdraw::pictureKey(m_style, barInput(), m_showText) != m_drawnKey)
            m_surface->update();
        return;
    }
    m_stale = false;
    if (m_image.size() != size())
        layoutSurface(); // resized while hidden: the resize event comes only at show

    if (redraw == Redraw::IfShown && m_drawnKey) {
        const pbdraw::BarInput in = barInput();
        updateLabel(in);
        if (pbdraw::pictureKey(m_style, in, m_showText) == m_drawnKey)
            return;
    }

    drawOnce();
    m_surface->update();
}

bool AdvProgressBar::drawsLazily() const { return pbdraw::pictureKey(m_style, {}, false).has_value(); }

void AdvProgressBar::flushPicture()
{
    if (!m_stale)
        return;
    m_stale = false;
    if (m_image.size() != size())
        layoutSurface();
    const pbdraw::BarInput in = barInput();
    updateLabel(in);
    if (m_drawnKey && pbdraw::pictureKey(m_style, in, m_showText) == m_drawnKey)
        return;
    drawOnce();
}

void AdvProgressBar::drawOnce()
{
    const pbdraw::BarInput in = barInput();
    updateLabel(in);
    pbdraw::Canvas canvas(m_image, drawingArea());

    const pbdraw::Outcome outcome = pbdraw::drawStyle(m_style, canvas, in, m_memory);

    const auto p = pbdraw::percent(in.value, in.max);
    if (outcome == pbdraw::Outcome::Text && p && m_showText) {
        const QPoint at = pbdraw::textPosition(m_image.width(), m_image.height(), m_lblVal->size());
        canvas.drawText(at, m_lblVal->text(), font(), host::toQColor(m_textColor).rgb());
        m_memory.onlyBlocks = false;
        // The text can cross the track's border, which is otherwise painted once.
        if (m_style == ChunkStyle)
            m_memory.framePainted = false;
    }
    if (m_style != ChunkStyle)
        m_memory.framePainted = false;
    m_drawnKey = pbdraw::pictureKey(m_style, in, m_showText);
}

void AdvProgressBar::resizeEvent(QResizeEvent* event)
{
    HostedControl::resizeEvent(event);
    layoutSurface();
    repaintBar(Redraw::Full);
}

void AdvProgressBar::changeEvent(QEvent* event)
{
    HostedControl::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_lblVal->setFont(font());
        m_lblVal->adjustSize();
        repaintBar(Redraw::Full);
    } else if (event->type() == QEvent::PaletteChange) {
        repaintBar(Redraw::Surface);
    }
}

void AdvProgressBar::keyPressEvent(QKeyEvent* event) { host::raiseKeyDownAndPress(*this, *event); }
void AdvProgressBar::keyReleaseEvent(QKeyEvent* event) { host::raiseKeyUp(*this, *event); }

void AdvProgressBar::raiseMouse(void (AdvProgressBar::*signal)(short&, short&, float&, float&), QMouseEvent* event)
{
    // PB sits at the control's corner, so its coordinates are the control's.
    host::raiseMouse(*this, signal, host::reportedButtons(*event), event->modifiers(),
                     event->position() + QPointF(m_surface->pos()));
}

void AdvProgressBar::mousePressEvent(QMouseEvent* event) { raiseMouse(&AdvProgressBar::MouseDown, event); }
void AdvProgressBar::mouseReleaseEvent(QMouseEvent* event) { raiseMouse(&AdvProgressBar::MouseUp, event); }
void AdvProgressBar::mouseMoveEvent(QMouseEvent* event) { raiseMouse(&AdvProgressBar::MouseMove, event); }

bool AdvProgressBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::Paint) {
        flushPicture();
        QPainter p(m_surface);
        p.drawImage(0, 0, m_image);
        return true;
    }
    return HostedControl::eventFilter(watched, event);
}

} // namespace appcontrols
