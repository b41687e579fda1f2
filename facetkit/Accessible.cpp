/*
 * Describes the button, the numeric display and the wheel to assistive technology, and hands each
 * description to the host under its class's meta-object class name. Each traits builder fills in a
 * role, a name getter, state or value callbacks, any actions, and a table mapping a property name
 * to the kind of change the host announces when it changes. Every callback receives a plain
 * QWidget and downcasts it with static_cast. They therefore rely on being called only for widgets
 * of the class they were registered under.
 */
#include "facetkit/Accessible.h"

#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"

#include "host/Accessibility.h"

#include <algorithm>

namespace facetkit {

namespace {

// Unchecked downcasts: a widget of any other class passed here gives undefined behaviour.
template <class C>
const C& as(const QWidget& w)
{
    return static_cast<const C&>(w);
}
template <class C>
C& as(QWidget& w)
{
    return static_cast<C&>(w);
}

// The caption as it reads: an ampersand marks the next character, two draw one.
QString withoutMnemonic(const QString& caption)
{
    // Worked cases: "&Save" reads "Save", "A&&B" reads "A&B", and a lone trailing "&" is kept
    // because nothing follows it.
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

host::AccessibleTraits buttonTraits()
{
    host::AccessibleTraits t;
    t.role = QAccessible::Button;
    t.name = [](const QWidget& w) { return withoutMnemonic(as<qelBUTTON>(w).Caption()); };
    t.state = [](const QWidget& w, QAccessible::State& s) {
        const auto& b = as<qelBUTTON>(w);
        // The button's own Enabled: the widget stays enabled to keep its focus.
        if (!b.Enabled()) {
            s.disabled = true;
            // A disabled button still reports itself focusable whenever its focus policy lets it
            // take focus.
            s.focusable = b.focusPolicy() != Qt::NoFocus;
        }
        s.pressed = b.state() & qelBUTTON::StatePressed;
        // Every style other than CommandButton reports itself checkable, with its checked state
        // taken from Value().
        if (static_cast<qelBUTTON::eStyle>(b.Behaviour()) != qelBUTTON::eStyle::CommandButton) {
            s.checkable = true;
            s.checked = b.Value();
        }
    };
    // The press action goes through clickByKey, the same path the keyboard uses.
    t.actions = {{QAccessibleActionInterface::pressAction(), [](QWidget& w) { as<qelBUTTON>(w).clickByKey(); }}};
    // The host announces a change of each listed property as a name change or a state change.
    t.announced = {{QStringLiteral("Caption"), host::Announce::Name},
                   {QStringLiteral("Enabled"), host::Announce::State},
                   {QStringLiteral("Value"), host::Announce::State}};
    return t;
}

host::AccessibleTraits numericTraits()
{
    host::AccessibleTraits t;
    t.role = QAccessible::StaticText;
    t.name = [](const QWidget& w) { return as<qelNUMERIC>(w).NumericText(); };
    // The value, then empty minimum and maximum (the display reports no bounds), a setter that
    // takes the variant as a double, and an empty last field.
    t.value = host::AccessibleTraits::Value{
        [](const QWidget& w) { return QVariant(as<qelNUMERIC>(w).Value()); }, [](const QWidget&) { return QVariant(); },
        [](const QWidget&) { return QVariant(); },
        [](QWidget& w, const QVariant& v) { as<qelNUMERIC>(w).setValue(v.toDouble()); }, QVariant()};
    t.announced = {{QStringLiteral("Value"), host::Announce::Value},
                   {QStringLiteral("NumericText"), host::Announce::Name},
                   {QStringLiteral("Enabled"), host::Announce::State}};
    return t;
}

host::AccessibleTraits wheelTraits()
{
    host::AccessibleTraits t;
    t.role = QAccessible::SpinBox;
    // The wheel has no caption, so its tooltip serves as its name.
    t.name = [](const QWidget& w) { return w.toolTip(); };
    t.value = host::AccessibleTraits::Value{
        [](const QWidget& w) { return QVariant(int(as<qelWHEEL>(w).Value())); },
        [](const QWidget& w) { return QVariant(int(as<qelWHEEL>(w).Min())); },
        [](const QWidget& w) { return QVariant(int(as<qelWHEEL>(w).Max())); },
        [](QWidget& w, const QVariant& v) {
            auto& wheel = as<qelWHEEL>(w);
            // Out-of-range requests are clamped before narrowing to short: with Min 0 and Max 100,
            // a request of 500 sets 100.
            wheel.setValue(static_cast<short>(std::clamp<int>(v.toInt(), wheel.Min(), wheel.Max())));
        },
        1};
    t.announced = {{QStringLiteral("Value"), host::Announce::Value}};
    return t;
}

} // namespace

void registerAccessibleClasses()
{
    host::registerAccessible(qelBUTTON::staticMetaObject.className(), buttonTraits());
    host::registerAccessible(qelNUMERIC::staticMetaObject.className(), numericTraits());
    host::registerAccessible(qelWHEEL::staticMetaObject.className(), wheelTraits());
}

} // namespace facetkit
