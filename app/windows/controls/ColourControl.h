#pragma once

#include "host/HostedControl.h"
#include "host/SystemColours.h"

namespace host {
template <class C>
class PropertyRow;
template <class C>
class PropertyTable;
} // namespace host

namespace tessivane::windows {

// What most of the windows' controls share: a background colour
// ("BackColor") and, on those that show text, a text colour ("ForeColor")
// and the font ("Font": the widget's own, the host's font by default). Each
// control gives its own defaults and says what a change redraws
// (`lookChanged`). A control with properties of its own takes the shared
// rows into its table where its bag order puts them (`lookRows()`); without
// any, its table is the shared one.
class ColourControl : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
public:
    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    // A control with a background only, and one that shows text as well.
    ColourControl(QWidget* parent, host::OleColour defaultBackColor);
    ColourControl(QWidget* parent, host::OleColour defaultBackColor, host::OleColour defaultForeColor);

    // What a change of the look redraws; also run once the look is loaded.
    virtual void lookChanged() { update(); }

    struct LookRows {
        const host::PropertyRow<ColourControl>& BackColor;
        const host::PropertyRow<ColourControl>& ForeColor;
        const host::PropertyRow<ColourControl>& Font;
    };
    static LookRows lookRows();

    // Passes the look on to the widget inside that draws the text (a list,
    // an edit field): its base and text colours, and the font.
    void passLookTo(QWidget* inner) const;

    // The setters of the text's look, for the controls that show it.
    void changeForeColor(uint colour);
    void changeFont(const QFont& f);

    host::OleColour m_backColor;
    host::OleColour m_foreColor;

private:
    enum class Look { Background, Text };
    ColourControl(QWidget* parent, Look look, host::OleColour defaultBackColor, host::OleColour defaultForeColor);

    struct DefaultedColourRow; // a colour whose default is the control's own
    struct BackgroundRows;
    struct TextRows;
    static const BackgroundRows& backgroundRows();
    static const TextRows& textRows();
    const host::PropertyTable<ColourControl>& table() const;

    const Look m_look;
    const host::OleColour m_defaultBackColor;
    const host::OleColour m_defaultForeColor;
};

// What a control that paints no background of its own lies on: the colour
// of the nearest control or window below it that paints one.
QColor colourBehind(const QWidget* widget);

// A control that shows text: its look is a background colour, a text
// colour and a font.
class TextColourControl : public ColourControl {
    Q_OBJECT
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
public:
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint colour) { changeForeColor(colour); }
    QFont Font() const { return font(); }
    void setFont_(const QFont& f) { changeFont(f); }

protected:
    TextColourControl(QWidget* parent, host::OleColour defaultBackColor, host::OleColour defaultForeColor)
        : ColourControl(parent, defaultBackColor, defaultForeColor)
    {}
};

} // namespace tessivane::windows
