#pragma once
#include "host/Export.h"
#include "host/SystemColours.h"

#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace host {

/// A colour as stored in a bag: kept apart from plain integers so that the
/// layout file shows it as a colour and reads it back as one.
struct Colour {
    OleColour value = 0; ///< 0x00BBGGRR, or 0x80000000 plus a system colour index
    /// Equal values.
    friend bool operator==(const Colour&, const Colour&) = default;
};

/// A picture held in a bag. An empty picture is "none".
struct Picture {
    QImage image; ///< the picture; null for none
    /// Whether this is no picture.
    bool isNone() const { return image.isNull(); }
    /// Equal pictures.
    friend bool operator==(const Picture& a, const Picture& b) { return a.image == b.image; }
};

/// A value a bag holds.
using PropertyValue =
    std::variant<bool, std::uint8_t, std::int16_t, std::int32_t, double, QString, Colour, QFont, Picture>;

/// The named, typed store of a control's design-time properties. Writes keep
/// their order; a value equal to its default is not written, so a bag holds
/// only what differs from a new control.
class HOST_EXPORT PropertyBag {
public:
    /// The value stored under `name`, as type T; `defaultValue` when there
    /// is none or it does not fit T.
    template <typename T>
    T read(const QString& name, const T& defaultValue) const
    {
        const PropertyValue* v = find(name);
        if (!v)
            return defaultValue;
        if (const T* same = std::get_if<T>(v)) {
            if constexpr (std::is_floating_point_v<T>)
                return std::isnan(*same) ? defaultValue : *same;
            return *same;
        }
        if constexpr (std::is_arithmetic_v<T>) {
            // Numbers stored under another type (a hand-edited layout, say)
            // are converted when the value fits; anything else falls back to
            // the default.
            if (auto n = asNumber(*v))
                if (auto converted = numberAs<T>(*n))
                    return *converted;
        }
        return defaultValue;
    }

    /// A number as type T: one rule for every type. NaN and values outside T's
    /// range give nothing (the reader's default then stands); a fraction read
    /// as an integer rounds half to even; any number but 0 reads as true.
    template <typename T>
    static std::optional<T> numberAs(double n)
    {
        if (std::isnan(n))
            return std::nullopt;
        if constexpr (std::is_same_v<T, bool>) {
            return n != 0;
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(n);
        } else {
            static_assert(sizeof(T) <= 4, "exact range test for up to 32-bit integers");
            const double r = std::nearbyint(n);
            if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
                return std::nullopt;
            return static_cast<T>(r);
        }
    }

    /// Stores `value` under `name`, unless it equals `defaultValue`.
    template <typename T>
    void write(const QString& name, const T& value, const T& defaultValue)
    {
        if (value == defaultValue)
            return;
        set(name, PropertyValue(value));
    }

    /// Stores unconditionally (replacing an existing entry in place).
    void set(const QString& name, const PropertyValue& value);
    /// The value stored under `name`; nullptr when there is none.
    const PropertyValue* find(const QString& name) const;
    /// Whether a value is stored under `name`.
    bool contains(const QString& name) const { return find(name) != nullptr; }
    /// The names stored, in the order they were written.
    QStringList names() const;
    /// The number of values stored.
    int size() const { return static_cast<int>(m_entries.size()); }
    /// Whether nothing is stored.
    bool isEmpty() const { return m_entries.empty(); }

    /// The bag as a layout file holds it: an array of entries, in order.
    QJsonArray toJson() const;
    /// Returns false (and leaves the bag empty) when an entry is malformed.
    static std::optional<PropertyBag> fromJson(const QJsonArray& array, QString* error = nullptr);

    /// The same values under the same names, in the same order.
    friend bool operator==(const PropertyBag& a, const PropertyBag& b) { return a.m_entries == b.m_entries; }

private:
    static std::optional<double> asNumber(const PropertyValue& v);

    struct Entry {
        QString name;
        PropertyValue value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> m_entries;
    /// Where each name's entry is: a bag of many entries (an image list's
    /// pictures, a layout read from a file) is built and read in linear time.
    QHash<QString, std::size_t> m_index;
};

/// Text forms shared by the layout files and the developer tools.
HOST_EXPORT QString fontToText(const QFont& f); ///< "Arial,9,bold,italic"
/// The font of a text in fontToText()'s form; nothing when it is not one.
HOST_EXPORT std::optional<QFont> fontFromText(const QString& text);

} // namespace host
