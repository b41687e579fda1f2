#include "app/controls/Register.h"

#include "app/controls/AdvProgressBar.h"
#include "app/controls/listbox/McImageList.h"
#include "app/controls/listbox/McListBox.h"
#include "app/controls/listbox/AccessibleListBox.h"
#include "host/Accessibility.h"
#include "host/ControlRegistry.h"

namespace appcontrols {

namespace {
// A progress bar with its value out of its maximum.
host::AccessibleTraits progressBarTraits()
{
    const auto bar = [](const QWidget& w) -> const AdvProgressBar& { return static_cast<const AdvProgressBar&>(w); };
    host::AccessibleTraits t;
    t.role = QAccessible::ProgressBar;
    t.value = host::AccessibleTraits::Value{[bar](const QWidget& w) { return QVariant(bar(w).Value()); },
                                            [](const QWidget&) { return QVariant(0); },
                                            [bar](const QWidget& w) { return QVariant(bar(w).Max()); },
                                            {},
                                            QVariant()};
    t.announced = {{QStringLiteral("Value"), host::Announce::Value}, {QStringLiteral("Max"), host::Announce::Value}};
    return t;
}

// Pictures for other controls: shown only in a designer, so hidden from
// assistive technology while the program runs.
host::AccessibleTraits imageListTraits()
{
    host::AccessibleTraits t;
    t.role = QAccessible::Graphic;
    t.state = [](const QWidget& w, QAccessible::State& s) {
        if (static_cast<const McImageList&>(w).userMode())
            s.invisible = true;
    };
    return t;
}
} // namespace

void registerClasses()
{
    // Names of numbered properties are found by their type's name (see the
    // "enum:" class infos of AdvProgressBar and McListBox).
    qRegisterMetaType<pbdraw::BarStyle>();
    qRegisterMetaType<listbox::ListMode>();
    // add() replaces an existing entry, so a second call changes nothing.
    host::ControlRegistry::add(QStringLiteral("Tessivane.AdvProgressBar"),
                               [](QWidget* parent) -> QWidget* { return new AdvProgressBar(parent); });
    host::ControlRegistry::add(QStringLiteral("Tessivane.McListBox"),
                               [](QWidget* parent) -> QWidget* { return new McListBox(parent); });
    host::ControlRegistry::add(QStringLiteral("Tessivane.McImageList"),
                               [](QWidget* parent) -> QWidget* { return new McImageList(parent); });
    host::registerAccessible(AdvProgressBar::staticMetaObject.className(), progressBarTraits());
    host::registerAccessible(McImageList::staticMetaObject.className(), imageListTraits());
    registerAccessibleListBox();
}

} // namespace appcontrols
