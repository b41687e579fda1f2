/*
 * Reads and writes the list's design-time properties through the host's property bag, with
 * visitPersisted walking every field with its bag name and default. toBag gives the type a field
 * is stored as: colours become host::Colour, pictures host::Picture, and anything else stays as it
 * is. fromBag turns the stored value back into the field's own type. Reading clamps the row height
 * once every field is in.
 */
#include "app/controls/listbox/McListBoxProperties.h"

#include <algorithm>
#include <type_traits>

namespace appcontrols::listbox {
namespace {

// The bag's type for a field: colours are kept apart from numbers, pictures
// and fonts as themselves.
template <typename T>
auto toBag(const T& v)
{
    if constexpr (std::is_same_v<T, OleColour>)
        return host::Colour{v};
    else if constexpr (std::is_same_v<T, QImage>)
        return host::Picture{v};
    else
        return v;
}

// Picked when the bag returns a Colour: only for an OleColour field, whose value it unwraps.
template <typename T>
T fromBag(const host::Colour& c) requires std::is_same_v<T, OleColour> { return c.value; }
template <typename T>
T fromBag(const host::Picture& p) requires std::is_same_v<T, QImage> { return p.image; }
template <typename T>
T fromBag(const T& v) { return v; }

} // namespace

ListBoxProperties readPersisted(const host::PropertyBag& bag, const QFont& ambientFont)
{
    ListBoxProperties p;
    visitPersisted(p, ambientFont, [&bag](const char* name, auto& field, const auto& def) {
        using T = std::decay_t<decltype(field)>;
        using Stored = decltype(toBag(field));
        // The default goes through toBag as well, so the bag's fallback has the stored type.
        field = fromBag<T>(bag.read<Stored>(QString::fromLatin1(name), toBag(def)));
    });
    // Clamped after the read. A stored 0 becomes 1 and a stored 10000 becomes 4096.
    p.rowHeight = std::clamp(p.rowHeight, MinRowHeight, MaxRowHeight);
    return p;
}

void writePersisted(host::PropertyBag& bag, const ListBoxProperties& p, const QFont& ambientFont)
{
    visitPersisted(p, ambientFont, [&bag](const char* name, const auto& field, const auto& def) {
        using Stored = decltype(toBag(field));
        // Value and default are both converted, so they reach the bag in the same stored type.
        bag.write<Stored>(QString::fromLatin1(name), toBag(field), toBag(def));
    });
}

} // namespace appcontrols::listbox
