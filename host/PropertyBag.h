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
    OleColour value = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

/// A picture held in a bag. An empty picture is "none".
struct Picture {
    QImage image;
    bool isNone() const { return image.isNull(); }
    friend bool operator==(const Picture& a, const Picture& b) { return a.image == b.image; }
};

using PropertyValue =
    std::variant<bool, std::uint8_t, std::int16_t, std::int32_t, double, QString, Colour, QFont, Picture>;

/// The named, typed store of a control's design-time properties. Writes keep
/// their order; a value equal to its default is not written, so a bag holds
/// only what differs from a new control.
class HOST_EXPORT PropertyBag {
public:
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

    template <typename T>
    void write(const QString& name, const T& value, const T& defaultValue)
    {
        if (value == defaultValue)
            return;
        set(name, PropertyValue(value));
    }

    /// Stores unconditionally (replacing an existing entry in place).
    void set(const QString& name, const PropertyValue& value);
    const PropertyValue* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    QStringList names() const;
    int size() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    QJsonArray toJson() const;
    /// Returns false (and leaves the bag empty) when an entry is malformed.
    static std::optional<PropertyBag> fromJson(const QJsonArray& array, QString* error = nullptr);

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
HOST_EXPORT std::optional<QFont> fontFromText(const QString& text);

} // namespace host
