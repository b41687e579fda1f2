/*
 * Registers the windows' controls with the host in two ways. A factory per "Tessivane.*" class
 * identifier lets the host create a control under a given parent. Accessibility traits keyed by
 * each Qt class name give screen readers a role and a name. registerClasses adds the factories and
 * then calls registerAccessibleClasses, so one call fills both tables; the traits are plain values
 * built by small helpers and moved into the registry.
 */
#include "app/windows/controls/Register.h"

#include "app/windows/FormWindow.h"
#include "app/windows/controls/AnimatedPicture.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/controls/ElasticPanel.h"
#include "app/windows/controls/ListBox.h"
#include "app/windows/controls/Panel.h"
#include "app/windows/controls/PictureBox.h"
#include "app/windows/controls/PlainLabel.h"
#include "app/windows/controls/ScrollPanel.h"
#include "app/windows/controls/ShapeOutline.h"
#include "app/windows/controls/TabContainer.h"
#include "app/windows/controls/TextBox.h"

#include "host/Accessibility.h"
#include "host/ControlRegistry.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tessivane::windows {

namespace {

// Traits with only a fixed role set; the name and the other members keep their defaults.
host::AccessibleTraits withRole(QAccessible::Role role)
{
    host::AccessibleTraits t;
    t.role = role;
    return t;
}

// A text box that can be edited is a pane around the toolkit's own edit
// field (which a screen reader reads); a disabled one without a frame shows
// its text itself and reads as static text.
host::AccessibleTraits textBoxTraits()
{
    const auto showsText = [](const QWidget& w) {
        // The cast holds because these traits are registered only for TextBox; the editor is the
        // text view when it is neither of the toolkit's edit fields.
        const QWidget* editor = static_cast<const TextBox&>(w).editor();
        return !qobject_cast<const QLineEdit*>(editor) && !qobject_cast<const QPlainTextEdit*>(editor);
    };
    host::AccessibleTraits t;
    t.roleFor = [showsText](const QWidget& w) { return showsText(w) ? QAccessible::StaticText : QAccessible::Pane; };
    t.leaf = showsText;
    // A static-text box reads out its own text; a pane falls back to the tooltip, leaving the text
    // to the edit field inside it.
    t.name = [showsText](const QWidget& w) {
        return showsText(w) ? static_cast<const TextBox&>(w).Text() : w.toolTip();
    };
    // A change to Text is announced as a change of the accessible name.
    t.announced = {{QStringLiteral("Text"), host::Announce::Name}};
    return t;
}

void registerAccessibleClasses()
{
    // A window reads as a window with its title, whatever its class.
    host::AccessibleTraits window = withRole(QAccessible::Window);
    window.name = [](const QWidget& w) { return w.windowTitle(); };
    // Keyed by the Qt class name from the meta-object, as is every registration here.
    host::registerAccessible(FormWindow::staticMetaObject.className(), std::move(window));
    host::AccessibleTraits label = withRole(QAccessible::StaticText);
    label.name = [](const QWidget& w) { return static_cast<const PlainLabel&>(w).Caption(); };
    label.announced = {{QStringLiteral("Caption"), host::Announce::Name}};
    host::registerAccessible(PlainLabel::staticMetaObject.className(), std::move(label));
    host::registerAccessible(TextBox::staticMetaObject.className(), textBoxTraits());
    host::registerAccessible(PictureBox::staticMetaObject.className(), withRole(QAccessible::Graphic));
    host::registerAccessible(AnimatedPicture::staticMetaObject.className(), withRole(QAccessible::Animation));
    host::registerAccessible(ShapeOutline::staticMetaObject.className(), withRole(QAccessible::Graphic));
    // A line reads as a separator, while the outline shape reads as a graphic like the pictures.
    host::registerAccessible(LineShape::staticMetaObject.className(), withRole(QAccessible::Separator));
    // Containers of the toolkit's own widgets, or of other controls.
    for (const QMetaObject* mo :
         {&Panel::staticMetaObject, &ElasticPanel::staticMetaObject, &ScrollPanel::staticMetaObject,
          &TabContainer::staticMetaObject, &ListBox::staticMetaObject, &CheckListBox::staticMetaObject})
        host::registerAccessible(mo->className(), withRole(QAccessible::Pane));
}

} // namespace

void registerClasses()
{
    using host::ControlRegistry;
    // Each factory creates the control with the given parent, which then owns it through Qt's
    // object tree.
    ControlRegistry::add(QStringLiteral("Tessivane.PictureBox"), [](QWidget* p) { return new PictureBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Panel"), [](QWidget* p) { return new Panel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.TextBox"), [](QWidget* p) { return new TextBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Label"), [](QWidget* p) { return new PlainLabel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.AnimatedPicture"),
                         [](QWidget* p) { return new AnimatedPicture(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.ListBox"), [](QWidget* p) { return new ListBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.CheckListBox"), [](QWidget* p) { return new CheckListBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Elastic"), [](QWidget* p) { return new ElasticPanel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Tab"), [](QWidget* p) { return new TabContainer(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.ScrollPanel"), [](QWidget* p) { return new ScrollPanel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Shape"), [](QWidget* p) { return new ShapeOutline(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Line"), [](QWidget* p) { return new LineShape(p); });
    registerAccessibleClasses();
}

} // namespace tessivane::windows
