/*
 * Draws and drives a thumb-wheel widget whose drag or held arrow buttons change a 16-bit value
 * between Min and Max. A property table reads, writes and sets the design-time fields, and each
 * change runs one of the build steps. The build steps form a chain: fullResize fits the size and
 * builds the masks and images, BuildWheel draws the frame bevel and button cells, BuildWheelStrip
 * makes the notched strip, and ComposeWheel assembles them into m_surface, which paintEvent copies
 * to the screen. Rotate is the single path that moves the phase and Value, and it emits Change and
 * Spin. The m_loading and m_resizing flags hold these steps back while properties load or while
 * the widget resizes itself.
 */
#include "facetkit/qelWHEEL.h"
#include "host/Accessibility.h"
#include "facetkit/WheelDrawing.h"
#include "facetkit/mdlSHPCLR.h"

#include "host/MessageBoxService.h"
#include "host/Rounding.h"
#include "host/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace mdlSHPCLR;
using namespace facetkit::wheel;
using host::rnd16;
using host::rnd32;

namespace {

// The bevel profile shared by the frame and both button cells.
constexpr int ProfileWheel = ProfileCosine;
// Minimum length in thicknesses: three without buttons, five with them, since the buttons take one
// thickness at each end.
constexpr int ButtonsAlongWithout = 3; // length at least this many thicknesses
constexpr int ButtonsAlongWith = 5;
// Minimum lengths in pixels, without and with buttons.
constexpr int MinLengthWithout = 48;
constexpr int MinLengthWith = 80;
constexpr const char* WheelTitle = "SpinWheel";

// Names shown to the user for each enumeration; the values match the class enums, so ButtonMembers
// includes -1 and ShapeMembers has no 1.
constexpr std::array<qelWHEEL::EnumMember, 4> InputMembers{
    {{0, "Lock Input"}, {1, "From Devices Only"}, {2, "From Data Only"}, {3, "Allow All Input"}}};
constexpr std::array<qelWHEEL::EnumMember, 4> BiColourMembers{
    {{0, "Never"}, {1, "With Wheel Grab"}, {2, "With Control Focus"}, {3, "Always"}}};
constexpr std::array<qelWHEEL::EnumMember, 4> ButtonMembers{
    {{-1, "No BUTTONS"}, {0, "Square Buttons"}, {1, "Circular Buttons"}, {2, "Rounded Square Buttons"}}};
constexpr std::array<qelWHEEL::EnumMember, 3> ShapeMembers{
    {{0, "Rectangular"}, {2, "Rounded Rectangle"}, {3, "Capsule"}}};
constexpr std::array<qelWHEEL::EnumMember, 4> DirectionMembers{
    {{0, "Left To Right"}, {1, "Right To Left"}, {2, "Bottom To Top"}, {3, "Top To Bottom"}}};
constexpr std::array<qelWHEEL::EnumMember, 2> OrientationMembers{{{0, "Horizontal"}, {1, "Vertical"}}};

// Returns -1, 0 or 1.
int signOf(int v) { return (v > 0) - (v < 0); }

} // namespace

// Returns a span over one of the static tables, so it stays valid for the program's life; a null
// or unknown name gives an empty span.
std::span<const qelWHEEL::EnumMember> qelWHEEL::members(const char* enumeration)
{
    const auto is = [enumeration](const char* name) { return enumeration && std::strcmp(enumeration, name) == 0; };
    if (is("eInputStates"))
        return InputMembers;
    if (is("eBiColourUsage"))
        return BiColourMembers;
    if (is("eBTNShape"))
        return ButtonMembers;
    if (is("eWHLShape"))
        return ShapeMembers;
    if (is("eINCRdrctn"))
        return DirectionMembers;
    if (is("eOrientation"))
        return OrientationMembers;
    return {};
}

// ---------------------------------------------------------------- life

qelWHEEL::qelWHEEL(QWidget* parent) : host::HostedControl(parent)
{
    // ComposeWheel fills the whole surface, so Qt need not erase the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets mouseMoveEvent update button hover with no button held.
    setMouseTracking(true);
    // Focus matters because BiColourUsage WithControlFocus shows the two colours only while
    // focused.
    setFocusPolicy(Qt::StrongFocus);
    // The timer is parented to the control, so Qt deletes it with the control.
    m_tmrWHEEL = new QTimer(this);
    m_tmrWHEEL->setObjectName(QStringLiteral("tmrWHEEL"));
    m_tmrWHEEL->setInterval(RepeatIntervalMs);
    connect(m_tmrWHEEL, &QTimer::timeout, this, &qelWHEEL::onTimer);
}

// While m_terminating is set, fullResize returns at once, so a late resize during teardown does
// not rebuild images.
qelWHEEL::~qelWHEEL() { m_terminating = true; }

// In bag order, with what a change redraws. ButtonShape and Orientation
// resize first, Min, Max, Value and IncrementDirection are checked first; the
// table reads and writes them. Every set tells the host, even of an equal value.
struct qelWHEEL::Properties : host::PropertyTable<qelWHEEL> {
    // Each row gives the property name, the field, its default and, optionally, the method a
    // change runs.
    Properties() : PropertyTable(host::EqualValue::RedrawAndNotify) {}

    Row<std::int32_t> AllowedInput{*this, "AllowedInput", &Self::m_allowedInput, std::int32_t(AllowAllInput)};
    ColourRow ArrowColour{*this, "ArrowColour", &Self::m_arrowColour, host::SysColour::ButtonText,
                          &Self::DrawArrowsOnCells};
    ColourRow ArrowHover{*this, "ArrowHover", &Self::m_arrowHover, host::SysColour::HighlightText,
                         &Self::DrawArrowsOnCells};
    ColourRow BackColour{*this, "BackColour", &Self::m_backColour, host::SysColour::ButtonFace, &Self::BuildWheel};
    Row<bool> BevelAutoAdjust{*this, "BevelAutoAdjust", &Self::m_bevelAutoAdjust, true, &Self::BuildWheel};
    Row<std::int16_t> BevelHeight{*this, "BevelHeight", &Self::m_bevelHeight, std::int16_t(0), &Self::BuildWheel};
    Row<std::int32_t> BiColourUsage{*this, "BiColourUsage", &Self::m_biColourUsage, std::int32_t(WithControlFocus),
                                    &Self::ComposeWheel};
    Row<std::int32_t> ButtonShape{*this, "ButtonShape", &Self::m_buttonShape, std::int32_t(eBTNShape::CircularButtons),
                                  &Self::fullResize};
    Row<std::int32_t> FrameShape{*this, "FrameShape", &Self::m_frameShape, std::int32_t(eWHLShape::RoundedRectangle),
                                 &Self::fullResize};
    Row<bool> HideNotches{*this, "HideNotches", &Self::m_hideNotches, false, &Self::BuildWheelStrip};
    Row<std::int32_t> IncrementDirection{*this, "IncrementDirection", &Self::m_incrementDirection,
                                         std::int32_t(LeftToRight), &Self::ComposeWheel};
    Row<std::int16_t> Max{*this, "Max", &Self::m_max, DefaultMax, &Self::ComposeWheel};
    Row<std::int16_t> Min{*this, "Min", &Self::m_min, DefaultMin, &Self::ComposeWheel};
    Row<std::int32_t> Orientation{*this, "Orientation", &Self::m_orientation, std::int32_t(Horizontal)};
    Row<bool> SpinOver{*this, "SpinOver", &Self::m_spinOver, true};
    Row<std::int16_t> Value{*this, "Value", &Self::m_value, DefaultValue, &Self::ComposeWheel};
    ColourRow WheelElapsed{*this, "WheelElapsed", &Self::m_wheelElapsed, host::SysColour::ButtonFace,
                           &Self::BuildWheelStrip};
    ColourRow WheelRemain{*this, "WheelRemain", &Self::m_wheelRemain, host::SysColour::HighlightText,
                          &Self::BuildWheelStrip};
};

// One shared table for every instance.
const qelWHEEL::Properties& qelWHEEL::properties() { return host::propertyTable<Properties>(); }

void qelWHEEL::readProperties(const host::PropertyBag& bag)
{
    // While loading, the build methods the rows trigger return early; a single fullResize
    // afterwards builds everything from the final values.
    m_loading = true;
    properties().read(*this, bag);
    // The bag's bevel height is clamped here because reading skips the setter's clamp: 100 becomes
    // 64.
    m_bevelHeight = static_cast<std::int16_t>(std::clamp<int>(m_bevelHeight, 0, MaxBevelHeight));
    m_loading = false;
    fullResize();
}

void qelWHEEL::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

// ---------------------------------------------------------------- properties

// Min, Max and Value are 16-bit: a wider number given through the int
// setters is cut to that range (and then checked as any other), never wrapped.
std::int16_t qelWHEEL::sixteenBits(int value) { return static_cast<std::int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX)); }

void qelWHEEL::refuse(const QString& title, const QString& text)
{
    // Shows a critical message box with only an OK button.
    host::showMessage({this, QMessageBox::Critical, title, text, QMessageBox::Ok});
}

void qelWHEEL::setAllowedInput(int input) { properties().AllowedInput.set(*this, input); }
void qelWHEEL::setArrowColour(uint colour) { properties().ArrowColour.set(*this, colour); }
void qelWHEEL::setArrowHover(uint colour) { properties().ArrowHover.set(*this, colour); }
// AdjustWheelColour alters the colour before it is stored.
void qelWHEEL::setBackColour(uint colour) { properties().BackColour.set(*this, AdjustWheelColour(colour)); }
void qelWHEEL::setBevelAutoAdjust(bool on) { properties().BevelAutoAdjust.set(*this, on); }
void qelWHEEL::setBiColourUsage(int usage) { properties().BiColourUsage.set(*this, usage); }
void qelWHEEL::setFrameShape(int shape) { properties().FrameShape.set(*this, shape); }
void qelWHEEL::setHideNotches(bool on) { properties().HideNotches.set(*this, on); }
void qelWHEEL::setSpinOver(bool on) { properties().SpinOver.set(*this, on); }
void qelWHEEL::setWheelElapsed(uint colour) { properties().WheelElapsed.set(*this, AdjustWheelColour(colour)); }
void qelWHEEL::setWheelRemain(uint colour) { properties().WheelRemain.set(*this, AdjustWheelColour(colour)); }

void qelWHEEL::setBevelHeight(int pixels)
{
    // Example: -5 becomes 0 and 100 becomes MaxBevelHeight, 64.
    properties().BevelHeight.set(*this, static_cast<std::int16_t>(std::clamp(pixels, 0, MaxBevelHeight)));
}

void qelWHEEL::setButtonShape(int shape)
{
    // Compares whether buttons are shown now with whether they will be after the change.
    const bool had = hasButtons(), will = shape != static_cast<int>(eBTNShape::NoButtons);
    // m_resizing keeps the resize below from starting fullResize with the old shape; the
    // ButtonShape row runs fullResize once the shape is stored.
    m_resizing = true;
    if (had != will) {
        // The buttons take a thickness at each end.
        const int grow = (will ? 2 : -2) * thickness();
        if (vertical())
            resize(width(), std::max(1, height() + grow));
        else
            resize(std::max(1, width() + grow), height());
    }
    m_resizing = false;
    properties().ButtonShape.set(*this, shape);
}

void qelWHEEL::setIncrementDirection(int direction)
{
    // A horizontal wheel takes only LeftToRight or RightToLeft, and a vertical one only
    // BottomToTop or TopToBottom.
    const bool fits = vertical() ? (direction == BottomToTop || direction == TopToBottom)
                                 : (direction == LeftToRight || direction == RightToLeft);
    if (!fits)
        return; // silently: a direction across the wheel means nothing
    properties().IncrementDirection.set(*this, direction);
}

void qelWHEEL::setMax(int wide)
{
    const std::int16_t max = sixteenBits(wide);
    // Without the data-input bit the call does nothing and shows no message.
    if (!(m_allowedInput & InputFromData))
        return;
    // Max is checked against Value first and then against Min; a refused value leaves Max as it
    // was.
    if (max < m_value) {
        refuse(QString::fromLatin1(WheelTitle), QStringLiteral("Max must not be less than Value"));
        return;
    }
    if (max < m_min) {
        refuse(QString::fromLatin1(WheelTitle), QStringLiteral("Max must not be less than Min"));
        return;
    }
    properties().Max.set(*this, max);
}

void qelWHEEL::setMin(int wide)
{
    const std::int16_t min = sixteenBits(wide);
    // Same checks as setMax, mirrored: against Value first, then against Max.
    if (!(m_allowedInput & InputFromData))
        return;
    if (min > m_value) {
        refuse(QString::fromLatin1(WheelTitle), QStringLiteral("Min must not be greater than Value"));
        return;
    }
    if (min > m_max) {
        refuse(QString::fromLatin1(WheelTitle), QStringLiteral("Min must not be greater than Max"));
        return;
    }
    properties().Min.set(*this, min);
}

void qelWHEEL::setOrientation(int orientation)
{
    // Stored directly instead of through the table, so the host is told by name at the end.
    m_orientation = orientation;
    m_resizing = true;
    // Width and height are swapped only when the shape does not already match: a vertical wheel
    // gets height above width.
    if (orientation == Vertical) {
        if (width() > height())
            resize(height(), width());
        // Directions along the old axis map to the new one: RightToLeft to TopToBottom and
        // LeftToRight to BottomToTop, and the reverse mapping for horizontal.
        if (m_incrementDirection == RightToLeft)
            m_incrementDirection = TopToBottom;
        else if (m_incrementDirection == LeftToRight)
            m_incrementDirection = BottomToTop;
    } else {
        if (height() > width())
            resize(height(), width());
        if (m_incrementDirection == TopToBottom)
            m_incrementDirection = RightToLeft;
        else if (m_incrementDirection == BottomToTop)
            m_incrementDirection = LeftToRight;
    }
    m_resizing = false;
    fullResize(); // sets the orientation from the final shape again
    notifyPropertyChanged(QStringLiteral("Orientation"));
}

void qelWHEEL::setValue(int wide)
{
    const std::int16_t value = sixteenBits(wide);
    if (!(m_allowedInput & InputFromData))
        return;
    if (value < m_min) {
        refuse(displayName(), QStringLiteral("Value must not be less than Min"));
        return;
    }
    if (value > m_max) {
        refuse(displayName(), QStringLiteral("Value must not be greater than Max"));
        return;
    }
    // The wheel turns to the new value, raising Change and Spin on the way;
    // Value is then exactly the one set.
    const int dir = (m_incrementDirection == RightToLeft || m_incrementDirection == BottomToTop) ? -1 : 1;
    // Example: 50 to 60 going LeftToRight gives 30 pixels, ten steps of three.
    const int pixels = PixelsPerStep * (int(value) - int(m_value)) * dir;
    // Turns over 300 pixels are not drawn pixel by pixel: 0 to 200 gives 600 pixels, so Rotate
    // skips the per-pixel ComposeWheel and the Value row redraws once at the end.
    m_animating = std::abs(pixels) <= MaxAnimatedPixels;
    Rotate(pixels);
    m_animating = true;
    // Setting the row makes Value exact whatever phase the turn started from, and runs
    // ComposeWheel.
    properties().Value.set(*this, value);
}

// ---------------------------------------------------------------- turning

void qelWHEEL::Rotate(int n)
{
    // d is the sign of the Value change, and s is the sign of the pointer's motion in pixels.
    const int dir = (m_incrementDirection == RightToLeft || m_incrementDirection == BottomToTop) ? -1 : 1;
    const int d = signOf(dir * n);
    int c = std::abs(n);
    if (!m_spinOver) {
        // A bound in pixels, never smaller than the value steps still possible.
        if (d > 0 && m_value + c > m_max)
            c = std::max(0, m_max - m_value);
        if (d < 0 && m_value - c < m_min)
            c = std::max(0, m_value - m_min);
    }
    const int s = signOf(n);
    for (int i = 0; i < c; ++i) {
        // Moves the notches one pixel, wrapping into 0..PhaseCount-1.
        m_phase = (m_phase + s + PhaseCount) % PhaseCount;
        // Value steps only on phases 1, 4 and 7, once every three pixels; from phase 0, a 3-pixel
        // turn passes 1, 2 and 3 and steps once.
        if (m_phase == 1 || m_phase == 4 || m_phase == 7) {
            int v = m_value + d;
            // With SpinOver, passing Max wraps to Min and passing Min wraps to Max.
            if (m_spinOver && v > m_max)
                v = m_min;
            else if (m_spinOver && v < m_min)
                v = m_max;
            m_value = static_cast<std::int16_t>(std::clamp<int>(v, INT16_MIN, INT16_MAX));
            host::announce(this, host::Announce::Value);
            emit Change();
        }
        // Spin is raised for every pixel, even those that leave Value unchanged.
        emit Spin(static_cast<short>(s));
        if (m_animating) {
            ComposeWheel();
            // repaint draws at once, so each pixel of the turn is shown while the loop still runs.
            if (isVisible())
                repaint();
        }
    }
}

// ---------------------------------------------------------------- layout and drawing

QRect qelWHEEL::wheelArea() const
{
    // The wheel turns inside the bevel, which takes BevelHeight pixels on every side of the frame
    // box.
    const int B = m_bevelHeight;
    return m_frameBox.adjusted(B, B, -B, -B);
}

QRect qelWHEEL::firstButtonBox() const
{
    // Buttons are square, one thickness wide; the first sits at the origin.
    const int T = thickness();
    return hasButtons() ? QRect(0, 0, T, T) : QRect();
}

QRect qelWHEEL::secondButtonBox() const
{
    const int T = thickness();
    if (!hasButtons())
        return QRect();
    // The second button sits at the far end: the bottom of a vertical wheel or the right of a
    // horizontal one.
    return vertical() ? QRect(0, height() - T, T, T) : QRect(width() - T, 0, T, T);
}

QSize qelWHEEL::fittedSize(int W, int H) const
{
    // n is the minimum length in thicknesses and m the minimum length in pixels.
    const int n = hasButtons() ? ButtonsAlongWith : ButtonsAlongWithout;
    const int m = hasButtons() ? MinLengthWith : MinLengthWithout;
    // A thickness is cut so that the length it asks for stays within MaxLength.
    const int maxThickness = MaxLength / n;
    // The shorter side is the thickness. Example with buttons: asking 60x10 gives H = clamp(10,
    // 16, 819) = 16 and W = max(60, 80, 80) = 80.
    if (W < H) {
        W = std::clamp(W, MinThickness, maxThickness);
        H = std::clamp(std::max({H, m, n * W}), m, MaxLength);
    } else {
        H = std::clamp(H, MinThickness, maxThickness);
        W = std::clamp(std::max({W, m, n * H}), m, MaxLength);
    }
    return {W, H};
}

QRegion qelWHEEL::frameRegion(QRect f, int W, int H) const
{
    const int r = f.left() + f.width(), b = f.top() + f.height();
    switch (static_cast<eWHLShape>(m_frameShape)) {
    case eWHLShape::Rectangular:
        return QRegion(f);
    case eWHLShape::RoundedRectangle:
        // Corner radius is half the shorter side.
        return ShapeRegion(mdlSHPCLR::Shape::RoundedRectangle, f.left(), f.top(), r + 1, b + 1,
                           H < W ? rnd32(H / 2.0) : rnd32(W / 2.0));
    case eWHLShape::Capsule:
        // A capsule is given the full shorter side.
        return ShapeRegion(mdlSHPCLR::Shape::Capsule, f.left(), f.top(), r + 1, b + 1, H < W ? H : W);
    default:
        // An unknown frame code gives an empty region.
        return {};
    }
}

QRegion qelWHEEL::buttonRegion(QRect box, int T) const
{
    switch (static_cast<eBTNShape>(m_buttonShape)) {
    case eBTNShape::SquareButtons:
        return QRegion(box);
    case eBTNShape::CircularButtons:
        // A radius equal to the side turns the rounded rectangle into a circle; rounded squares
        // use half the side.
        return ShapeRegion(mdlSHPCLR::Shape::RoundedRectangle, box.left(), box.top(), box.left() + T + 1,
                           box.top() + T + 1, T);
    case eBTNShape::RoundedSquareButtons:
        return ShapeRegion(mdlSHPCLR::Shape::RoundedRectangle, box.left(), box.top(), box.left() + T + 1,
                           box.top() + T + 1, rnd32(T / 2.0));
    default:
        return {};
    }
}

void qelWHEEL::fullResize()
{
    // Re-entry guard: the resize calls below raise resizeEvent, which lands here again.
    if (m_resizing || m_terminating)
        return;
    m_resizing = true;
    // Converts the pixel size to twips and back to pixels, rounding each side.
    const int askedW = rnd32(host::pixelsToTwips(width()) / host::TwipsPerPixel);
    const int askedH = rnd32(host::pixelsToTwips(height()) / host::TwipsPerPixel);
    // Orientation follows the shape: narrower than tall means vertical.
    m_orientation = askedW < askedH ? Vertical : Horizontal;
    const QSize fitted = fittedSize(askedW, askedH);
    if (size() != fitted)
        resize(fitted);
    const int W = fitted.width(), H = fitted.height();
    // T is the thickness of the fitted size, the side across the wheel.
    const int T = vertical() ? W : H;
    // Example: 100x20 horizontal with buttons gives a frame box at x 20, 60 wide.
    if (!hasButtons())
        m_frameBox = QRect(0, 0, W, H);
    else if (vertical())
        m_frameBox = QRect(0, T, W, H - 2 * T);
    else
        m_frameBox = QRect(T, 0, W - 2 * T, H);

    m_frameRegion = frameRegion(m_frameBox, W, H);
    // The window is the frame plus both buttons; setMask hides everything else, and an empty
    // region removes the mask.
    QRegion window = m_frameRegion;
    for (int i = 0; i < 2; ++i) {
        m_buttonRegion[i] = buttonRegion(i == 0 ? firstButtonBox() : secondButtonBox(), T);
        window += m_buttonRegion[i];
    }
    if (!window.isEmpty())
        setMask(window);
    else
        clearMask();
    // The surface matches the widget, and the frame image matches the frame box, at least 1x1.
    m_surface = QImage(W, H, QImage::Format_RGB32);
    m_picFRAME = QImage(std::max(1, m_frameBox.width()), std::max(1, m_frameBox.height()), QImage::Format_RGB32);
    BuildWheel();
    m_resizing = false;
}

void qelWHEEL::BuildWheel()
{
    // Returns before the first fullResize, when there is no frame image yet, and while loading.
    if (m_loading || m_picFRAME.isNull())
        return;
    // With auto-adjust the height is reset to 0, which the header documents as automatic.
    if (m_bevelAutoAdjust)
        m_bevelHeight = 0;
    // DrawBevel fills the frame image and returns the ring region that ComposeWheel draws over the
    // strip's corners.
    m_ring = DrawBevel(m_picFRAME, m_bevelHeight, m_backColour, static_cast<mdlSHPCLR::Shape>(m_frameShape),
                       ProfileWheel, false, true);
    // Cells are built before the strip because BuildWheelStrip ends in ComposeWheel, which draws
    // the cells.
    if (hasButtons())
        BuildButtonCells();
    BuildWheelStrip();
}

void qelWHEEL::BuildButtonCells()
{
    const int T = thickness();
    QImage raised(T, T, QImage::Format_RGB32), pressed(T, T, QImage::Format_RGB32);
    const auto buttonBevel = static_cast<mdlSHPCLR::Shape>(m_buttonShape);
    DrawBevel(raised, m_bevelHeight, m_backColour, buttonBevel, ProfileWheel, false, false);
    DrawBevel(pressed, m_bevelHeight, m_backColour, buttonBevel, ProfileWheel, true, false);
    // Four cells stacked down one image, raised and pressed twice, indexed by button state & 3: 0
    // idle, 1 pressed, 2 hover, 3 pressed with hover.
    m_picTOPLFT = QImage(T, 4 * T, QImage::Format_RGB32);
    QPainter p(&m_picTOPLFT);
    p.drawImage(0, 0, raised);
    p.drawImage(0, T, pressed);
    p.drawImage(0, 2 * T, raised);
    p.drawImage(0, 3 * T, pressed);
    p.end();
    // Both buttons start from the same cells and differ only in the arrows drawn next.
    m_picBTMRHT = m_picTOPLFT.copy();
    DrawArrowsOnCells();
}

void qelWHEEL::DrawArrowsOnCells()
{
    if (m_loading || !hasButtons() || m_picTOPLFT.isNull())
        return;
    const int T = thickness();
    // The cells are stale when the thickness has changed since they were built.
    if (m_picTOPLFT.width() != T)
        return; // the cells are rebuilt by the next resize
    // Each copy gets its arrows, drawn in ArrowColour and ArrowHover, with the flag telling the
    // first button from the second.
    DrawArrows(m_picTOPLFT, T, vertical(), true, m_arrowColour, m_arrowHover);
    DrawArrows(m_picBTMRHT, T, vertical(), false, m_arrowColour, m_arrowHover);
    ComposeWheel();
}

void qelWHEEL::BuildWheelStrip()
{
    if (m_loading || m_picFRAME.isNull())
        return;
    const QRect area = wheelArea();
    // The strip's length runs along the wheel area; a length of zero or less leaves a null strip.
    const int length = vertical() ? area.height() : area.width();
    m_picWHEEL = length > 0 ? facetkit::wheel::BuildWheelStrip(length, {m_backColour, m_wheelElapsed, m_wheelRemain},
                                                               m_hideNotches)
                            : QImage();
    ComposeWheel();
}

void qelWHEEL::ComposeWheel()
{
    if (m_loading || m_surface.isNull())
        return;
    // Drawn in order: background, frame, buttons, strip, then the ring over the strip.
    m_surface.fill(host::toQColor(host::SysColour::ButtonFace));
    QPainter p(&m_surface);
    p.drawImage(m_frameBox.topLeft(), m_picFRAME);
    if (hasButtons() && !m_picTOPLFT.isNull()) {
        const int T = thickness();
        for (int i = 0; i < 2; ++i) {
            const QImage& cells = i == 0 ? m_picTOPLFT : m_picBTMRHT;
            const QRect box = i == 0 ? firstButtonBox() : secondButtonBox();
            // Clipping to the button's region keeps square cell corners out of round buttons.
            p.setClipRegion(m_buttonRegion[i]);
            p.drawImage(box.topLeft(), cells, QRect(0, (m_buttonState[i] & 3) * T, T, T));
        }
        p.setClipping(false);
    }
    p.end();

    // Which part of the range is passed: a wheel without a range has no split.
    const QRect area = wheelArea();
    const int len = vertical() ? area.height() : area.width();
    const bool range = m_max > m_min;
    // Two colours only with a real range and the usage's condition: always, while dragging, or
    // while focused.
    const bool biColour = range && (m_biColourUsage == Always || (m_biColourUsage == WithWheelGrab && m_dragging) ||
                                    (m_biColourUsage == WithControlFocus && m_focus));
    int first = SetPlain, second = SetPlain;
    // f is the share of the range passed: Min 0, Max 100, Value 25 give 0.25, so a 56-pixel wheel
    // splits at 14.
    double f = range ? std::clamp(double(m_value - m_min) / double(m_max - m_min), 0.0, 1.0) : 0.0;
    if (biColour) {
        // Reversed directions swap the sets and measure from the other end: the same case splits
        // at 42 with the remaining colour first.
        if (m_incrementDirection == RightToLeft || m_incrementDirection == BottomToTop) {
            first = SetRemain;
            second = SetElapsed;
            f = 1 - f;
        } else {
            first = SetElapsed;
            second = SetRemain;
        }
    }
    const int split = static_cast<int>(std::floor(len * f));
    // The phase shifts the notches, so the strip seems to turn pixel by pixel.
    ComposeStrip(m_surface, m_picWHEEL, area, vertical(), split, first, second, m_phase);

    // The ridged frame lies over the wheel's corners, as its own window would.
    QPainter ring(&m_surface);
    ring.setClipRegion(m_ring.translated(m_frameBox.topLeft()));
    ring.drawImage(m_frameBox.topLeft(), m_picFRAME);
    ring.end();
    // Schedules a paint; paintEvent only copies m_surface.
    update();
}

// ---------------------------------------------------------------- input

int qelWHEEL::buttonAt(QPoint p) const
{
    // Tests the shaped regions, so a circular button's corners are not part of it.
    if (!hasButtons())
        return -1;
    for (int i = 0; i < 2; ++i)
        if (m_buttonRegion[i].contains(p))
            return i;
    return -1;
}

void qelWHEEL::mousePressEvent(QMouseEvent* event)
{
    if (!(m_allowedInput & InputFromDevices))
        return;
    // m_last is where the next move's drag delta and the timer's hit test start from.
    m_last = event->position().toPoint();
    const int button = buttonAt(m_last);
    if (button >= 0) {
        m_buttonState[button] = ButtonPressed | ButtonHover;
        // A click steps once; holding the button repeats on the timer.
        Rotate(button == 0 ? -PixelsPerStep : PixelsPerStep);
        m_tmrWHEEL->start();
    } else {
        // A press outside both buttons starts a drag.
        m_dragging = true;
    }
    ComposeWheel();
}

void qelWHEEL::mouseMoveEvent(QMouseEvent* event)
{
    if (!(m_allowedInput & InputFromDevices))
        return;
    const QPoint pos = event->position().toPoint();
    // The drag turns by the pointer's motion along the wheel since the last event.
    if (m_dragging)
        Rotate(vertical() ? pos.y() - m_last.y() : pos.x() - m_last.x());
    m_last = pos;
    const int button = buttonAt(pos);
    // Hovering moves to the button under the pointer and off the other.
    if (button >= 0) {
        m_buttonState[button] |= ButtonHover;
        m_buttonState[1 - button] &= ~ButtonHover;
        // Started only when idle: restarting it on every move would keep a
        // held button from ever repeating while the pointer moves.
        if (!m_tmrWHEEL->isActive())
            m_tmrWHEEL->start();
    } else {
        m_buttonState[0] &= ~ButtonHover;
        m_buttonState[1] &= ~ButtonHover;
    }
    ComposeWheel();
}

void qelWHEEL::mouseReleaseEvent(QMouseEvent* event)
{
    if (!(m_allowedInput & InputFromDevices))
        return;
    // Release ends any repeat or drag; the button under the pointer keeps only its hover.
    m_tmrWHEEL->stop();
    m_dragging = false;
    const int button = buttonAt(event->position().toPoint());
    m_buttonState[0] = button == 0 ? ButtonHover : 0;
    m_buttonState[1] = button == 1 ? ButtonHover : 0;
    ComposeWheel();
}

void qelWHEEL::onTimer()
{
    // A held button keeps the pointer's last place (the press grabs the mouse).
    const bool held = (m_buttonState[0] | m_buttonState[1]) & ButtonPressed;
    // With nothing held and the pointer gone, hover is cleared and the timer stops.
    if (!held && !IsCursorOver(this)) {
        m_buttonState[0] &= ~ButtonHover;
        m_buttonState[1] &= ~ButtonHover;
        ComposeWheel();
        m_tmrWHEEL->stop();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // A button no longer under the last point loses hover and does not repeat even while
        // pressed.
        if (buttonAt(m_last) != i)
            m_buttonState[i] &= ~ButtonHover;
        else if (m_buttonState[i] & ButtonPressed)
            Rotate(i == 0 ? -PixelsPerStep : PixelsPerStep);
    }
    ComposeWheel();
}

void qelWHEEL::focusInEvent(QFocusEvent* event)
{
    // Recomposing shows or hides the two colours for WithControlFocus.
    m_focus = true;
    ComposeWheel();
    host::HostedControl::focusInEvent(event);
}

void qelWHEEL::focusOutEvent(QFocusEvent* event)
{
    m_focus = false;
    ComposeWheel();
    host::HostedControl::focusOutEvent(event);
}

void qelWHEEL::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole control is one prebuilt image.
    p.drawImage(0, 0, m_surface);
}

// Every resize, including the host's, rebuilds the layout unless m_resizing is set.
void qelWHEEL::resizeEvent(QResizeEvent*) { fullResize(); }
