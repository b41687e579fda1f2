#pragma once

#include "app/windows/controls/ColourControl.h"

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;

namespace tessivane::windows {
class TextView;
}

namespace tessivane::windows {

// A text box: single-line, or multi-line with word wrap ("MultiLine", fixed
// when the window loads). "Locked" makes it read-only; "BorderStyle" 0 draws
// no frame. Keyboard focus given to the control goes to its edit field.
//
// A disabled multi-line box without a frame can be neither edited, selected
// nor focused, so it shows its text through a light view that lays the text
// out only when it paints, as the edit field would show it: a run writes a
// new path into one for every file.
class TextBox : public TextColourControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool MultiLine READ MultiLine)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled_)
public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::Window;
    static constexpr host::OleColour DefaultForeColor = host::SysColour::WindowText;
    static constexpr std::int16_t DefaultBorderStyle = 1;

    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    bool MultiLine() const { return m_multiLine; }
    bool Locked() const { return m_locked; }
    void setLocked(bool on);
    short BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(short style);
    bool Enabled() const { return isEnabled(); }
    void setEnabled_(bool on);

    // The edit field inside (a QLineEdit, a QPlainTextEdit, or the view of a
    // disabled multi-line box).
    QWidget* editor() const;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

signals:
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChanged() override { applyLook(); }

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void reshape();
    void makeEditor();
    // Puts the text into whichever edit field the box has now.
    void showText(const QString& text);
    void applyLook();

    // Multi-line, disabled and without a frame: nothing to edit or draw but the text.
    bool wantsView() const { return m_multiLine && !isEnabled() && m_borderStyle == 0; }

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    TextView* m_view = nullptr;
    bool m_multiLine = false;
    bool m_locked = false;
    std::int16_t m_borderStyle = DefaultBorderStyle;
};

} // namespace tessivane::windows
