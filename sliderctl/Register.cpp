/*
 * Registers the slider under its class id with the host's control registry and gives the host its
 * accessibility traits. The factory builds an rkSLIDER for the given parent. Assistive tools read
 * Value, Min and Max, and can set the value. The increase and decrease actions step it like the
 * Right and Left keys. Changes of Value, Min, Max and Enabled are announced.
 */
#include "sliderctl/Register.h"

#include "host/Accessibility.h"
#include "host/ControlRegistry.h"
#include "host/InputCodes.h"
#include "sliderctl/rkSLIDER.h"

#include <algorithm>

namespace sliderctl {

namespace {

// The cast is unchecked; it relies on these traits being registered only under rkSLIDER's class
// name, below.
const rkSLIDER& as(const QWidget& w) { return static_cast<const rkSLIDER&>(w); }
rkSLIDER& as(QWidget& w) { return static_cast<rkSLIDER&>(w); }

// A slider with its value and range; set from outside, it moves as the user
// moves it (Change is raised). Its name is the one its window gives it.
host::AccessibleTraits sliderTraits()
{
    host::AccessibleTraits t;
    t.role = QAccessible::Slider;
    t.leaf = [](const QWidget&) { return true; }; // the arrow is part of the slider
    t.value = host::AccessibleTraits::Value{[](const QWidget& w) { return QVariant(as(w).Value()); },
                                            [](const QWidget& w) { return QVariant(as(w).Min()); },
                                            [](const QWidget& w) { return QVariant(as(w).Max()); },
                                            [](QWidget& w, const QVariant& v) {
                                                rkSLIDER& slider = as(w);
                                                // Clamping comes first, so a request of 150 with Max
                                                // 100 becomes 100; if that is already the value,
                                                // nothing is set and Change is not raised.
                                                const int value = std::clamp(v.toInt(), slider.Min(), slider.Max());
                                                if (value == slider.Value())
                                                    return;
                                                slider.setValue(value);
                                                // setValue does not raise Change itself, so it is
                                                // raised here as for a move by the user.
                                                emit slider.Change();
                                            },
                                            1};
    t.actions = {
        {QAccessibleActionInterface::increaseAction(), [](QWidget& w) { as(w).StepByKey(host::KeyCode::Right); }},
        {QAccessibleActionInterface::decreaseAction(), [](QWidget& w) { as(w).StepByKey(host::KeyCode::Left); }}};
    t.announced = {{QStringLiteral("Value"), host::Announce::Value},
                   {QStringLiteral("Min"), host::Announce::Value},
                   {QStringLiteral("Max"), host::Announce::Value},
                   {QStringLiteral("Enabled"), host::Announce::State}};
    return t;
}

} // namespace

void registerClasses()
{
    static const QString classId = QStringLiteral("rkSLIDERCTL.rkSLIDER");
    // A repeat call returns here, so the factory and the traits are added only once.
    if (host::ControlRegistry::contains(classId))
        return;
    host::ControlRegistry::add(classId, [](QWidget* parent) -> QWidget* { return new rkSLIDER(parent); });
    host::registerAccessible(rkSLIDER::staticMetaObject.className(), sliderTraits());
}

} // namespace sliderctl
