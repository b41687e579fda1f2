#pragma once

#include "host/FormLayout.h"

#include <QDialog>

#include <functional>
#include <type_traits>

namespace tessivane::windows {

// A top-level window built from its layout file (":/layouts/<name>.json"):
// caption, fixed client size in twips, background colour, border and title
// bar buttons, icon, and the controls. Behaviour lives in the subclasses.
//
// Window settings read from the layout's own bag: "BackColor" (colour),
// "BorderStyle" (1 fixed single, 2 sizable, 4 fixed tool window),
// "ControlBox", "MinButton", "MaxButton", "ShowInTaskbar" (booleans),
// "StartUpPosition" (2 centred on the screen, 3 where the platform puts it),
// "Icon" (a resource path).
//
// A dialog underneath only for Qt's own modal wait (showModal): its keys,
// its placing and its closing are the layout's and the window's, as for any
// other window.
class FormWindow : public QDialog {
    Q_OBJECT
public:
    explicit FormWindow(const QString& formName, QWidget* parent = nullptr);

    bool isBuilt() const { return m_built; }
    QString buildError() const { return m_error; }
    const host::FormLayout& layout() const { return m_layout; }

    // nullptr when the layout has no such control.
    QWidget* control(const QString& name) const { return m_controls.value(name); }

    // The named control as class Control. A layout without it, or with a
    // control of another class under the name, marks the window as not
    // built (buildError names it): a window's test fails at once, not a
    // handler later. Windows resolve their controls so, in their constructor.
    template <typename Control>
    Control* require(const QString& name)
    {
        auto* c = qobject_cast<Control*>(control(name));
        if (!c)
            refuse(name, QLatin1String(Control::staticMetaObject.className()));
        return c;
    }

    // Connects the named control's signal to one of this window's handlers,
    // checked at compile time; the control is required as above.
    template <typename Control, typename Signal, typename Window, typename Handler>
    void wire(const QString& name, Signal Control::*signal, Handler Window::*handler)
    {
        static_assert(std::is_base_of_v<FormWindow, Window>, "handlers belong to the window itself");
        if (auto* c = require<Control>(name))
            connect(c, signal, static_cast<Window*>(this), handler);
    }

    // The window's keys, as a dialog has them: Return (and Enter) runs the
    // default action and Escape the cancel action, wherever the focus is,
    // except that a focused button takes Return (and the space bar) for
    // itself. A window without such an action leaves the key to its controls.
    void setDefaultAction(std::function<void()> action);
    void setCancelAction(std::function<void()> action);

    // Places the window where its layout asks (centred or left to the platform).
    void placeOnScreen();
    // Shows the window modally, placed as above, and returns once it has
    // been hidden or closed (Qt's own modal loop).
    void showModal();

    static constexpr int BorderFixedSingle = 1;
    static constexpr int BorderSizable = 2;
    static constexpr int BorderFixedToolWindow = 4;
    static constexpr int StartCentreScreen = 2;

signals:
    // The window was closed (by its close box, or by close()).
    void closed();
    // The window was hidden by the program (hide() or close()); not sent
    // when the user minimizes it.
    void hidden();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Not the dialog's: Escape and Return are the window's actions (a
    // dialog would reject on Escape), and the layout places the window (a
    // dialog would centre itself over its parent).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyWindowSettings();
    void refuse(const QString& name, const QString& className);

    host::FormLayout m_layout;
    host::ControlMap m_controls;
    bool m_built = false;
    QString m_error;
};

} // namespace tessivane::windows
