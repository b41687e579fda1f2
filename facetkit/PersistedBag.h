#pragma once
#include "host/PropertyBag.h"

#include <type_traits>

// Reads and writes a control's property table (a visitPersisted function
// calling v(name, field, default) in bag order) through a property bag.
// Colour fields (host::OleColour) are kept in the bag as colours.
namespace facetkit::persisted {

template <typename T>
auto toBag(const T& v)
{
    if constexpr (std::is_same_v<T, host::OleColour>)
        return host::Colour{v};
    else
        return v;
}

template <typename T, typename Stored>
T fromBag(const Stored& v)
{
    if constexpr (std::is_same_v<Stored, host::Colour>)
        return v.value;
    else
        return v;
}

inline auto reader(const host::PropertyBag& bag)
{
    return [&bag](const char* name, auto& field, const auto& def) {
        using T = std::decay_t<decltype(field)>;
        using Stored = decltype(toBag(field));
        field = fromBag<T>(bag.read<Stored>(QString::fromLatin1(name), toBag(static_cast<T>(def))));
    };
}

inline auto writer(host::PropertyBag& bag)
{
    return [&bag](const char* name, const auto& field, const auto& def) {
        using T = std::decay_t<decltype(field)>;
        using Stored = decltype(toBag(field));
        bag.write<Stored>(QString::fromLatin1(name), toBag(field), toBag(static_cast<T>(def)));
    };
}

} // namespace facetkit::persisted
