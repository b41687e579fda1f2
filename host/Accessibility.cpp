/*
 * Keeps a process-wide table, keyed by meta-object class name, that says how each registered class
 * of control is exposed to assistive technology. Each entry holds either traits or an interface
 * factory, plus the property changes to announce. The first registration installs one Qt factory
 * that looks up this table. For traits entries it builds a TraitsAccessible, which answers Qt's
 * questions about name, role, children, state, value and actions by calling the traits' functions
 * on the live widget. Property changes reach screen readers through announcePropertyChange, which
 * finds the entry by walking the control's class chain.
 */
#include "host/Accessibility.h"

#include <QWidget>
#include <map>
#include <string>

namespace host {

namespace {

// Exactly one of traits and factory is used: the Qt factory prefers traits when they are present.
struct Entry {
    std::optional<AccessibleTraits> traits;
    AccessibleFactory factory;
    QHash<QString, Announce> announced;
};

// Node-based: an interface keeps a reference to its class's traits.
std::map<std::string, Entry>& entries()
{
    static std::map<std::string, Entry> map;
    return map;
}

// Walks from the object's own class up through its base classes, so a class with no entry of its
// own is described by its nearest registered ancestor.
const Entry* entryFor(const QObject* object)
{
    if (!object)
        return nullptr;
    // The most derived registered class names the control.
    for (const QMetaObject* mo = object->metaObject(); mo; mo = mo->superClass())
        if (const auto it = entries().find(mo->className()); it != entries().end())
            return &it->second;
    return nullptr;
}

QAccessibleInterface* factory(const QString& key, QObject* object)
{
    // Returning nullptr for an unknown key, a null object or a non-widget leaves the object to any
    // other installed factory or to Qt's default interface.
    const auto it = entries().find(key.toStdString());
    if (it == entries().end() || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (it->second.traits)
        return new TraitsAccessible(widget, *it->second.traits);
    return it->second.factory ? it->second.factory(widget) : nullptr;
}

void add(const char* className, Entry entry)
{
    // The static's initializer runs once, so the factory is installed on the first registration
    // and never twice, whatever the number of classes.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    // A second registration under the same name replaces the earlier entry in place.
    entries()[className] = std::move(entry);
}

} // namespace

void registerAccessible(const char* className, AccessibleTraits traits)
{
    // Copied out before traits is moved, so the entry's top-level table, which
    // announcePropertyChange reads for both kinds of registration, matches the traits' own.
    QHash<QString, Announce> announced = traits.announced;
    add(className, Entry{std::move(traits), {}, std::move(announced)});
}

void registerAccessible(const char* className, AccessibleFactory make, QHash<QString, Announce> announced)
{
    add(className, Entry{std::nullopt, std::move(make), std::move(announced)});
}

QStringList accessibleClasses()
{
    QStringList names;
    // std::map iterates in key order, so the names come out sorted by byte value.
    for (const auto& [name, entry] : entries())
        names << QString::fromStdString(name);
    return names;
}

void announce(QWidget* control, Announce change)
{
    if (!control)
        return;
    switch (change) {
    case Announce::Value: {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        // Only a control whose interface offers values can report one; otherwise nothing is sent.
        if (!iface || !iface->valueInterface())
            return;
        QAccessibleValueChangeEvent event(control, iface->valueInterface()->currentValue());
        QAccessible::updateAccessibility(&event);
        break;
    }
    case Announce::Name: {
        QAccessibleEvent event(control, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case Announce::State: {
        // Disabled, pressed and checked are all marked as possibly changed, so a listener rereads
        // each of them from state().
        QAccessible::State changed;
        changed.disabled = true;
        changed.pressed = true;
        changed.checked = true;
        QAccessibleStateChangeEvent event(control, changed);
        QAccessible::updateAccessibility(&event);
        break;
    }
    }
}

void announcePropertyChange(QWidget* control, const QString& property)
{
    // Does nothing for a null or unregistered control, or for a property its entry does not name.
    if (const Entry* entry = entryFor(control))
        if (const auto it = entry->announced.constFind(property); it != entry->announced.constEnd())
            announce(control, *it);
}

// ---------------------------------------------------------------- the interface

TraitsAccessible::TraitsAccessible(QWidget* control, const AccessibleTraits& traits)
    : QAccessibleWidget(control, traits.role), m_traits(traits)
{}

QString TraitsAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // An explicit accessible name wins, then the traits' name, then the tool tip; the base
        // class is never asked for the name.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (m_traits.name)
            return m_traits.name(*widget());
        return widget()->toolTip();
    case QAccessible::Value:
        if (m_traits.value)
            return m_traits.value->current(*widget()).toString();
        break;
    default:
        break;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::Role TraitsAccessible::role() const
{
    // roleFor is asked on every call, so the role can follow the control's current state.
    return m_traits.roleFor ? m_traits.roleFor(*widget()) : QAccessibleWidget::role();
}

int TraitsAccessible::childCount() const
{
    // leaf is evaluated on every call, and childCount, child and indexOfChild answer consistently,
    // so a leaf control shows no children at all.
    return m_traits.leaf && m_traits.leaf(*widget()) ? 0 : QAccessibleWidget::childCount();
}

QAccessibleInterface* TraitsAccessible::child(int index) const
{
    return m_traits.leaf && m_traits.leaf(*widget()) ? nullptr : QAccessibleWidget::child(index);
}

int TraitsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return m_traits.leaf && m_traits.leaf(*widget()) ? -1 : QAccessibleWidget::indexOfChild(child);
}

QAccessible::State TraitsAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // The traits adjust the base class's state in place rather than replacing it.
    if (m_traits.state)
        m_traits.state(*widget(), s);
    return s;
}

void* TraitsAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The value interface is offered only when the traits give a value, so Qt reaches the value
    // methods below only in that case; they read m_traits.value without checking it.
    if (t == QAccessible::ValueInterface && m_traits.value)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList TraitsAccessible::actionNames() const
{
    QStringList names;
    for (const AccessibleTraits::Action& a : m_traits.actions)
        names << a.name;
    // The traits' actions come before those of the base class.
    return names + QAccessibleWidget::actionNames();
}

void TraitsAccessible::doAction(const QString& actionName)
{
    // The first action with a matching name runs; a name the traits do not offer goes to the base
    // class.
    for (const AccessibleTraits::Action& a : m_traits.actions)
        if (a.name == actionName) {
            a.run(*widget());
            return;
        }
    QAccessibleWidget::doAction(actionName);
}

QVariant TraitsAccessible::currentValue() const { return m_traits.value->current(*widget()); }

void TraitsAccessible::setCurrentValue(const QVariant& value)
{
    // Without a setter, a value set from outside is ignored.
    if (m_traits.value->set)
        m_traits.value->set(*widget(), value);
}

QVariant TraitsAccessible::maximumValue() const { return m_traits.value->maximum(*widget()); }
QVariant TraitsAccessible::minimumValue() const { return m_traits.value->minimum(*widget()); }
// The step is one fixed value for the class, not asked of the widget.
QVariant TraitsAccessible::minimumStepSize() const { return m_traits.value->step; }

} // namespace host
