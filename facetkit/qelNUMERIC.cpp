/*
 * Shows a number in a bevelled frame around a well, with a line of five status labels that show
 * and cycle the number base, display format, angle unit, function shift and trigonometry type.
 * Each property is a row of the Properties table, which stores the value and calls an after-change
 * method; the mode setters also raise Change. Drawing is a chain: fullResize sizes the three
 * images and the window mask, BuildFrame draws the bevel and its ring region, BuildInterior paints
 * the well, and DrawDisplay composes well, number and frame into m_surface, which paintEvent
 * copies. While m_loading is set, the chain and placeLabels return at once, so readProperties
 * stores everything first and then draws once.
 */
#include "facetkit/qelNUMERIC.h"
#include "facetkit/NumericDrawing.h"
#include "facetkit/NumericFormat.h"
#include "facetkit/mdlSHPCLR.h"

#include "host/ClassicEvents.h"
#include "host/InputCodes.h"
#include "host/MessageBoxService.h"
#include "host/Rounding.h"
#include "host/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace mdlSHPCLR;
using host::rnd32;
namespace num = facetkit::numeric;

namespace {

// The bevel profile passed to DrawBevel for the frame.
constexpr int ProfileFrame = ProfileCosine;
// The labels keep the font built from this size in the constructor; the Font property's change
// only re-places them and redraws the number.
constexpr double StatusPoints = 8.25;

// Every letter a status label may show: the line is made tall enough for
// all of them, so that it does not change with the captions.
constexpr const char* EveryCaption = "BinOctDecHexFloatFixSciEngDegRadGradStdInvRegHyp0123456789";

// Value 1 has no entry here, so Circular is not offered for this control.
constexpr std::array<qelNUMERIC::EnumMember, 3> ShapeMembers{
    {{0, "Rectangular"}, {2, "Rounded Rectangle"}, {3, "Capsule"}}};
constexpr std::array<qelNUMERIC::EnumMember, 3> AlignmentMembers{
    {{0, "Justify LEFT"}, {1, "Justify CENTRE"}, {2, "Justify RIGHT"}}};
constexpr std::array<qelNUMERIC::EnumMember, 3> AngleMembers{{{0, "Degrees"}, {1, "Radians"}, {2, "Gradians"}}};
// A base's value is its radix, the same numbers BaseCycle steps through.
constexpr std::array<qelNUMERIC::EnumMember, 4> BaseMembers{
    {{2, "Binary (Base 2)"}, {8, "Octal (Base 8)"}, {10, "Decimal (Base 10)"}, {16, "Hexadecimal (Base 16)"}}};
constexpr std::array<qelNUMERIC::EnumMember, 4> FormatMembers{
    {{0, "Float"}, {1, "Fixed"}, {2, "Scientific"}, {3, "Engineering"}}};
// Function and trigonometry modes are 0 and -1, as the two-way toggles in onLabelPress expect.
constexpr std::array<qelNUMERIC::EnumMember, 2> FunctionMembers{{{0, "Standard"}, {-1, "Inverse"}}};
constexpr std::array<qelNUMERIC::EnumMember, 2> TrigonometryMembers{{{0, "Regular"}, {-1, "Hyperbolic"}}};
constexpr std::array<qelNUMERIC::EnumMember, 3> StatusMembers{{{0, "Above"}, {1, "No Status"}, {2, "Beneath"}}};
// The numbers Change carries, one for each mode setter.
constexpr std::array<qelNUMERIC::EnumMember, 5> ChangedMembers{
    {{0, "Number Base"}, {1, "Angle Type"}, {2, "Display Format"}, {3, "Function Shift"}, {4, "Trigonometry Type"}}};

// The steps a status label cycles through; a press with the left button goes
// forward, any other backward. A mode outside its list does not move.
constexpr std::array<int, 4> BaseCycle{2, 8, 10, 16};
// The display formats in their order, as FormatMembers numbers them.
constexpr std::array<int, 4> FormatCycle{0, 1, 2, 3};
// The angle units, as AngleMembers numbers them.
constexpr std::array<int, 3> AngleCycle{0, 1, 2};

// The mode after `current` in `cycle`, wrapping at both ends: BaseCycle from 16 forward gives
// index (3+1)%4 = 0, so 2; from 2 backward gives (0+4-1)%4 = 3, so 16. Adding N before subtracting
// keeps the unsigned index from wrapping below zero.
template <std::size_t N>
std::optional<int> step(const std::array<int, N>& cycle, int current, bool forward)
{
    const auto it = std::find(cycle.begin(), cycle.end(), current);
    // A mode not in the list gives no step, so the caller sets nothing.
    if (it == cycle.end())
        return std::nullopt;
    const auto i = std::size_t(it - cycle.begin());
    return cycle[forward ? (i + 1) % N : (i + N - 1) % N];
}

} // namespace

// ---------------------------------------------------------------- enumerations

std::span<const qelNUMERIC::EnumMember> qelNUMERIC::members(const char* enumeration)
{
    // A null name matches nothing, so the lookup falls through to the empty span.
    const auto is = [enumeration](const char* name) { return enumeration && std::strcmp(enumeration, name) == 0; };
    if (is("eNumShape"))
        return ShapeMembers;
    if (is("eAlignment"))
        return AlignmentMembers;
    if (is("eAngles"))
        return AngleMembers;
    if (is("eBase"))
        return BaseMembers;
    if (is("eFormat"))
        return FormatMembers;
    if (is("eFunction"))
        return FunctionMembers;
    if (is("eTrigonometry"))
        return TrigonometryMembers;
    if (is("eStatusPosition"))
        return StatusMembers;
    if (is("ePropertyChanged"))
        return ChangedMembers;
    // An unknown name gives an empty span.
    return {};
}

// ---------------------------------------------------------------- life

qelNUMERIC::qelNUMERIC(QWidget* parent) : host::HostedControl(parent)
{
    // paintEvent covers the whole widget with m_surface, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Three arrays read by the same index as m_labels; the captions and tips match the modes'
    // defaults in the table.
    static const char* const Names[] = {"lblBASE", "lblFORMAT", "lblANGLE", "lblFUNCTION", "lblTRIGONOMETRY"};
    static const char* const Captions[] = {"Dec", "Float", "Deg", "Std", "Reg"};
    static const char* const Tips[] = {"Display in DECIMAL", "FLOATING POINT Display", "Angles in DEGREES",
                                       "STANDARD Functions", "REGULAR Trigonometry"};
    QFont statusFont(QStringLiteral("Tahoma"));
    statusFont.setPointSizeF(StatusPoints);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        auto* l = new QLabel(QString::fromLatin1(Captions[i]), this);
        l->setObjectName(QString::fromLatin1(Names[i]));
        l->setToolTip(QString::fromLatin1(Tips[i]));
        l->setAlignment(Qt::AlignCenter);
        // Translucent and unfilled, so the well drawn in m_surface shows behind each caption.
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAutoFillBackground(false);
        l->setFont(statusFont);
        l->setCursor(Qt::PointingHandCursor);
        // Sends the labels' events to eventFilter, where their mouse presses change the modes.
        l->installEventFilter(this);
        m_labels[i] = l;
    }
    // Uses the members' starting StatusColour; readProperties colours the labels again.
    colourLabels();
    showToolTip();
}

// Set so that a resize arriving while the control is torn down finds fullResize doing nothing.
qelNUMERIC::~qelNUMERIC() { m_terminating = true; }

// In bag order, with what a change does. NumericText and the two text
// colours have defaults of their own for a bag without them; Value, FixDecimals
// and the modes have setters of their own that end in the table's set. Every
// set tells the host, even of an equal value.
struct qelNUMERIC::Properties : host::PropertyTable<qelNUMERIC> {
    Properties() : PropertyTable(host::EqualValue::RedrawAndNotify) {}

    // The angle unit only changes its label; the shown number is not reformatted.
    Row<std::int32_t> ActiveAngle{*this, "ActiveAngle", &Self::m_activeAngle, std::int32_t(Degrees), &Self::showAngle};
    // A base change relabels, enables or disables the format label and reformats the number.
    Row<std::int32_t> ActiveBase{*this, "ActiveBase", &Self::m_activeBase, std::int32_t(Decimal), &Self::baseChanged};
    Row<std::int32_t> ActiveFormat{*this, "ActiveFormat", &Self::m_activeFormat, std::int32_t(Float),
                                   &Self::formatChanged};
    Row<std::int32_t> ActiveFunction{*this, "ActiveFunction", &Self::m_activeFunction, std::int32_t(Standard),
                                     &Self::showFunction};
    Row<std::int32_t> ActiveTrigonometry{*this, "ActiveTrigonometry", &Self::m_activeTrigonometry,
                                         std::int32_t(Regular), &Self::showTrigonometry};
    Row<std::int32_t> Alignment{*this, "Alignment", &Self::m_alignment, std::int32_t(JustifyCentre),
                                &Self::DrawDisplay};
    // A shape change needs the new mask and images, so it runs the whole resize chain.
    Row<std::int32_t> Appearance{*this, "Appearance", &Self::m_appearance, std::int32_t(eNumShape::RoundedRectangle),
                                 &Self::fullResize};
    Row<bool> BevelAutoAdjust{*this, "BevelAutoAdjust", &Self::m_bevelAutoAdjust, true, &Self::BuildFrame};
    Row<std::int16_t> BevelHeight{*this, "BevelHeight", &Self::m_bevelHeight, std::int16_t(0), &Self::BuildFrame};
    // Typed text is parsed back into Value by numericTextChanged.
    host::CaptionRow<Self> NumericText{*this, "NumericText", &Self::m_numericText, &Self::numericTextChanged};
    host::EnabledRow<Self> Enabled{*this, &Self::DrawDisplay}; // labels follow in changeEvent
    Row<std::uint8_t> FixDecimals{*this, "FixDecimals", &Self::m_fixDecimals, DefaultFixDecimals};
    ColourRow FrameColour{*this, "FrameColour", &Self::m_frameColour, host::SysColour::ButtonFace, &Self::BuildFrame};
    ColourRow InteriorColour{*this, "InteriorColour", &Self::m_interiorColour, host::SysColour::Window,
                             &Self::BuildInterior};
    Row<bool> DropShadow{*this, "DropShadow", &Self::m_dropShadow, true, &Self::BuildInterior};
    // The status line's place changes the text area, so the labels are re-placed and the number
    // redrawn.
    Row<std::uint8_t> StatusPosition{*this, "StatusPosition", &Self::m_statusPosition, std::uint8_t(Beneath),
                                     &Self::statusLineChanged};
    // A new value rebuilds NumericText from the number in the active modes.
    Row<double> Value{*this, "Value", &Self::m_value, 0.0, &Self::FormatDisplay};
    host::AmbientFontRow<Self> Font{*this, &Self::statusLineChanged};
    ColourRow StatusColour{*this,
                           "StatusColour",
                           &Self::m_statusColour,
                           host::SysColour::Highlight,
                           StoredDefaultStatusColour,
                           &Self::colourLabels};
    ColourRow NumericColour{*this,
                            "NumericColour",
                            &Self::m_numericColour,
                            host::SysColour::WindowText,
                            StoredDefaultNumericColour,
                            &Self::DrawDisplay};
    Row<QString> ToolTipText{*this, "ToolTipText", &Self::m_toolTipText, QString::fromLatin1(DefaultToolTip),
                             &Self::showToolTip};
};

const qelNUMERIC::Properties& qelNUMERIC::properties() { return host::propertyTable<Properties>(); }

// DrawDisplay returns at once when no image has been sized yet, so a control not yet resized is
// drawn by its first fullResize.
void qelNUMERIC::initProperties()
{
    properties().initialise(*this);
    DrawDisplay();
}

void qelNUMERIC::readProperties(const host::PropertyBag& bag)
{
    // Stored values are taken as they are: no formatting, parsing or events.
    // The labels show the stored modes (a display loaded in hexadecimal does
    // not say "Dec").
    m_loading = true;
    properties().read(*this, bag);
    // Out-of-range stored counts and heights are pulled to the nearer end here instead of refused
    // with a message as setFixDecimals does.
    m_fixDecimals = static_cast<std::uint8_t>(std::clamp<int>(m_fixDecimals, num::MinFixDecimals, num::MaxFixDecimals));
    m_bevelHeight = static_cast<std::int16_t>(std::clamp<int>(m_bevelHeight, 0, MaxBevelHeight));
    // A NaN from the bag becomes 0, the same number setValue keeps when it refuses a NaN.
    if (std::isnan(m_value))
        m_value = 0;
    // showCaption calls placeLabels, which returns while m_loading is set; the labels get their
    // places from the fullResize below.
    showToolTip();
    colourLabels();
    showBase();
    showFormat();
    showAngle();
    showFunction();
    showTrigonometry();
    enableLabels();
    // Must be cleared before fullResize, or BuildFrame, BuildInterior, DrawDisplay and placeLabels
    // would all return without drawing.
    m_loading = false;
    fullResize();
}

void qelNUMERIC::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

// ---------------------------------------------------------------- properties

void qelNUMERIC::raiseChange(ePropertyChanged which)
{
    // Copied into a local int, the variable Change is emitted with.
    int changed = which;
    emit Change(changed);
}

void qelNUMERIC::baseChanged()
{
    // Label first, then the format label's enabled state, then the number reformatted in the new
    // base.
    showBase();
    enableLabels();
    FormatDisplay();
}

void qelNUMERIC::formatChanged()
{
    showFormat();
    FormatDisplay();
}

void qelNUMERIC::numericTextChanged()
{
    // An overflowing number leaves Value as it was; the text stays as typed.
    if (const auto v = num::parseNumericText(m_numericText, m_activeBase))
        m_value = *v;
    DrawDisplay();
}

void qelNUMERIC::showToolTip() { setToolTip(m_toolTipText); }

// The modes raise Change after every set, even of the value they hold.
void qelNUMERIC::setMode(const host::Property<qelNUMERIC, std::int32_t>& row, int value, ePropertyChanged which)
{
    // The row's after-change method has already relabelled and redrawn when Change is raised.
    row.set(*this, value);
    raiseChange(which);
}

void qelNUMERIC::setActiveAngle(int angle) { setMode(properties().ActiveAngle, angle, AngleType); }
void qelNUMERIC::setActiveBase(int base) { setMode(properties().ActiveBase, base, NumberBase); }
void qelNUMERIC::setActiveFormat(int format) { setMode(properties().ActiveFormat, format, DisplayFormat); }
void qelNUMERIC::setActiveFunction(int function) { setMode(properties().ActiveFunction, function, FunctionShift); }
void qelNUMERIC::setActiveTrigonometry(int trigonometry)
{
    setMode(properties().ActiveTrigonometry, trigonometry, TrigonometryType);
}

void qelNUMERIC::setAlignment(int alignment) { properties().Alignment.set(*this, alignment); }
void qelNUMERIC::setAppearance(int shape) { properties().Appearance.set(*this, shape); }
void qelNUMERIC::setBevelAutoAdjust(bool on) { properties().BevelAutoAdjust.set(*this, on); }
void qelNUMERIC::setDropShadow(bool on) { properties().DropShadow.set(*this, on); }
void qelNUMERIC::setEnabled(bool on) { properties().Enabled.set(*this, on); }
void qelNUMERIC::setFont(const QFont& f) { properties().Font.set(*this, f); }
void qelNUMERIC::setFrameColour(uint colour) { properties().FrameColour.set(*this, colour); }
void qelNUMERIC::setInteriorColour(uint colour) { properties().InteriorColour.set(*this, colour); }
void qelNUMERIC::setNumericColour(uint colour) { properties().NumericColour.set(*this, colour); }
void qelNUMERIC::setNumericText(const QString& text) { properties().NumericText.set(*this, text); }
void qelNUMERIC::setStatusColour(uint colour) { properties().StatusColour.set(*this, colour); }
void qelNUMERIC::setToolTipText(const QString& text) { properties().ToolTipText.set(*this, text); }

void qelNUMERIC::setBevelHeight(int pixels)
{
    // Clamped before narrowing to 16 bits: -5 becomes 0, and anything above MaxBevelHeight becomes
    // MaxBevelHeight.
    properties().BevelHeight.set(*this, static_cast<std::int16_t>(std::clamp(pixels, 0, MaxBevelHeight)));
}

void qelNUMERIC::setStatusPosition(int position)
{
    properties().StatusPosition.set(*this, static_cast<std::uint8_t>(position));
}

void qelNUMERIC::setFixDecimals(int decimals)
{
    // A count outside the range shows a message and stores nothing, so the old count and display
    // stay.
    if (decimals < num::MinFixDecimals || decimals > num::MaxFixDecimals) {
        host::showMessage({this, QMessageBox::NoIcon, QStringLiteral("Facetkit"),
                           QStringLiteral("Fixed Decimals must be between 1 and 14"), QMessageBox::Ok});
        return;
    }
    properties().FixDecimals.set(*this, static_cast<std::uint8_t>(decimals));
}

void qelNUMERIC::setValue(double value)
{
    if (std::isnan(value))
        return; // no number to show or keep
    // Infinities are pulled to the largest finite numbers: +inf becomes max(), -inf becomes
    // lowest().
    properties().Value.set(
        *this, std::clamp(value, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()));
}

// ---------------------------------------------------------------- labels

void qelNUMERIC::showBase()
{
    static const std::array<std::pair<int, std::pair<const char*, const char*>>, 4> Shown{
        {{2, {"Bin", "Display in BINARY"}},
         {8, {"Oct", "Display in OCTAL"}},
         {10, {"Dec", "Display in DECIMAL"}},
         {16, {"Hex", "Display in HEXADECIMAL"}}}};
    // A base not in this list finds no match, so the label keeps its previous caption.
    for (const auto& [base, texts] : Shown) {
        if (base == m_activeBase) {
            showCaption(LabelBase, QString::fromLatin1(texts.first), QString::fromLatin1(texts.second));
        }
    }
}

void qelNUMERIC::showFormat()
{
    // Used by Fixed and Scientific: with 4 decimals, Fixed shows "Fix4" with the tip "FIXED POINT
    // (4) Display".
    const QString digits = QString::number(m_fixDecimals);
    QString caption, tip;
    switch (m_activeFormat) {
    case Float:
        caption = QStringLiteral("Float");
        tip = QStringLiteral("FLOATING POINT Display");
        break;
    case Fixed:
        caption = QStringLiteral("Fix") + digits;
        tip = QStringLiteral("FIXED POINT (%1) Display").arg(digits);
        break;
    case Scientific:
        caption = QStringLiteral("Sci") + digits;
        tip = QStringLiteral("SCIENTIFIC (%1) Display").arg(digits);
        break;
    case Engineering:
        caption = QStringLiteral("Eng");
        tip = QStringLiteral("ENGINEERING Display");
        break;
    default:
        // An unknown format leaves the label as it was.
        return;
    }
    showCaption(LabelFormat, caption, tip);
}

void qelNUMERIC::showAngle()
{
    static const char* const Captions[] = {"Deg", "Rad", "Grad"};
    static const char* const Tips[] = {"Angles in DEGREES", "Angles in RADIANS", "Angles in GRADIANS"};
    // The check keeps the index into Captions and Tips within its three entries.
    if (m_activeAngle < 0 || m_activeAngle > 2)
        return;
    showCaption(LabelAngle, QString::fromLatin1(Captions[m_activeAngle]), QString::fromLatin1(Tips[m_activeAngle]));
}

void qelNUMERIC::showFunction()
{
    if (m_activeFunction != Standard && m_activeFunction != Inverse)
        return;
    const bool inverse = m_activeFunction == Inverse;
    showCaption(LabelFunction, inverse ? QStringLiteral("Inv") : QStringLiteral("Std"),
                inverse ? QStringLiteral("INVERSE Functions") : QStringLiteral("STANDARD Functions"));
}

void qelNUMERIC::showTrigonometry()
{
    if (m_activeTrigonometry != Regular && m_activeTrigonometry != Hyperbolic)
        return;
    const bool hyperbolic = m_activeTrigonometry == Hyperbolic;
    showCaption(LabelTrigonometry, hyperbolic ? QStringLiteral("Hyp") : QStringLiteral("Reg"),
                hyperbolic ? QStringLiteral("HYPERBOLIC Trigonometry") : QStringLiteral("REGULAR Trigonometry"));
}

// A caption of another width may move the labels.
void qelNUMERIC::showCaption(StatusLabel which, const QString& caption, const QString& tip)
{
    m_labels[which]->setText(caption);
    m_labels[which]->setToolTip(tip);
    // Re-placed because the new caption may be wider or narrower than the old one.
    placeLabels();
}

void qelNUMERIC::colourLabels()
{
    // Enabled labels in StatusColour; a disabled one in the grey-text colour.
    for (QLabel* l : m_labels) {
        QPalette pal = l->palette();
        // Active and Inactive get the same colour, so a label does not change colour when the
        // window loses activation.
        pal.setColor(QPalette::Active, QPalette::WindowText, host::toQColor(TranslateColour(m_statusColour)));
        pal.setColor(QPalette::Inactive, QPalette::WindowText, host::toQColor(TranslateColour(m_statusColour)));
        pal.setColor(QPalette::Disabled, QPalette::WindowText,
                     host::toQColor(TranslateColour(host::SysColour::GrayText)));
        l->setPalette(pal);
    }
}

void qelNUMERIC::enableLabels()
{
    // A disabled control disables every label (Qt does that for children);
    // enabled, the format label only works in decimal.
    if (isEnabled())
        m_labels[LabelFormat]->setEnabled(m_activeBase == Decimal);
}

void qelNUMERIC::onLabelPress(StatusLabel which, Qt::MouseButton button)
{
    // Only the left button steps forward; right, middle or any other button steps back.
    const bool forward = button == Qt::LeftButton;
    switch (which) {
    case LabelBase:
        if (const auto next = step(BaseCycle, m_activeBase, forward))
            setActiveBase(*next);
        break;
    case LabelFormat:
        if (const auto next = step(FormatCycle, m_activeFormat, forward))
            setActiveFormat(*next);
        break;
    case LabelAngle:
        if (const auto next = step(AngleCycle, m_activeAngle, forward))
            setActiveAngle(*next);
        break;
    case LabelFunction:
        // Function and trigonometry are two-way toggles; a value other than their two modes is
        // left alone.
        if (m_activeFunction == Standard || m_activeFunction == Inverse)
            setActiveFunction(m_activeFunction == Standard ? Inverse : Standard);
        break;
    case LabelTrigonometry:
        if (m_activeTrigonometry == Regular || m_activeTrigonometry == Hyperbolic)
            setActiveTrigonometry(m_activeTrigonometry == Regular ? Hyperbolic : Regular);
        break;
    }
}

bool qelNUMERIC::eventFilter(QObject* watched, QEvent* event)
{
    // An unwatched object, or a disabled label such as the format label outside decimal, is passed
    // on unhandled.
    const auto it = std::find(m_labels.begin(), m_labels.end(), watched);
    if (it == m_labels.end() || !(*it)->isEnabled())
        return host::HostedControl::eventFilter(watched, event);
    const auto which = static_cast<StatusLabel>(it - m_labels.begin());
    // Base, format and angle step on the press; function and trigonometry wait for a whole left
    // click on the label.
    const bool onClick = which == LabelFunction || which == LabelTrigonometry;
    // Only the mouse's button events are read as mouse events.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click is read as one more press, so two quick presses on a stepping label move it
    // two steps.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!onClick)
            onLabelPress(which, mouse->button());
        else if (mouse->button() == Qt::LeftButton)
            m_leftPressed = true;
        // Consumed here, so a press on a label reaches neither the control's mouse handlers nor
        // its MouseDown.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The function and trigonometry labels toggle on a left click.
        if (onClick && mouse->button() == Qt::LeftButton && m_leftPressed &&
            (*it)->rect().contains(mouse->position().toPoint()))
            onLabelPress(which, Qt::LeftButton);
        if (mouse->button() == Qt::LeftButton)
            m_leftPressed = false;
        return true;
    }
    default:
        return host::HostedControl::eventFilter(watched, event);
    }
}

// ---------------------------------------------------------------- methods

void qelNUMERIC::Refresh() { update(); }

void qelNUMERIC::FormatDisplay()
{
    // An empty result keeps the previous text on the display.
    if (const auto text = num::formatNumber(m_value, m_activeBase, m_activeFormat, m_fixDecimals))
        m_numericText = *text;
    DrawDisplay();
}

// ---------------------------------------------------------------- drawing

void qelNUMERIC::fullResize()
{
    // resize() below can call resizeEvent and so this method again; m_resizing makes that call
    // return.
    if (m_resizing || m_terminating)
        return;
    m_resizing = true;
    // The size goes through twips and back, rounded to whole pixels, then clamped to
    // MinWidth/MinHeight .. MaxSize.
    int a = std::clamp(rnd32(host::pixelsToTwips(width()) / host::TwipsPerPixel), MinWidth, MaxSize);
    int b = std::clamp(rnd32(host::pixelsToTwips(height()) / host::TwipsPerPixel), MinHeight, MaxSize);
    // An odd size is raised to the next even number: 101 becomes 102, 100 stays 100.
    a += a % 2; // both even
    b += b % 2;
    if (size() != QSize(a, b))
        resize(a, b);
    const auto shape = static_cast<mdlSHPCLR::Shape>(m_appearance);
    switch (shape) {
    case mdlSHPCLR::Shape::Rectangular:
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1));
        break;
    case mdlSHPCLR::Shape::RoundedRectangle:
        // The corner is half the shorter side: at 200 by 60 pixels, rnd32(30.0) gives 30.
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1, b < a ? rnd32(b / 2.0) : rnd32(a / 2.0)));
        break;
    case mdlSHPCLR::Shape::Capsule:
        // A capsule's rounding is the whole shorter side, 60 for a 200 by 60 control.
        setMask(ShapeRegion(shape, 0, 0, a + 1, b + 1, b < a ? b : a));
        break;
    default:
        // Any other shape, such as Circular, drops the mask and shows the whole rectangle.
        clearMask();
        break;
    }
    // All three images are made at the new size, so DrawDisplay and placeLabels can rely on their
    // matching sizes.
    m_picBORDER = QImage(a, b, QImage::Format_RGB32);
    m_picINTERIOR = QImage(a, b, QImage::Format_RGB32);
    m_surface = QImage(a, b, QImage::Format_RGB32);
    BuildFrame();
    m_resizing = false;
}

void qelNUMERIC::BuildFrame()
{
    if (m_loading || m_picBORDER.isNull())
        return;
    // With BevelAutoAdjust, any stored height is set to 0 before each build.
    if (m_bevelAutoAdjust)
        m_bevelHeight = 0;
    // DrawBevel draws into m_picBORDER and returns the frame's region, used to clip the frame onto
    // the surface and to keep the labels out of it.
    m_ring = DrawBevel(m_picBORDER, m_bevelHeight, m_frameColour, static_cast<mdlSHPCLR::Shape>(m_appearance),
                       ProfileFrame, true, false);
    // Placed after the ring is known and before the well and number are drawn.
    placeLabels();
    BuildInterior();
}

void qelNUMERIC::BuildInterior()
{
    if (m_loading || m_picINTERIOR.isNull())
        return;
    num::paintInterior(m_picINTERIOR, m_interiorColour, m_dropShadow, static_cast<mdlSHPCLR::Shape>(m_appearance),
                       m_bevelHeight);
    DrawDisplay();
}

void qelNUMERIC::DrawDisplay()
{
    if (m_loading || m_surface.isNull())
        return;
    const int B = m_bevelHeight;
    const int SW = m_surface.width(), SH = m_surface.height();
    // Each drawing starts from a fresh copy of the well, so no earlier number remains.
    m_surface = m_picINTERIOR.copy();
    // Uses the status height last measured by placeLabels, so the text area leaves room for the
    // status line.
    const num::TextLayout layout = num::layoutText(SW, SH, B, m_statusPosition, m_statusHeight);
    // A disabled control draws its number in the grey-text colour.
    const OleColour colour = TranslateColour(isEnabled() ? m_numericColour : host::SysColour::GrayText);
    m_textRect = layout.text;
    m_drawnPoints = num::drawNumber(m_surface, layout.text, m_numericText, font(), host::toQColor(colour), m_alignment,
                                    MinTextPoints);
    // The frame lies on top of the well, as its own window would.
    QPainter p(&m_surface);
    // Only the ring's pixels of the frame image overwrite the surface, leaving the well and number
    // inside untouched.
    p.setClipRegion(m_ring);
    p.drawImage(0, 0, m_picBORDER);
    p.end();
    update();
}

void qelNUMERIC::statusLineChanged()
{
    placeLabels();
    DrawDisplay();
}

// Each label in the well, whole, clear of the frame; one with no room for
// that is not shown. The line's height and the captions' widths come from
// the labels' own face. Not on every drawing of the number: on a change of
// the frame, the line's place, a caption or the font.
void qelNUMERIC::placeLabels()
{
    if (m_loading || m_surface.isNull())
        return;
    // Measured over every letter a caption can show, so the line's height does not change with the
    // captions.
    m_statusHeight = num::statusLineHeight(m_labels[LabelBase]->fontMetrics(), QString::fromLatin1(EveryCaption));
    // No status line hides every label and leaves nothing to place.
    if (m_statusPosition == NoStatus) {
        for (QLabel* l : m_labels)
            l->hide();
        return;
    }
    const int height = m_statusHeight;
    const int top = num::layoutText(width(), this->height(), m_bevelHeight, m_statusPosition, height).statusY;
    // With no mask (Circular or any other shape), the whole rectangle is the outline.
    const QRegion outline = mask().isEmpty() ? QRegion(rect()) : mask();
    std::array<int, num::StatusLabels> widths{};
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        widths[i] = num::captionWidth(m_labels[i]->fontMetrics(), m_labels[i]->text());
    // The outline minus the frame's ring is the well, the only area labels may sit in.
    const auto boxes = num::placeStatusLabels(outline.subtracted(m_ring), top, height,
                                              num::statusLineLeft(width(), m_bevelHeight), widths);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setGeometry(boxes[i]);
        // An empty box means the label found no room, so it is hidden.
        m_labels[i]->setVisible(!boxes[i].isEmpty());
    }
}

// ---------------------------------------------------------------- events

void qelNUMERIC::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Draws the composed image over the whole widget; all building happens elsewhere.
    p.drawImage(0, 0, m_surface);
}

// Every size change, from the host or from fullResize itself, goes through the guarded fullResize.
void qelNUMERIC::resizeEvent(QResizeEvent*) { fullResize(); }

void qelNUMERIC::changeEvent(QEvent* event)
{
    // Enabling or disabling updates the format label and redraws the number in its enabled or grey
    // colour.
    if (event->type() == QEvent::EnabledChange) {
        enableLabels();
        DrawDisplay();
    }
    host::HostedControl::changeEvent(event);
}

void qelNUMERIC::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms Click, but MouseDown is raised for any button.
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    host::raiseMouse(*this, &qelNUMERIC::MouseDown, event->button(), event->modifiers(), event->position());
}

void qelNUMERIC::mouseMoveEvent(QMouseEvent* event)
{
    host::raiseMouse(*this, &qelNUMERIC::MouseMove, event->buttons(), event->modifiers(), event->position());
}

void qelNUMERIC::mouseReleaseEvent(QMouseEvent* event)
{
    // Computed before the flag is cleared: a left press that started on the control and a release
    // inside its rectangle.
    const bool click =
        event->button() == Qt::LeftButton && m_leftPressed && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    host::raiseMouse(*this, &qelNUMERIC::MouseUp, event->button(), event->modifiers(), event->position());
    // Click comes after MouseUp.
    if (click)
        emit Click();
}

void qelNUMERIC::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Clearing the flag keeps the release after a double click from also raising Click; DblClick
    // is raised for any button.
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    emit DblClick();
}

// Key events go to the host's helpers, which raise KeyDown and KeyPress.
void qelNUMERIC::keyPressEvent(QKeyEvent* event) { host::raiseKeyDownAndPress(*this, *event); }

// Raises KeyUp through the host's helper.
void qelNUMERIC::keyReleaseEvent(QKeyEvent* event) { host::raiseKeyUp(*this, *event); }
