/*
 * Implements a hosted button drawn as a lit bevel in one of the shapes, with an optional picture
 * and a caption, which acts as a command, check or option button. The property table maps bag
 * names to fields and to the callback that redraws after a change. fullResize sets the mask and
 * sizes three images, Rebuild renders the raised and sunken faces, and Redraw copies the face
 * chosen by m_state onto m_surface and adds picture, caption and focus mark for paintEvent. Mouse,
 * key and timer handlers change the state bits, raise the classic events and emit Click; m_loading
 * holds all rendering back while a bag is read.
 */
#include "facetkit/qelBUTTON.h"
#include "facetkit/mdlSHPCLR.h"
#include "facetkit/ButtonPainter.h"

#include "host/ClassicEvents.h"
#include "host/InputCodes.h"
#include "host/PropertyTable.h"
#include "host/MessageBoxService.h"
#include "host/Rounding.h"
#include "host/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <cstdint>
#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

using namespace mdlSHPCLR;
using host::rnd16;
using host::rnd32;

namespace {

// The raised face is lit with the cosine profile and the sunken face with the sine profile;
// Rebuild passes these to DrawBevel.
constexpr int ProfileRaised = ProfileCosine;
constexpr int ProfileSunken = ProfileSine;
// The values are the codes of mdlSHPCLR::Shape, which fullResize and Rebuild cast m_appearance to.
constexpr std::array<qelBUTTON::EnumMember, 4> ShapeMembers{
    {{0, "Rectangular"}, {1, "Circular"}, {2, "Rounded Rectangle"}, {3, "Capsule"}}};
constexpr std::array<qelBUTTON::EnumMember, 3> StyleMembers{
    {{0, "Command Button"}, {1, "Check Button"}, {2, "Option Button"}}};
constexpr std::array<qelBUTTON::EnumMember, 9> JustifyMembers{{{0, "Top Left"},
                                                               {1, "Top Centred"},
                                                               {2, "Top Right"},
                                                               {3, "Middle Left"},
                                                               {4, "Middle Centred"},
                                                               {5, "Middle Right"},
                                                               {6, "Bottom Left"},
                                                               {7, "Bottom Centred"},
                                                               {8, "Bottom Right"}}};
// The values combine 1, 2 and 4 as bits (3 is 1|2, 5 is 1|4, 7 is all three); mousePressEvent
// tests a press with a bitwise and against m_mouseKeys.
constexpr std::array<qelBUTTON::EnumMember, 7> MouseKeysMembers{{{1, "Left Button"},
                                                                 {2, "Right Button"},
                                                                 {3, "Left and Right"},
                                                                 {4, "Middle Button"},
                                                                 {5, "Left and Middle"},
                                                                 {6, "Middle and Right"},
                                                                 {7, "All Buttons"}}};

// Gives the drawing helpers one pixel format: a null picture stays null and an RGB32 picture is
// returned unchanged.
QImage asRgb32(const QImage& picture)
{
    return picture.isNull() || picture.format() == QImage::Format_RGB32 ? picture
                                                                        : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// ---------------------------------------------------------------- enumerations

std::span<const qelBUTTON::EnumMember> qelBUTTON::members(const char* enumeration)
{
    // A null enumeration name matches nothing, so members(nullptr) gives an empty span.
    const auto is = [enumeration](const char* name) { return enumeration && std::strcmp(enumeration, name) == 0; };
    if (is("eShape"))
        return ShapeMembers;
    if (is("eStyle"))
        return StyleMembers;
    if (is("eJustify"))
        return JustifyMembers;
    if (is("eMouseKeys"))
        return MouseKeysMembers;
    // An unknown enumeration gives an empty span, so memberName then returns a null QString.
    return {};
}

// Linear search; the first member with the value gives its name, and a value not listed gives a
// null QString.
QString qelBUTTON::memberName(const char* enumeration, int value)
{
    for (const EnumMember& m : members(enumeration))
        if (m.value == value)
            return QString::fromLatin1(m.name);
    return QString();
}

// ---------------------------------------------------------------- life

qelBUTTON::qelBUTTON(QWidget* parent) : host::HostedControl(parent)
{
    // paintEvent draws m_surface over the widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a held button must reach mouseMoveEvent, which sets the hover bit and starts
    // the exit poll.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The poll is started by mouse moves, leaves and Flash, and onTimer stops it once the pointer
    // has gone or a flash has ended.
    m_tmrRCB = new QTimer(this);
    m_tmrRCB->setObjectName(QStringLiteral("tmrRCB"));
    m_tmrRCB->setInterval(PollIntervalMs);
    m_tmrRCB->setTimerType(Qt::PreciseTimer); // MouseExit comes within one interval
    connect(m_tmrRCB, &QTimer::timeout, this, &qelBUTTON::onTimer);
}

// A fullResize reached while the button is being destroyed returns at once.
qelBUTTON::~qelBUTTON() { m_terminating = true; }

// In bag order, with what a change redraws. Offsets, Value and Font have
// setters of their own; the table reads and writes them.
struct qelBUTTON::Properties : host::PropertyTable<qelBUTTON> {
    // Writing the property goes through registerAccessKeys, so the Alt shortcuts are rebuilt with
    // the text; both defaults are empty.
    Row<QString> AccessKeys{*this,
                            "AccessKeys",
                            [](const Self& c) { return c.m_accessKeys; },
                            [](Self& c, const QString& keys) { c.registerAccessKeys(keys); },
                            host::always(QString()),
                            host::always(QString())};
    // The mask and image sizes depend on the shape (a circle is forced square), so a change
    // resizes fully.
    Row<int> Appearance{*this, "Appearance", &Self::m_appearance, static_cast<int>(eShape::RoundedRectangle),
                        &Self::fullResize};
    ColourRow BackColour{*this, "BackColour", &Self::m_backColour, host::SysColour::ButtonFace, &Self::Rebuild};
    // No callback: a new style takes effect at the next press, release or Value change that reads
    // behaviourKind.
    Row<std::uint8_t> Behaviour{*this, "Behaviour", &Self::m_behaviour, std::uint8_t(eStyle::CommandButton)};
    Row<bool> BevelAutoAdjust{*this, "BevelAutoAdjust", &Self::m_bevelAutoAdjust, true, &Self::Rebuild};
    // With BevelAutoAdjust on, Rebuild sets this back to 0 so that DrawBevel picks the height from
    // the shape.
    Row<std::int16_t> BevelHeight{*this, "BevelHeight", &Self::m_bevelHeight, std::int16_t(0), &Self::Rebuild};
    host::CaptionRow<Self> Caption{*this, "Caption", &Self::m_caption, &Self::redrawForced};
    Row<int> CaptionJustify{*this, "CaptionJustify", &Self::m_captionJustify, int(MiddleCentred), &Self::relayout};
    ColourRow CaptionColour{*this, "CaptionColour", &Self::m_captionColour, host::SysColour::WindowText,
                            &Self::redrawForced};
    // No callback: captionColour reads the hover colour at the next redraw.
    ColourRow CaptionHoverColour{*this, "CaptionHoverColour", &Self::m_captionHoverColour,
                                 host::SysColour::HighlightText};
    // The row keeps only the text; readProperties and setCaptionOffset parse it into m_captionX
    // and m_captionY.
    Row<QString> CaptionOffset{*this, "CaptionOffset", &Self::m_captionOffset, QStringLiteral("(0,0)")};
    // Written through storeEnabled, which keeps the StateDisabled bit in step with m_enabled.
    Row<bool> Enabled{*this,
                      "Enabled",
                      [](const Self& c) { return c.m_enabled; },
                      [](Self& c, const bool& on) { c.storeEnabled(on); },
                      host::always(true),
                      host::always(true),
                      &Self::redrawForced};
    host::AmbientFontRow<Self> Font{*this};
    Row<int> MouseKeys{*this, "MouseKeys", &Self::m_mouseKeys, int(LeftButton)};
    // Pictures read from a bag are converted to RGB32 too, then the strip is rebuilt and the face
    // redrawn.
    PictureRow Picture{*this,
                       "Picture",
                       [](const Self& c) { return c.m_picBASIC; },
                       [](Self& c, const QImage& p) { c.m_picBASIC = asRgb32(p); },
                       host::always(QImage()),
                       host::always(QImage()),
                       &Self::rebuildPicture};
    Row<int> PictureJustify{*this, "PictureJustify", &Self::m_pictureJustify, int(MiddleCentred), &Self::relayout};
    // Only the strip is rebuilt; the hover picture appears at the next redraw.
    PictureRow PictureHover{*this,
                            "PictureHover",
                            [](const Self& c) { return c.m_picHOVER; },
                            [](Self& c, const QImage& p) { c.m_picHOVER = asRgb32(p); },
                            host::always(QImage()),
                            host::always(QImage()),
                            &Self::BuildPictureStrip};
    Row<QString> PictureOffset{*this, "PictureOffset", &Self::m_pictureOffset, QStringLiteral("(0,0)")};
    // A plain RGB default (top bit clear), so TranslateColour returns it unchanged; it is the
    // colour the picture strip treats as transparent.
    ColourRow Transparency{*this, "Transparency", &Self::m_transparency, OleColour(0x00C0C0C0u), &Self::rebuildPicture};
    Row<bool> UseTransparency{*this, "UseTransparency", &Self::m_useTransparency, true, &Self::rebuildPicture};
    // Writes m_value directly, bypassing setValue: a loaded value raises no Click and releases no
    // option group, and readProperties sets the pressed bit afterwards.
    Row<bool> Value{*this, "Value", &Self::m_value, false};
    host::MouseIconRow<Self> MouseIcon{*this};
    host::MousePointerRow<Self> MousePointer{*this};
};

const qelBUTTON::Properties& qelBUTTON::properties() { return host::propertyTable<Properties>(); }

// Every field gets its default, then the face is redrawn; while the images are unsized, Redraw
// does nothing.
void qelBUTTON::initProperties()
{
    properties().initialise(*this);
    Redraw(true);
}

void qelBUTTON::readProperties(const host::PropertyBag& bag)
{
    // While set, Rebuild, BuildPictureStrip and Redraw return early and hover placement is
    // skipped, so row callbacks never render half-read values.
    m_loading = true;
    properties().read(*this, bag);
    // Stored offsets are parsed as the setters would; their messages may
    // appear at load.
    for (auto [text, ox, oy] : {std::tuple{&m_captionOffset, &m_captionX, &m_captionY},
                                std::tuple{&m_pictureOffset, &m_pictureX, &m_pictureY}}) {
        std::int16_t x = 0, y = 0;
        // On a bad stored text the message is shown during the load and the numbers keep their
        // previous values.
        if (const OffsetResult parsed = ParseOffset(*text, x, y)) {
            *ox = x;
            *oy = y;
        } else {
            showOffsetMessage(parsed.message, this);
        }
    }
    m_loading = false;
    // The pointer is applied once, after MouseIcon and MousePointer have both been read.
    applyMousePointer();
    // A check or option button stored as on must show its sunken face; command buttons ignore
    // Value.
    if ((behaviourKind() == eStyle::CheckButton || behaviourKind() == eStyle::OptionButton) && m_value) {
        m_state |= StatePressed;
        Redraw(false);
    }
}

void qelBUTTON::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void qelBUTTON::redrawForced() { Redraw(true); }

// The offsets or the justification moved the boxes, so the layout comes first and the forced
// redraw uses it.
void qelBUTTON::relayout()
{
    LayoutContent();
    Redraw(true);
}

void qelBUTTON::rebuildPicture()
{
    BuildPictureStrip();
    Redraw(true);
}

void qelBUTTON::storeEnabled(bool on)
{
    // The button's own state, not the widget's: a disabled button keeps its
    // focus and key events and ignores only the mouse.
    m_enabled = on;
    // Only the disabled bit changes; hover and pressed bits are kept.
    m_state = on ? m_state & ~StateDisabled : m_state | StateDisabled;
}

// The old shortcuts are deleted first so repeated sets do not stack. Each non-space character
// becomes Alt plus its upper case: "ab" gives Alt+A and Alt+B, and a repeated character gives two
// shortcuts.
void qelBUTTON::registerAccessKeys(const QString& keys)
{
    m_accessKeys = keys;
    qDeleteAll(m_accessShortcuts);
    m_accessShortcuts.clear();
    for (const QChar c : keys) {
        if (c.isSpace())
            continue;
        auto* shortcut =
            new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(c.toUpper().unicode()))), this);
        connect(shortcut, &QShortcut::activated, this, &qelBUTTON::onAccessKey);
        m_accessShortcuts.append(shortcut);
    }
}

// ---------------------------------------------------------------- properties

void qelBUTTON::setAccessKeys(const QString& keys) { properties().AccessKeys.set(*this, keys); }
void qelBUTTON::setAppearance(int shape) { properties().Appearance.set(*this, shape); }
void qelBUTTON::setBackColour(uint colour) { properties().BackColour.set(*this, colour); }
// The conversion to 8 bits wraps: a style of 258 is stored as 2.
void qelBUTTON::setBehaviour(int style) { properties().Behaviour.set(*this, static_cast<std::uint8_t>(style)); }
void qelBUTTON::setBevelAutoAdjust(bool on) { properties().BevelAutoAdjust.set(*this, on); }
// Example: 40000 is stored as 32767 and -40000 as -32768.
void qelBUTTON::setBevelHeight(int pixels)
{
    // The height is kept in 16 bits: a wider number is cut to that range, not wrapped.
    properties().BevelHeight.set(*this, static_cast<std::int16_t>(std::clamp<int>(pixels, INT16_MIN, INT16_MAX)));
}
void qelBUTTON::setCaption(const QString& caption) { properties().Caption.set(*this, caption); }
void qelBUTTON::setCaptionColour(uint colour) { properties().CaptionColour.set(*this, colour); }
void qelBUTTON::setCaptionHoverColour(uint colour) { properties().CaptionHoverColour.set(*this, colour); }
void qelBUTTON::setCaptionJustify(int justify) { properties().CaptionJustify.set(*this, justify); }

// A copy is parsed so that a rejected text leaves m_captionOffset untouched; an accepted one is
// stored in ParseOffset's normalised form. The table is bypassed, so the change is announced here.
void qelBUTTON::setCaptionOffset(const QString& offset)
{
    QString text = offset;
    std::int16_t x = 0, y = 0;
    if (const OffsetResult parsed = ParseOffset(text, x, y); !parsed) {
        showOffsetMessage(parsed.message, this);
        return; // the old offset stays
    }
    m_captionOffset = text;
    m_captionX = x;
    m_captionY = y;
    LayoutContent();
    Redraw(true);
    notifyPropertyChanged(QStringLiteral("CaptionOffset"));
}

void qelBUTTON::setEnabled(bool on) { properties().Enabled.set(*this, on); }

void qelBUTTON::setFont(const QFont& f)
{
    // Setting an equal font sends no FontChange event.
    if (f == font()) {
        Redraw(true); // no font change event: redraw here
        return;
    }
    QWidget::setFont(f); // redrawn in changeEvent
    notifyPropertyChanged(QStringLiteral("Font"));
}

void qelBUTTON::setMouseKeys(int keys) { properties().MouseKeys.set(*this, keys); }
void qelBUTTON::setPicture(const QImage& picture) { properties().Picture.set(*this, asRgb32(picture)); }
void qelBUTTON::setPictureHover(const QImage& picture) { properties().PictureHover.set(*this, asRgb32(picture)); }
void qelBUTTON::setPictureJustify(int justify) { properties().PictureJustify.set(*this, justify); }

// Same rules as setCaptionOffset, for the picture's box.
void qelBUTTON::setPictureOffset(const QString& offset)
{
    QString text = offset;
    std::int16_t x = 0, y = 0;
    if (const OffsetResult parsed = ParseOffset(text, x, y); !parsed) {
        showOffsetMessage(parsed.message, this);
        return;
    }
    m_pictureOffset = text;
    m_pictureX = x;
    m_pictureY = y;
    LayoutContent();
    Redraw(true);
    notifyPropertyChanged(QStringLiteral("PictureOffset"));
}

void qelBUTTON::setTransparency(uint colour) { properties().Transparency.set(*this, colour); }
void qelBUTTON::setUseTransparency(bool on) { properties().UseTransparency.set(*this, on); }

// Command buttons have no value, and an unchanged value is ignored, so no second Click is raised.
void qelBUTTON::setValue(bool on)
{
    if (behaviourKind() == eStyle::CommandButton || on == m_value)
        return;
    m_value = on;
    if (on) {
        if (behaviourKind() == eStyle::OptionButton) {
            // m_value is set true again below, whatever the group release did to this button.
            ReleaseOptionGroup(); // turns this button off too
            m_value = true;
        }
        m_state |= StatePressed;
        // During a mouse or key press, the release raises Click itself, so setValue raises none
        // here.
        if (!m_mouseDown)
            emit Click();
    } else {
        m_state &= ~StatePressed;
        // An option button turned off, for example by another button's group release, raises no
        // Click.
        if (behaviourKind() == eStyle::CheckButton && !m_mouseDown)
            emit Click();
    }
    Redraw(true);
    notifyPropertyChanged(QStringLiteral("Value"));
}

// Every widget in the window is searched, and only those whose parent is this button's container
// count. Any such widget with Behaviour and Value properties counts, whatever its class; buttons
// in nested containers form their own groups.
void qelBUTTON::ReleaseOptionGroup()
{
    // The group is the container itself: containers are usually unnamed, and
    // two frames of the same name are still two groups.
    const QWidget* container = parentWidget();
    const QList<QWidget*> controls = window()->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (w->parentWidget() != container)
            continue;
        const QVariant behaviour = w->property("Behaviour");
        const QVariant value = w->property("Value");
        if (!behaviour.isValid() || !value.isValid())
            continue;
        if (static_cast<eStyle>(behaviour.toInt()) == eStyle::OptionButton && value.toBool())
            w->setProperty("Value", false);
    }
}

// ---------------------------------------------------------------- methods

void qelBUTTON::Refresh() { fullResize(); }

// The whole state is replaced by StateFlash, dropping pressed and hover; onTimer then ends the
// flash as hover or as 0, depending on where the pointer is. A disabled button does not flash.
void qelBUTTON::Flash()
{
    if (!m_enabled)
        return;
    m_state = StateFlash;
    Redraw(false);
    m_tmrRCB->start();
}

// ---------------------------------------------------------------- drawing

void qelBUTTON::fullResize()
{
    // resize() for a circle sends a resizeEvent back into this method; m_resizing stops that
    // re-entry.
    if (m_resizing || m_terminating)
        return;
    m_resizing = true;
    // The size goes to twips and back and is rounded with rnd32.
    int a = rnd32(host::pixelsToTwips(width()) / host::TwipsPerPixel);
    int b = rnd32(host::pixelsToTwips(height()) / host::TwipsPerPixel);
    const Shape shape = static_cast<Shape>(m_appearance);
    if (shape == Shape::Circular)
        a = b = std::max(a, b); // the circle is always square
    // The product is taken in 64 bits so that a very large size, such as 50000 by 50000, cannot
    // overflow int before the comparison.
    if (qint64(a) * b > MaxFacePixels) {
        // refuseSize clears the images, so later Rebuild and Redraw calls do nothing until an
        // allowed size arrives.
        refuseSize(a, b);
        m_resizing = false;
        return;
    }
    // Cleared after a size that fits, so asking again for a refused size warns again.
    m_refusedSize = QSize();
    switch (shape) {
    case Shape::Rectangular:
        // ShapeRegion excludes the right and bottom edges, and ellipses and rounded shapes stop
        // one pixel short, so the box one larger than the face makes those shapes fill it.
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1));
        break;
    case Shape::Circular:
        if (size() != QSize(a, b))
            resize(a, b);
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1));
        break;
    case Shape::RoundedRectangle:
        // The corner is half the shorter side, rounded: a 120 by 40 button gets a corner of 20.
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1, b < a ? rnd32(b / 2.0) : rnd32(a / 2.0)));
        break;
    case Shape::Capsule:
        // The corner is the whole shorter side, so the ends are half circles: 120 by 40 gives 40.
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1, b < a ? b : a));
        break;
    // A shape code outside the enumeration is drawn unmasked.
    default:
        clearMask();
        break;
    }
    // A zero side gives null images, which makes Rebuild and Redraw do nothing. All three images
    // get the same size; DrawBevel fills each face whole before it is used.
    m_picRAISED = a > 0 && b > 0 ? QImage(a, b, QImage::Format_RGB32) : QImage();
    m_picSUNKEN = m_picRAISED.copy();
    m_surface = m_picRAISED.copy();
    Rebuild();
    m_resizing = false;
}

void qelBUTTON::refuseSize(int a, int b)
{
    // Three images of this size would take gigabytes: draw nothing and say
    // why, once per size asked for.
    m_picRAISED = m_picSUNKEN = m_surface = QImage();
    update();
    // The images stay cleared either way; only the message is skipped for a size already refused.
    if (m_refusedSize == QSize(a, b))
        return;
    m_refusedSize = QSize(a, b);
    host::showMessage({this, QMessageBox::Warning, host::applicationTitle(),
                       QStringLiteral("The button %1 cannot be drawn %2 x %3 pixels large: its face may have at most "
                                      "%4 pixels.")
                           .arg(objectName())
                           .arg(a)
                           .arg(b)
                           .arg(MaxFacePixels),
                       QMessageBox::Ok});
}

// Renders both faces, then rebuilds the picture strip and redraws.
void qelBUTTON::Rebuild()
{
    // Nothing to render before the first resize has sized the images.
    if (m_loading || m_picRAISED.isNull())
        return;
    // With BevelAutoAdjust on, the height is picked from the shape on each rebuild.
    if (m_bevelAutoAdjust)
        m_bevelHeight = 0;
    const Shape shape = static_cast<Shape>(m_appearance);
    // The raised face is drawn first: with a height of 0, DrawBevel writes the chosen height back,
    // so the sunken face and LayoutContent use the same height.
    DrawBevel(m_picRAISED, m_bevelHeight, m_backColour, shape, ProfileRaised, false, false);
    DrawBevel(m_picSUNKEN, m_bevelHeight, m_backColour, shape, ProfileSunken, true, false);
    BuildPictureStrip();
    Redraw(true);
}

// The horizontal and vertical positions come from the justify code separately; a code outside the
// nine keeps the previous position on both axes. A null picture gives an empty rectangle at 0,0.
QRect qelBUTTON::placePicture(const QImage& picture, const QRect& previous) const
{
    if (picture.isNull())
        return QRect(0, 0, 0, 0);
    const int w = picture.width(), h = picture.height();
    const QRect& area = m_pictureArea; // left, top, width = right - left, height = bottom - top
    int left = previous.left(), top = previous.top();
    switch (m_pictureJustify) {
    case TopCentred:
    case MiddleCentred:
    case BottomCentred:
        // Example: area left 4 and width 91, picture 31 wide: floor(60 / 2) = 30, so left is 34.
        // floor also rounds a negative half down when the picture is wider than the area.
        left = static_cast<int>(std::floor((area.width() - w) / 2.0)) + area.left();
        break;
    case TopRight:
    case MiddleRight:
    case BottomRight:
        left = area.left() + area.width() - w;
        break;
    case TopLeft:
    case MiddleLeft:
    case BottomLeft:
        left = area.left();
        break;
    default:
        break;
    }
    switch (m_pictureJustify) {
    case MiddleLeft:
    case MiddleCentred:
    case MiddleRight:
        top = static_cast<int>(std::floor((area.height() - h) / 2.0)) + area.top();
        break;
    case BottomLeft:
    case BottomCentred:
    case BottomRight:
        top = area.top() + area.height() - h;
        break;
    case TopLeft:
    case TopCentred:
    case TopRight:
        top = area.top();
        break;
    default:
        break;
    }
    return QRect(left, top, w, h);
}

void qelBUTTON::LayoutContent()
{
    // Caption and picture each get a box inset by the bevel height and shifted by their own
    // offset.
    const int B = m_bevelHeight;
    const int SW = width(), SH = height();
    auto box = [&](int ox, int oy) {
        const int left = B + ox, top = B + oy;
        // Example: width 100, bevel 4, offset 0: left 4, right 95, width 91. The sums are whole,
        // so rnd32 only converts them.
        const int right = rnd32(SW - B + ox - 1.0), bottom = rnd32(SH - B + oy - 1.0);
        return QRect(left, top, right - left, bottom - top);
    };
    m_captionRect = box(m_captionX, m_captionY);
    m_pictureArea = box(m_pictureX, m_pictureY);
    m_placeBasic = placePicture(m_picBASIC, m_placeBasic);
    // Hover placement waits until loading ends; BuildPictureStrip lays everything out again then.
    if (!m_loading)
        m_placeHover = placePicture(m_picHOVER, m_placeHover);
}

// The layout is refreshed first so the placements match the strip; a system transparency colour is
// resolved to RGB first.
void qelBUTTON::BuildPictureStrip()
{
    if (m_loading)
        return;
    LayoutContent();
    m_picWORK = facetkit::buildPictureStrip(m_picBASIC, m_picHOVER, TranslateColour(m_transparency));
}

// m_painted is the state last drawn, so an unforced call with an unchanged state, such as a mouse
// move within the hover state, does nothing.
void qelBUTTON::Redraw(bool forced)
{
    if (m_loading) {
        // Marks the cache stale, so the first redraw after loading is not skipped as unchanged.
        m_painted = -1;
        return;
    }
    if (!forced && m_state == m_painted)
        return;
    if (m_surface.isNull())
        return; // not sized yet: the first resize paints
    // The pressed bit alone chooses the face, so a check or option button that is on shows sunken
    // even without hover.
    const QImage& face = (m_state & StatePressed) ? m_picSUNKEN : m_picRAISED;
    m_surface = face; // shared until the picture and caption are drawn on it
    // The order is fixed: the picture and the caption draw over the face, and the focus mark over
    // both.
    DrawPicture();
    DrawCaption();
    DrawFocus();
    m_painted = m_state;
}

void qelBUTTON::DrawPicture()
{
    // The picture's look follows the hover, disabled and pressed bits of m_state and the
    // UseTransparency property.
    facetkit::PictureLook look;
    look.hover = m_state & StateHover;
    look.disabled = m_state & StateDisabled;
    look.pressed = m_state & StatePressed;
    look.useTransparency = m_useTransparency;
    facetkit::drawButtonPicture(m_surface, m_picWORK, m_picBASIC, m_picHOVER, m_placeBasic.topLeft(),
                                m_placeHover.topLeft(), look);
}

// A disabled caption takes its colour from the back colour, whatever the caption colours are.
OleColour qelBUTTON::captionColour() const
{
    if (m_state & StateDisabled)
        return facetkit::disabledCaptionColour(m_backColour);
    // A caption that follows the palette still reads on a fixed face.
    return host::readableTextColour((m_state & StateHover) ? m_captionHoverColour : m_captionColour, m_backColour);
}

void qelBUTTON::DrawCaption()
{
    const OleColour colour = captionColour();
    facetkit::drawButtonCaption(m_surface, m_caption, font(), m_captionRect, m_captionJustify, m_state & StatePressed,
                                colour);
    // Schedules paintEvent for the surface just completed.
    update();
}

void qelBUTTON::DrawFocus()
{
    // As the toolkit's own buttons do: the mark shows once the keyboard has
    // moved the focus in this window, not after a click.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    // The mark sits inside the bevel; the right and bottom are pulled in one pixel more.
    const int inset = m_bevelHeight + FocusInset;
    facetkit::drawFocusMark(m_surface, m_surface.rect().adjusted(inset, inset, -inset - 1, -inset - 1),
                            m_state & StatePressed, captionColour());
}

// ---------------------------------------------------------------- events

void qelBUTTON::paintEvent(QPaintEvent*)
{
    // The mask set in fullResize clips the drawing to the shape.
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

void qelBUTTON::resizeEvent(QResizeEvent*) { fullResize(); }

void qelBUTTON::changeEvent(QEvent* event)
{
    // The caption is drawn with font(), so a new font needs a forced redraw.
    if (event->type() == QEvent::FontChange) {
        Redraw(true);
    }
    host::HostedControl::changeEvent(event);
}

// floor, not truncation, so -0.5 maps to -1 and lies outside. Without a mask the widget's
// rectangle alone decides.
bool qelBUTTON::pointerInside(const QPointF& pos) const
{
    const QPoint p(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
    return rect().contains(p) && (mask().isEmpty() || mask().contains(p));
}

void qelBUTTON::mousePressEvent(QMouseEvent* event)
{
    // Noted for every left press, even one MouseKeys or Enabled rejects, so a left press and
    // release still raises Click.
    if (event->button() == Qt::LeftButton)
        m_leftPressedInside = true;
    // Only the buttons MouseKeys names press the button.
    if (!m_enabled || (m_mouseKeys & host::classicButtons(event->button())) == 0)
        return;
    m_mouseDown = true;
    // The state is replaced, dropping the flash and disabled bits; MouseDown is raised only for
    // accepted buttons.
    m_state = StatePressed | StateHover;
    Redraw(false);
    host::raiseMouse(*this, &qelBUTTON::MouseDown, event->button(), event->modifiers(), event->position());
}

void qelBUTTON::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    // Hover comes from the topmost widget under the pointer rather than the event position.
    if (IsCursorOver(this))
        m_state |= StateHover;
    else
        m_state &= ~StateHover;
    Redraw(false);
    if (!m_tmrRCB->isActive())
        m_tmrRCB->start();
    // While the face is sunken, MouseMove handlers get the position less PressedMoveShift on each
    // axis.
    const QPointF shift = (m_state & StatePressed) ? QPointF(PressedMoveShift, PressedMoveShift) : QPointF();
    host::raiseMouse(*this, &qelBUTTON::MouseMove, event->buttons(), event->modifiers(), event->position() - shift);
}

void qelBUTTON::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the flag is cleared below.
    const bool leftClick = event->button() == Qt::LeftButton && m_leftPressedInside;
    if (event->button() == Qt::LeftButton)
        m_leftPressedInside = false;
    if (!m_enabled)
        return;
    const bool over = pointerInside(event->position());
    if (over) {
        // endPressOver applies the style; m_mouseDown is still set, so a Value change inside
        // raises no Click of its own.
        endPressOver(StateHover);
        host::raiseMouse(*this, &qelBUTTON::MouseUp, event->button(), event->modifiers(), event->position());
    } else if (behaviourKind() == eStyle::CommandButton) {
        m_state = 0;
    } else {
        // Released off the button, a check or option button shows its value again without changing
        // it.
        m_state = m_value ? StatePressed : 0;
    }
    Redraw(false);
    m_mouseDown = false;
    // The click notification: a left press and release on the button.
    if (leftClick && over && m_enabled)
        emit Click();
}

// Clearing the flag means the release after the second press raises no Click; no MouseDown is
// raised either.
void qelBUTTON::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click raises DblClick instead of a press.
    if (event->button() == Qt::LeftButton)
        m_leftPressedInside = false;
    if (m_enabled)
        emit DblClick();
}

void qelBUTTON::leaveEvent(QEvent* event)
{
    // The poll notices the pointer gone even when no move reached the button.
    if (m_enabled && !m_tmrRCB->isActive())
        m_tmrRCB->start();
    host::HostedControl::leaveEvent(event);
}

// Over the button, only a flash is ended (as hover) and stops the poll. Once the pointer is gone,
// the poll stops; a flash ends at 0 without MouseExit, and any other state drops hover and raises
// MouseExit.
void qelBUTTON::onTimer()
{
    if (IsCursorOver(this)) {
        if (m_state == StateFlash) {
            m_state = StateHover;
            m_tmrRCB->stop();
        }
    } else {
        m_tmrRCB->stop();
        if (m_state == StateFlash) {
            m_state = 0;
        } else {
            m_state &= ~StateHover;
            emit MouseExit();
        }
    }
    Redraw(false);
}

// Only Click is raised: an access key never changes Value, even for a check button.
void qelBUTTON::onAccessKey()
{
    Flash();
    if (m_enabled)
        emit Click();
}

// `hover` is StateHover or 0. A check button that is on is switched off and keeps only hover; one
// that is off is switched on, and setValue adds the pressed bit. An option button that is already
// on stays pressed.
void qelBUTTON::endPressOver(int hover)
{
    switch (behaviourKind()) {
    case eStyle::CommandButton:
        m_state = hover;
        break;
    case eStyle::CheckButton:
        if (m_value) {
            setValue(false);
            m_state = hover;
        } else {
            setValue(true);
        }
        break;
    case eStyle::OptionButton:
        if (!m_value)
            setValue(true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- keyboard

namespace {
// The keys a focused button acts on itself, not its window's shortcuts.
bool isPressKey(const QKeyEvent& event)
{
    // Any modifier except the keypad one rejects the key: Shift+Space is not a press key, but
    // keypad Enter is.
    if (event.modifiers() & ~Qt::KeypadModifier)
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}
} // namespace

bool qelBUTTON::event(QEvent* event)
{
    // A focused button takes Return for itself, as a focused push button
    // does: the window's default action does not run instead.
    if (event->type() == QEvent::ShortcutOverride && isPressKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return host::HostedControl::event(event);
}

void qelBUTTON::pressByKey()
{
    // A press already held by the mouse or the keyboard is left alone.
    if (!m_enabled || m_mouseDown)
        return;
    m_keyDown = true;
    m_mouseDown = true; // a Value change now raises no Click of its own
    // Hover is kept, so the face still shows whether the pointer is over it.
    m_state = StatePressed | (m_state & StateHover);
    Redraw(false);
}

void qelBUTTON::releaseByKey(bool click)
{
    // Only a press started by pressByKey is ended; focusOutEvent relies on this.
    if (!m_keyDown)
        return;
    m_keyDown = false;
    // endPressOver can reach setValue and the notification handlers, which may delete the button;
    // nothing below runs then.
    QPointer<qelBUTTON> alive(this);
    if (click && m_enabled) {
        endPressOver(m_state & StateHover);
    } else if (behaviourKind() == eStyle::CommandButton) {
        m_state &= ~StatePressed;
    } else {
        m_state = (m_state & StateHover) | (m_value ? StatePressed : 0);
    }
    if (!alive)
        return;
    Redraw(false);
    m_mouseDown = false;
    // Click comes after the redraw and once only, because m_mouseDown kept setValue silent.
    if (click && m_enabled)
        emit Click();
}

// Return presses and releases at once; Space waits for its key release.
void qelBUTTON::clickByKey()
{
    pressByKey();
    releaseByKey(true);
}

void qelBUTTON::keyPressEvent(QKeyEvent* event)
{
    QPointer<qelBUTTON> alive(this);
    // A missing code, or a false from raiseKeyPress, ends handling before any press.
    const std::optional<short> code = host::raiseKeyDown(*this, *event);
    if (!code || !host::raiseKeyPress(*this, *event) || !alive)
        return;
    // Handlers may change the key: what they leave is what presses.
    if (!isPressKey(*event))
        return;
    // Auto-repeats of Space are ignored, so a held space bar presses once.
    if (*code == host::KeyCode::Space && !event->isAutoRepeat())
        pressByKey();
    else if (*code == host::KeyCode::Return)
        clickByKey();
}

void qelBUTTON::keyReleaseEvent(QKeyEvent* event)
{
    QPointer<qelBUTTON> alive(this);
    host::raiseKeyUp(*this, *event);
    // The release must also be a real Space release, not a repeat.
    if (alive && event->key() == Qt::Key_Space && !event->isAutoRepeat())
        releaseByKey(true);
}

void qelBUTTON::focusInEvent(QFocusEvent* event)
{
    host::HostedControl::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Keyboard-driven focus marks the window, which lets DrawFocus show the mark; a click does
    // not.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Focus is not a state bit, so only a forced redraw adds or removes the mark.
    Redraw(true);
}

void qelBUTTON::focusOutEvent(QFocusEvent* event)
{
    // Leaving with the space bar still down presses nothing.
    releaseByKey(false);
    host::HostedControl::focusOutEvent(event);
    // Forced, to take the focus mark off the surface.
    Redraw(true);
}
