#pragma once
#include "host/Export.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace host {

/// What a property's change is announced as to assistive technology.
enum class Announce {
    Value, ///< the value changed
    Name,  ///< the name (a caption) changed
    State  ///< the state changed
};

/// What a screen reader is told about a class of custom-drawn control: its
/// role, its name (a caption, a text), its value with its range, its state,
/// the actions it offers, and which property changes are announced. The
/// functions receive the control itself.
struct AccessibleTraits {
    /// A control's value and its range.
    struct Value {
        std::function<QVariant(const QWidget&)> current; ///< the value
        std::function<QVariant(const QWidget&)> minimum; ///< the smallest value
        std::function<QVariant(const QWidget&)> maximum; ///< the largest value
        /// Sets the value; empty: the value cannot be set from outside.
        std::function<void(QWidget&, const QVariant&)> set;
        QVariant step = 1; ///< the smallest step
    };
    /// An action the control offers.
    struct Action {
        QString name; ///< QAccessibleActionInterface's names: pressAction(), increaseAction(), ...
        std::function<void(QWidget&)> run; ///< does it
    };

    QAccessible::Role role = QAccessible::Client; ///< the control's role
    /// A role that depends on the control's state (set: replaces `role`).
    std::function<QAccessible::Role(const QWidget&)> roleFor;
    /// True where the control's child widgets are part of its own drawing
    /// and not shown as children of their own.
    std::function<bool(const QWidget&)> leaf;
    /// Empty: the widget's accessible name or its tool tip.
    std::function<QString(const QWidget&)> name;
    std::optional<Value> value; ///< the value, for a control that has one
    /// Adds the control's own states (its own disabled flag, pressed, checked).
    std::function<void(const QWidget&, QAccessible::State&)> state;
    QList<Action> actions; ///< the actions offered
    QHash<QString, Announce> announced; ///< property name -> how its change is announced
};

/// Registers how the controls of one class (as its meta-object names it,
/// "qelBUTTON") are exposed. The first registration installs the factory
/// through which Qt finds them.
HOST_EXPORT void registerAccessible(const char* className, AccessibleTraits traits);
/// A class with an interface of its own (a list whose rows are children).
using AccessibleFactory = std::function<QAccessibleInterface*(QWidget*)>;
/// Registers a class whose interface `factory` makes; `announced` says how
/// its property changes are announced.
HOST_EXPORT void registerAccessible(const char* className, AccessibleFactory factory,
                                    QHash<QString, Announce> announced);
/// The class names registered so far.
HOST_EXPORT QStringList accessibleClasses();

/// Tells assistive technology that the control's value, name or state changed.
HOST_EXPORT void announce(QWidget* control, Announce change);
/// Announces a property's change as its class's traits say (nothing for a
/// property they do not name). Every hosted control calls this for each
/// change it reports to the host.
HOST_EXPORT void announcePropertyChange(QWidget* control, const QString& property);

/// The interface built from traits: a QAccessibleWidget with the traits' name,
/// state and actions, and the value interface when the traits give a value.
class HOST_EXPORT TraitsAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    /// The interface of `control`, as `traits` (which must outlive it) describe it.
    TraitsAccessible(QWidget* control, const AccessibleTraits& traits);

    ///@{
    /// Reimplemented from QAccessibleWidget and QAccessibleValueInterface, as
    /// the traits say.

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;
    ///@}

private:
    const AccessibleTraits& m_traits;
};

} // namespace host
