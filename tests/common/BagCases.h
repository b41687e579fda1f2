#pragma once
#include "host/HostedControl.h"
#include "host/PropertyBag.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// One design-time property for a bag round trip: a value other than both its
// defaults, as the bag keeps it, and the value a bag without the name gives
// (none where the control works it out, such as an automatic bevel).
struct BagCase {
    const char* name;
    host::PropertyValue stored;
    std::optional<host::PropertyValue> missing;
};

// A bag value as the control's property shows it: colours as numbers,
// pictures as images.
inline QVariant shownAs(const host::PropertyValue& v, QMetaType type)
{
    QVariant shown = std::visit(
        [](const auto& x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, host::Colour>)
                return QVariant::fromValue(uint(x.value));
            else if constexpr (std::is_same_v<T, host::Picture>)
                return QVariant::fromValue(x.image);
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                return QVariant::fromValue(int(x));
            else
                return QVariant::fromValue(x);
        },
        v);
    shown.convert(type);
    return shown;
}

inline void expectProperty(const QObject& control, const char* name, const host::PropertyValue& v)
{
    const QVariant have = control.property(name);
    ASSERT_TRUE(have.isValid()) << name;
    EXPECT_TRUE(have == shownAs(v, have.metaType())) << name << ": " << have.toString().toStdString();
}

inline host::PropertyBag bagOf(const std::vector<BagCase>& cases)
{
    host::PropertyBag bag;
    for (const BagCase& c : cases)
        bag.set(QString::fromLatin1(c.name), c.stored);
    return bag;
}

// Every case read from one bag shows in its property and is written back
// as it was read: the same names, order, types and values.
inline void expectRoundTrip(host::HostedControl& control, const std::vector<BagCase>& cases)
{
    const host::PropertyBag full = bagOf(cases);
    control.readProperties(full);
    for (const BagCase& c : cases)
        expectProperty(control, c.name, c.stored);
    host::PropertyBag written;
    control.writeProperties(written);
    EXPECT_EQ(written.names().join(u' ').toStdString(), full.names().join(u' ').toStdString());
    EXPECT_TRUE(written == full);
}

// A bag without any of the names gives every property its default for a
// missing entry, whatever the control held before.
inline void expectMissingDefaults(host::HostedControl& control, const std::vector<BagCase>& cases)
{
    control.readProperties(bagOf(cases));
    control.readProperties(host::PropertyBag());
    for (const BagCase& c : cases)
        if (c.missing)
            expectProperty(control, c.name, *c.missing);
}
