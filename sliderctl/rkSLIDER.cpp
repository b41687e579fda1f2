#include "sliderctl/rkSLIDER.h"
#include "host/Accessibility.h"

#include "host/Rounding.h"
#include "host/Twips.h"
#include "sliderctl/ArrowPicture.h"
#include "host/ClassicEvents.h"
#include "host/PropertyTable.h"
#include "sliderctl/PaintTrack.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace sliderctl {
namespace {

constexpr double Px = host::TwipsPerPixel;
constexpr std::int64_t Percent = 100;

int toInt32(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

} // namespace

rkSLIDER::rkSLIDER(QWidget* parent) : host::HostedControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_imgARROW = new QLabel(this);
    m_imgARROW->setObjectName(QStringLiteral("imgARROW"));
    m_imgARROW->setFocusPolicy(Qt::NoFocus);
    m_imgARROW->setMouseTracking(true);
    m_imgARROW->installEventFilter(this);
    showArrowPicture(builtInArrowPicture());

    // All numbers are still 0 here: the arrow goes to the start of the track.
    PaintTrack(false);
    MoveArrowTo(0);
}

rkSLIDER::~rkSLIDER() { m_imgARROW->removeEventFilter(this); }

// ---- properties -------------------------------------------------------------

// In bag order. Min, Max and Value have setters of their own (they do not
// compare, see below); the table reads and writes them.
struct rkSLIDER::Properties : host::PropertyTable<rkSLIDER> {
    Row<int> Ticks{*this, "Ticks", &Self::m_ticks, DefaultTicks, &Self::repaintLook};
    Row<bool> FocusRect{*this, "FocusRect", &Self::m_focusRect, false}; // takes effect at the next focus change
    ColourRow BackColor{*this, "BackColor", &Self::m_backColor, DefaultBackColor, &Self::repaintLook};
    host::EnabledRow<Self> Enabled{*this};
    host::MouseIconRow<Self> MouseIcon{*this};
    host::MousePointerRow<Self> MousePointer{*this};
    Row<std::int32_t> Min{*this, "Min", &Self::m_min, DefaultMin};
    Row<std::int32_t> Max{*this, "Max", &Self::m_max, DefaultMax};
    Row<std::int32_t> Value{*this, "Value", &Self::m_value, DefaultValue};
    // The element takes the picture and is not moved. A new control has the
    // built-in arrow; a bag without one means none.
    PictureRow ArrowPicture{*this,
                            "ArrowPicture",
                            [](const Self& c) { return c.m_arrowPicture; },
                            [](Self& c, const QImage& p) { c.showArrowPicture(p); },
                            [](const Self&) { return builtInArrowPicture(); },
                            host::always(QImage())};
    ColourRow ShadowColor{*this, "ShadowColor", &Self::m_shadowColor, DefaultShadowColor, &Self::repaintLook};
    ColourRow HighlightColor{*this, "HighlightColor", &Self::m_highlightColor, DefaultHighlightColor,
                             &Self::repaintLook};
};

const rkSLIDER::Properties& rkSLIDER::properties() { return host::propertyTable<Properties>(); }

void rkSLIDER::repaintLook() { PaintTrack(false); }

void rkSLIDER::setBackColor(uint colour) { properties().BackColor.set(*this, colour); }
void rkSLIDER::setShadowColor(uint colour) { properties().ShadowColor.set(*this, colour); }
void rkSLIDER::setHighlightColor(uint colour) { properties().HighlightColor.set(*this, colour); }
void rkSLIDER::setTicks(int ticks) { properties().Ticks.set(*this, ticks < 0 ? 0 : ticks); }
void rkSLIDER::setFocusRect(bool on) { properties().FocusRect.set(*this, on); }
void rkSLIDER::setEnabled(bool on) { properties().Enabled.set(*this, on); }
void rkSLIDER::setArrowPicture(const QImage& picture) { properties().ArrowPicture.set(*this, picture); }

void rkSLIDER::showArrowPicture(const QImage& picture)
{
    m_arrowPicture = picture;
    // The element takes the picture's size; without a picture it keeps its
    // size (and still takes the mouse). It is not moved.
    if (picture.isNull()) {
        m_imgARROW->clear();
    } else {
        m_imgARROW->setPixmap(QPixmap::fromImage(picture));
        m_imgARROW->resize(picture.size());
    }
}

// Min, Max and Value do not compare: storing any of them places the arrow
// again, and a host assigns Value to itself to snap the arrow onto it.
void rkSLIDER::setMin(int value)
{
    if (!(value < m_max))
        value = toInt32(std::int64_t(m_max) - 1);
    const int oldValue = m_value;
    m_min = value;
    if (oldValue < m_min)
        setValue(m_min);
    placeArrowForValue();
    notifyPropertyChanged(QStringLiteral("Min"));
}

void rkSLIDER::setMax(int value)
{
    if (!(m_min < value))
        value = toInt32(std::int64_t(m_min) + 1);
    m_max = value;
    if (m_max < m_value)
        setValue(m_max);
    placeArrowForValue();
    notifyPropertyChanged(QStringLiteral("Max"));
}

void rkSLIDER::setValue(int value)
{
    // Stored as given; the placement maps it back and corrects it (raising
    // Change) when it lies outside Min..Max or between whole percentages.
    m_value = value;
    placeArrowForValue();
    notifyPropertyChanged(QStringLiteral("Value"));
}

// ---- bag --------------------------------------------------------------------

void rkSLIDER::initProperties() { properties().initialise(*this); }

void rkSLIDER::readProperties(const host::PropertyBag& bag)
{
    // Stored as read: a bag may hold what the setters would not accept.
    properties().read(*this, bag);
    applyMousePointer();
    PaintTrack(false);
    placeArrowForValue(); // may correct Value and raise Change
}

void rkSLIDER::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

// ---- geometry -----------------------------------------------------------------

double rkSLIDER::trackWidth() const { return width() * Px; }
double rkSLIDER::trackHeight() const { return height() * Px; }

std::int64_t rkSLIDER::percentFor(int value) const
{
    std::int64_t v = value;
    if (v < m_min)
        v = m_min;
    if (v > m_max)
        v = m_max;
    // 64-bit, so any range of 32-bit values has a percentage.
    return host::roundHalfEven(double((v - m_min) * Percent) / double(std::int64_t(m_max) - m_min));
}

float rkSLIDER::ValueToX(int value) const
{
    if (!hasRange())
        return 0;
    return static_cast<float>(trackWidth() * double(percentFor(value)) / double(Percent));
}

float rkSLIDER::ValueToY(int value) const
{
    if (!hasRange())
        return 0;
    return static_cast<float>(trackHeight() * double(percentFor(value)) / double(Percent));
}

std::int64_t rkSLIDER::valueAlong(double pos, double length) const
{
    if (pos < 0)
        pos = 0;
    if (pos > length)
        pos = length;
    const float f = length > 0 ? static_cast<float>(pos / length) : 0.0f; // single precision on purpose
    return host::roundHalfEven(double(f) * double(std::int64_t(m_max) - m_min) + m_min);
}

int rkSLIDER::XToValue(float x) const { return toInt32(valueAlong(x, trackWidth())); }

int rkSLIDER::YToValue(float d) const
{
    // Measured from the top: the top gives Max, the bottom Min.
    return toInt32(std::int64_t(m_max) + m_min - valueAlong(d, trackHeight()));
}

void rkSLIDER::MoveArrowTo(float p)
{
    const double W = trackWidth();
    const double H = trackHeight();
    const double a = m_imgARROW->width() * Px;
    const double b = m_imgARROW->height() * Px;
    int v = 0;
    if (isHorizontal()) {
        double left = p - a / 2;
        if (left < 0)
            left = 0;
        else if (W - a < left)
            left = W - a;
        setArrowPosition(left, H / 2 - b / 2);
        v = XToValue(p);
    } else {
        const double d = H - p;
        double top = d - b / 2;
        if (top < 0)
            top = 0;
        else if (H - b < top)
            top = H - b;
        setArrowPosition(W / 2 - a / 2, top);
        v = YToValue(static_cast<float>(d));
    }
    if (v != m_value) {
        m_value = v;
        host::announce(this, host::Announce::Value);
        emit Change();
    }
}

void rkSLIDER::setArrowPosition(double leftTwips, double topTwips)
{
    m_imgARROW->move(twipsToPixel(leftTwips), twipsToPixel(topTwips));
}

float rkSLIDER::arrowLeft() const { return static_cast<float>(m_imgARROW->x() * Px); }
float rkSLIDER::arrowTop() const { return static_cast<float>(m_imgARROW->y() * Px); }
QRect rkSLIDER::arrowGeometry() const { return m_imgARROW->geometry(); }

void rkSLIDER::placeArrowForValue()
{
    if (!hasRange()) // a zero range has no positions
        return;
    MoveArrowTo(isHorizontal() ? ValueToX(m_value) : ValueToY(m_value));
}

int rkSLIDER::pageStep() const
{
    const std::int64_t range = std::int64_t(m_max) - m_min;
    return static_cast<int>(std::max<std::int64_t>(1, (std::abs(range) + PagesPerRange / 2) / PagesPerRange));
}

void rkSLIDER::StepByKey(short keyCode)
{
    std::int64_t target = m_value;
    switch (keyCode) {
    case host::KeyCode::Left:
    case host::KeyCode::Down:
        target = std::int64_t(m_value) - 1;
        break;
    case host::KeyCode::Right:
    case host::KeyCode::Up:
        target = std::int64_t(m_value) + 1;
        break;
    // A page or an end of the range at once: never past Min or Max.
    case host::KeyCode::PageDown:
        target = std::max<std::int64_t>(std::int64_t(m_value) - pageStep(), m_min);
        break;
    case host::KeyCode::PageUp:
        target = std::min<std::int64_t>(std::int64_t(m_value) + pageStep(), m_max);
        break;
    case host::KeyCode::Home:
        target = m_min;
        break;
    case host::KeyCode::End:
        target = m_max;
        break;
    default: // letters, digits and the rest change nothing
        return;
    }
    if (target == m_value || target < m_min || target > m_max)
        return;
    setValue(static_cast<int>(target));
    emit Change();
}

// ---- painting -------------------------------------------------------------------

void rkSLIDER::PaintTrack(bool withFocusFrame)
{
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    const TrackLook look{host::toQColor(m_backColor), host::toQColor(m_highlightColor), host::toQColor(m_shadowColor),
                         m_ticks};
    paintTrack(m_image, look, withFocusFrame);
    update();
}

void rkSLIDER::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void rkSLIDER::resizeEvent(QResizeEvent* event)
{
    host::HostedControl::resizeEvent(event);
    emit Resize();
    PaintTrack(false);
    placeArrowForValue();
}

void rkSLIDER::focusInEvent(QFocusEvent* event)
{
    host::HostedControl::focusInEvent(event);
    if (m_focusRect)
        PaintTrack(true);
}

void rkSLIDER::focusOutEvent(QFocusEvent* event)
{
    host::HostedControl::focusOutEvent(event);
    if (m_focusRect)
        PaintTrack(false);
}

// ---- mouse ----------------------------------------------------------------------

void rkSLIDER::raiseMouse(void (rkSLIDER::*signal)(short&, short&, float&, float&), QMouseEvent* event, QPointF twips)
{
    host::raiseMouse(*this, signal, host::reportedButtons(*event), event->modifiers(), twips);
}

void rkSLIDER::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_surfacePressed = true;
    raiseMouse(&rkSLIDER::MouseDown, event, event->position() * Px);
}

void rkSLIDER::mouseMoveEvent(QMouseEvent* event) { raiseMouse(&rkSLIDER::MouseMove, event, event->position() * Px); }

void rkSLIDER::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button released on the groove moves the arrow there.
    const QPointF pos = event->position();
    const double x = pos.x() * Px;
    const double y = pos.y() * Px;
    MoveArrowTo(static_cast<float>(isHorizontal() ? x : trackHeight() - y));
    raiseMouse(&rkSLIDER::MouseUp, event, QPointF(x, y));
    if (event->button() == Qt::LeftButton) {
        const bool click = m_surfacePressed && rect().contains(pos.toPoint());
        m_surfacePressed = false;
        if (click)
            emit Click();
    }
}

void rkSLIDER::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click raises DblClick instead of MouseDown.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void rkSLIDER::arrowMouse(QMouseEvent* event)
{
    const QPointF pos = event->position();
    const double x = pos.x() * Px;
    const double y = pos.y() * Px;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_dragging = true;
        raiseMouse(&rkSLIDER::MouseDown, event, QPointF(arrowLeft() + x, arrowTop() + y));
        break;
    case QEvent::MouseMove:
        // The arrow keeps the pointer while a button is held (the toolkit's
        // implicit grab), so the drag goes on outside it.
        if (m_dragging)
            MoveArrowTo(static_cast<float>(isHorizontal() ? arrowLeft() + x : trackHeight() - (arrowTop() + y)));
        raiseMouse(&rkSLIDER::MouseMove, event, QPointF(arrowLeft() + x, arrowTop() + y));
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        raiseMouse(&rkSLIDER::MouseUp, event, QPointF(arrowLeft() + x, arrowTop() + y));
        break;
    default:
        break;
    }
}

bool rkSLIDER::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_imgARROW) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            arrowMouse(static_cast<QMouseEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return host::HostedControl::eventFilter(watched, event);
}

// ---- keys -------------------------------------------------------------------------

void rkSLIDER::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const std::optional<short> keyCode = host::raiseKeyDown(*this, *event);
    if (!keyCode)
        return;
    // A modifier alone is the start of a combination (Shift+Tab leaving the
    // slider), not a key of its own: it passes through without a step.
    const int key = event->key();
    const bool modifierAlone = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                               key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (!modifierAlone)
        StepByKey(*keyCode); // with the code as the host's handler left it
    host::raiseKeyPress(*this, *event);
}

void rkSLIDER::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    host::raiseKeyUp(*this, *event);
}

} // namespace sliderctl
