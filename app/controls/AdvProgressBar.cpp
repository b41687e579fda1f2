#include "app/controls/AdvProgressBar.h"

#include "host/InputCodes.h"
#include "app/controls/ProgressBarPictures.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace appcontrols {
namespace {

constexpr int ButtonFaceIndex = 15;
constexpr int ButtonShadowIndex = 16;
constexpr int ButtonHighlightIndex = 20;
constexpr int WindowFrameIndex = 6;
// The chunk style pumps pending messages between chunks; at most this often.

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

void AdvProgressBar::initProperties()
{
    m_autoRedraw = Defaults::AutoRedraw;
    m_max = Defaults::Max;
    m_value = Defaults::Value;
    m_showText = Defaults::ShowText;
    m_appearance = Defaults::Appearance;
    m_borderStyle = Defaults::BorderStyle;
    m_style = Defaults::Style;
    m_textColor = Defaults::TextColor;
    m_barColor2 = Defaults::BarColor2;
    m_barColor1 = Defaults::BarColor1;
    m_customPicture = QImage();
    m_customFrame = QImage();
    m_lblVal->hide();
    repaintBar(Redraw::Surface);
}

void AdvProgressBar::readProperties(const host::PropertyBag& bag)
{
    // Straight into the state: no setter runs (lblVal's visibility and the
    // chunk style's border handling stay as they are).
    m_autoRedraw = bag.read<bool>(QStringLiteral("AutoRedraw"), Defaults::AutoRedraw);
    m_max = bag.read<std::int32_t>(QStringLiteral("Max"), Defaults::Max);
    m_showText = bag.read<bool>(QStringLiteral("ShowText"), Defaults::ShowText);
    m_appearance = bag.read<std::int16_t>(QStringLiteral("Appearance"), Defaults::Appearance);
    m_borderStyle = bag.read<std::int16_t>(QStringLiteral("BorderStyle"), Defaults::BorderStyle);
    m_value = bag.read<std::int32_t>(QStringLiteral("Value"), Defaults::Value);
    m_style = bag.read<std::int32_t>(QStringLiteral("Style"), Defaults::Style);
    m_textColor = bag.read<host::Colour>(QStringLiteral("TextColor"), {Defaults::TextColor}).value;
    m_barColor2 = bag.read<host::Colour>(QStringLiteral("BarColor2"), {Defaults::BarColor2}).value;
    m_barColor1 = bag.read<host::Colour>(QStringLiteral("BarColor1"), {Defaults::BarColor1}).value;
    m_customPicture = bag.read<host::Picture>(QStringLiteral("CustomPicture"), {}).image;
    m_customFrame = bag.read<host::Picture>(QStringLiteral("CustomFrame"), {}).image;
    repaintBar(Redraw::Surface);
}

void AdvProgressBar::writeProperties(host::PropertyBag& bag) const
{
    bag.write<bool>(QStringLiteral("AutoRedraw"), m_autoRedraw, Defaults::AutoRedraw);
    bag.write<std::int32_t>(QStringLiteral("Max"), m_max, Defaults::Max);
    bag.write<bool>(QStringLiteral("ShowText"), m_showText, Defaults::ShowText);
    bag.write<std::int16_t>(QStringLiteral("Appearance"), m_appearance, Defaults::Appearance);
    bag.write<std::int16_t>(QStringLiteral("BorderStyle"), m_borderStyle, Defaults::BorderStyle);
    bag.write<std::int32_t>(QStringLiteral("Value"), m_value, Defaults::Value);
    bag.write<std::int32_t>(QStringLiteral("Style"), m_style, Defaults::Style);
    bag.write<host::Colour>(QStringLiteral("TextColor"), {m_textColor}, {Defaults::TextColor});
    bag.write<host::Colour>(QStringLiteral("BarColor2"), {m_barColor2}, {Defaults::BarColor2});
    bag.write<host::Colour>(QStringLiteral("BarColor1"), {m_barColor1}, {Defaults::BarColor1});
    bag.write<host::Picture>(QStringLiteral("CustomPicture"), {m_customPicture}, {});
    bag.write<host::Picture>(QStringLiteral("CustomFrame"), {m_customFrame}, {});
}

template <typename T>
void AdvProgressBar::assign(T& field, const T& value, const char* name, Redraw redraw)
{
    // An equal value skips only what has no visible effect: the repaint still
    // runs (a system colour may have changed; value and range compare the
    // picture themselves), the host hears only of a real change.
    const bool changed = !(field == value);
    field = value;
    if (!changed && redraw == Redraw::None)
        return;
    if (!repaintBar(redraw))
        return; // destroyed by a handler during the chunk style's pump
    if (changed)
        notifyPropertyChanged(QString::fromLatin1(name));
}

void AdvProgressBar::setAutoRedraw(bool on)
{
    // Our surface always keeps its picture; the setting is kept for the host.
    assign(m_autoRedraw, on, "AutoRedraw", Redraw::None);
}

void AdvProgressBar::setMax(int max)
{
    if (!userMode()) {
        emit propertyError(ErrorSetAtDesignTime, DesignTimeMaxMessage);
        return;
    }
    // A larger Value is kept: the bar shows over-full until Value is set again.
    assign(m_max, max, "Max", Redraw::IfShown);
}

void AdvProgressBar::setValue(int value) { assign(m_value, std::min(value, m_max), "Value", Redraw::IfShown); }

void AdvProgressBar::setShowText(bool on)
{
    // Shows or hides lblVal; the text appears or goes with the next repaint.
    m_lblVal->setVisible(on);
    assign(m_showText, on, "ShowText", Redraw::None);
}

void AdvProgressBar::setAppearance(short appearance)
{
    // Passed to the surface: its border shows it when next rebuilt.
    assign(m_appearance, appearance, "Appearance", Redraw::None);
}

void AdvProgressBar::setBorderStyle(short borderStyle)
{
    assign(m_borderStyle, borderStyle, "BorderStyle", Redraw::Surface);
}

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
    if (!layoutSurface() || !repaintBar(Redraw::Full))
        return;
    if (changed)
        notifyPropertyChanged(QStringLiteral("Style"));
}

void AdvProgressBar::setTextColor(uint colour)
{
    QPalette pal = m_lblVal->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(colour));
    m_lblVal->setPalette(pal);
    assign(m_textColor, static_cast<host::OleColour>(colour), "TextColor", Redraw::Full);
}

void AdvProgressBar::setBarColor2(uint colour)
{
    assign(m_barColor2, static_cast<host::OleColour>(colour), "BarColor2", Redraw::Full);
}

void AdvProgressBar::setBarColor1(uint colour)
{
    assign(m_barColor1, static_cast<host::OleColour>(colour), "BarColor1", Redraw::Full);
}

void AdvProgressBar::setCustomPicture(const QImage& picture)
{
    // Held for styles 6 to 8; it shows with the next repaint.
    assign(m_customPicture, picture, "CustomPicture", Redraw::None);
}

void AdvProgressBar::setCustomFrame(const QImage& picture)
{
    // Kept and saved with the control; no style draws it.
    assign(m_customFrame, picture, "CustomFrame", Redraw::None);
}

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

bool AdvProgressBar::layoutSurface()
{
    if (m_style == ChunkStyle && height() != pbpictures::FrameHeight) {
        // A visible control repaints inside this resize, and the chunk style
        // pumps there: a handler may destroy the control meanwhile.
        QPointer<AdvProgressBar> self(this);
        resize(width(), pbpictures::FrameHeight);
        if (!self)
            return false;
    }
    m_surface->setGeometry(rect());
    m_lblVal->move((width() - m_lblVal->width()) / 2, (height() - m_lblVal->height()) / 2);
    rebuildSurface();
    return true;
}

void AdvProgressBar::rebuildSurface()
{
    m_image = QImage(size(), QImage::Format_RGB32);
    m_memory.framePainted = false;
    m_memory.onlyBlocks = true;
    m_drawnKey.reset();
    if (m_image.isNull())
        return;
    m_image.fill(host::systemColour(ButtonFaceIndex));
    if (m_borderStyle == 0)
        return;
    const QRect r = m_image.rect();
    QPainter p(&m_image);
    if (m_appearance != 0) {
        // Sunken: dark above and left, light below and right.
        const QColor dark = host::systemColour(ButtonShadowIndex);
        const QColor light = host::systemColour(ButtonHighlightIndex);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
        p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), light);
        p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), light);
    } else {
        p.setPen(host::systemColour(WindowFrameIndex));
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

bool AdvProgressBar::repaintBar(Redraw redraw)
{
    switch (redraw) {
    case Redraw::None: return true;
    case Redraw::Surface: rebuildSurface(); break;
    case Redraw::Full: m_drawnKey.reset(); break;
    case Redraw::IfShown: break;
    }
    if (m_drawing) {
        // Another assignment while the chunk style pumps: the running repaint
        // stops at its next chunk and starts over with the new state.
        m_redrawPending = true;
        return true;
    }
    if (drawsLazily()) {
        // Many assignments between two paints (a run reports per cent after
        // per cent) cost one drawing. No repaint is asked for when the
        // picture would come out as it is.
        m_stale = true;
        if (redraw != Redraw::IfShown || !m_drawnKey || pbdraw::pictureKey(m_style, barInput(), m_showText) != m_drawnKey)
            m_surface->update();
        return true;
    }
    m_stale = false;
    if (m_image.size() != size())
        if (!layoutSurface()) // resized while hidden: the resize event comes only at show
            return false;

    if (redraw == Redraw::IfShown && m_drawnKey) {
        const pbdraw::BarInput in = barInput();
        updateLabel(in);
        if (pbdraw::pictureKey(m_style, in, m_showText) == m_drawnKey)
            return true;
    }

    m_drawing = true;
    m_pump.reset();
    do {
        m_redrawPending = false;
        if (!drawOnce())
            return false; // destroyed during a pump: touch nothing
    } while (m_redrawPending);
    m_drawing = false;
    m_surface->update();
    return true;
}

bool AdvProgressBar::drawsLazily() const { return pbdraw::pictureKey(m_style, {}, false).has_value(); }

void AdvProgressBar::flushPicture()
{
    if (!m_stale || m_drawing)
        return;
    m_stale = false;
    if (m_image.size() != size() && !layoutSurface())
        return;
    const pbdraw::BarInput in = barInput();
    updateLabel(in);
    if (m_drawnKey && pbdraw::pictureKey(m_style, in, m_showText) == m_drawnKey)
        return;
    drawOnce(); // never pumps: only the chunk style does
}

bool AdvProgressBar::drawOnce()
{
    const pbdraw::BarInput in = barInput();
    updateLabel(in);
    pbdraw::Canvas canvas(m_image, drawingArea());

    QPointer<AdvProgressBar> self(this);
    const pbdraw::Pump pump = [this, self]() {
        // The first chunk of a repaint always pumps; later ones at most every
        // pump interval.
        m_surface->update();
        m_pump();
        if (!self)
            return false;
        return !m_redrawPending;
    };
    const pbdraw::Outcome outcome = pbdraw::drawStyle(m_style, canvas, in, m_memory, pump);
    if (!self)
        return false;
    if (outcome == pbdraw::Outcome::Interrupted)
        return true; // m_redrawPending is set: the caller draws again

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
    return true;
}

void AdvProgressBar::resizeEvent(QResizeEvent* event)
{
    HostedControl::resizeEvent(event);
    if (layoutSurface())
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

void AdvProgressBar::keyPressEvent(QKeyEvent* event)
{
    short code = host::classicKeyCode(*event);
    short shift = host::classicShift(event->modifiers());
    emit KeyDown(code, shift);
    if (!event->text().isEmpty()) {
        short ascii = static_cast<short>(event->text().at(0).unicode());
        emit KeyPress(ascii);
    }
}

void AdvProgressBar::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    short code = host::classicKeyCode(*event);
    short shift = host::classicShift(event->modifiers());
    emit KeyUp(code, shift);
}

void AdvProgressBar::raiseMouse(void (AdvProgressBar::*signal)(short&, short&, float&, float&), QMouseEvent* event,
                                bool heldButtons)
{
    // PB sits at the control's corner, so its coordinates are the control's.
    short button = host::classicButtons(heldButtons ? event->buttons() : Qt::MouseButtons(event->button()));
    short shift = host::classicShift(event->modifiers());
    float x = static_cast<float>(event->position().x() + m_surface->x());
    float y = static_cast<float>(event->position().y() + m_surface->y());
    emit(this->*signal)(button, shift, x, y);
}

void AdvProgressBar::mousePressEvent(QMouseEvent* event) { raiseMouse(&AdvProgressBar::MouseDown, event, false); }
void AdvProgressBar::mouseReleaseEvent(QMouseEvent* event) { raiseMouse(&AdvProgressBar::MouseUp, event, false); }
void AdvProgressBar::mouseMoveEvent(QMouseEvent* event) { raiseMouse(&AdvProgressBar::MouseMove, event, true); }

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
