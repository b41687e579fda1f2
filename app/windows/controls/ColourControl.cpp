/*
 * Keeps a control's back and text colours and exposes them, with the font, as rows of one of two
 * shared property tables, picked by whether the control shows text. Setters go through those rows,
 * which skip equal values and call lookChanged on a change; initialising and reading a bag end
 * with lookChanged as well. passLookTo copies the colours and font onto an inner widget's palette
 * and raises the contrast of the selected row's fill.
 */
#include "app/windows/controls/ColourControl.h"

#include "host/PropertyTable.h"

#include <QVariant>

namespace tessivane::windows {

// A background-only control still stores ButtonText as its text colour, though its table has no
// ForeColor row.
ColourControl::ColourControl(QWidget* parent, host::OleColour defaultBackColor)
    : ColourControl(parent, Look::Background, defaultBackColor, host::SysColour::ButtonText)
{}

ColourControl::ColourControl(QWidget* parent, host::OleColour defaultBackColor, host::OleColour defaultForeColor)
    : ColourControl(parent, Look::Text, defaultBackColor, defaultForeColor)
{}

ColourControl::ColourControl(QWidget* parent, Look look, host::OleColour defaultBackColor,
                             host::OleColour defaultForeColor)
    : HostedControl(parent), m_backColor(defaultBackColor), m_foreColor(defaultForeColor), m_look(look),
      m_defaultBackColor(defaultBackColor), m_defaultForeColor(defaultForeColor)
{}

struct ColourControl::DefaultedColourRow : host::Property<ColourControl, host::OleColour, host::Colour> {
    using Field = host::OleColour ColourControl::*;
    using DefaultField = const host::OleColour ColourControl::*;

    // Both default accessors read the control's own default field, so kinds of control with
    // different defaults share one row.
    DefaultedColourRow(host::PropertyTable<ColourControl>& table, const char* name, Field field, DefaultField byDefault)
        : Property(
              table, name, [field](const ColourControl& c) { return c.*field; },
              [field](ColourControl& c, const host::OleColour& v) { c.*field = v; },
              [byDefault](const ColourControl& c) { return c.*byDefault; },
              [byDefault](const ColourControl& c) { return c.*byDefault; }, &ColourControl::lookChanged)
    {}
};

// An equal value changes nothing, as on every control of the windows.
struct ColourControl::BackgroundRows : host::PropertyTable<ColourControl> {
    BackgroundRows() : PropertyTable(host::EqualValue::Ignore) {}

    DefaultedColourRow BackColor{*this, "BackColor", &Self::m_backColor, &Self::m_defaultBackColor};
};

struct ColourControl::TextRows : host::PropertyTable<ColourControl> {
    TextRows() : PropertyTable(host::EqualValue::Ignore) {}

    // The text table takes the background table's BackColor row rather than a second one, so both
    // tables set BackColor the same way.
    Inherited<ColourControl> BackColor{*this, backgroundRows().BackColor};
    DefaultedColourRow ForeColor{*this, "ForeColor", &Self::m_foreColor, &Self::m_defaultForeColor};
    host::AmbientFontRow<Self> Font{*this, &Self::lookChanged};
};

const ColourControl::BackgroundRows& ColourControl::backgroundRows() { return host::propertyTable<BackgroundRows>(); }

const ColourControl::TextRows& ColourControl::textRows() { return host::propertyTable<TextRows>(); }

ColourControl::LookRows ColourControl::lookRows()
{
    return {backgroundRows().BackColor, textRows().ForeColor, textRows().Font};
}

const host::PropertyTable<ColourControl>& ColourControl::table() const
{
    if (m_look == Look::Text)
        return textRows();
    return backgroundRows();
}

// BackColor goes through the background table's row on every kind of control.
void ColourControl::setBackColor(uint colour) { backgroundRows().BackColor.set(*this, colour); }
void ColourControl::changeForeColor(uint colour) { textRows().ForeColor.set(*this, colour); }
void ColourControl::changeFont(const QFont& f) { textRows().Font.set(*this, f); }

void ColourControl::passLookTo(QWidget* inner) const
{
    QPalette pal = inner->palette();
    pal.setColor(QPalette::Base, host::toQColor(m_backColor));
    // Text in a palette colour still reads on a fixed background.
    pal.setColor(QPalette::Text, host::toQColor(host::readableTextColour(m_foreColor, m_backColor)));
    // A selected row's text reads on its fill: some styles' highlight is too
    // light under white text. Smoothed thin glyphs never reach the text's
    // full colour, hence a margin above the least a text needs, gained in
    // small steps of the same hue.
    constexpr double SelectedRowContrast = 6.0;
    constexpr int ShadeStepPercent = 104;
    // Only the active and inactive groups get the adjusted fill; the disabled group keeps its own
    // highlight.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = pal.color(group, QPalette::HighlightedText);
        // The fill is first made readable behind the selected text, then stepped away from the
        // text's lightness: darker under light text, lighter under dark text.
        QColor fill = host::readableBehind(pal.color(group, QPalette::Highlight), text);
        const bool lightText = text.lightness() > fill.lightness();
        // Each step scales the colour by 1.04, so 64 steps change it by a factor of about 12;
        // after that the loop stops whatever the contrast.
        for (int step = 0; step < 64 && host::contrastRatio(fill, text) < SelectedRowContrast; ++step)
            fill = lightText ? fill.darker(ShadeStepPercent) : fill.lighter(ShadeStepPercent);
        pal.setColor(group, QPalette::Highlight, fill);
    }
    inner->setPalette(pal);
    inner->setFont(font());
}

// Walks up the parents: the first with a valid BackColor property gives that colour; failing that,
// the first that fills its own background or is a window gives its palette colour; with neither,
// the widget's own background colour.
QColor colourBehind(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        const QVariant back = w->property("BackColor");
        if (back.isValid())
            return host::toQColor(back.toUInt());
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return widget->palette().color(widget->backgroundRole());
}

void ColourControl::initProperties()
{
    table().initialise(*this);
    // The look is passed on once the whole table is set, whatever the rows changed.
    lookChanged();
}

void ColourControl::readProperties(const host::PropertyBag& bag)
{
    table().read(*this, bag);
    // Run after every read, so the inner widgets follow the loaded look even when no row changed.
    lookChanged();
}

void ColourControl::writeProperties(host::PropertyBag& bag) const { table().write(*this, bag); }

} // namespace tessivane::windows
