#pragma once
#include "host/HostedControl.h"
#include "host/PropertyBag.h"

#include <QPointer>
#include <cstdint>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace host {

// How a control's value is kept in a bag: most values as they are, colours as
// `Colour` and pictures as `Picture`, so that the layout file shows them as
// such.
template <typename Stored, typename T>
struct BagForm {
    static Stored toBag(const T& v) { return static_cast<Stored>(v); }
    static T fromBag(const Stored& v) { return static_cast<T>(v); }
};
template <>
struct BagForm<Colour, OleColour> {
    static Colour toBag(OleColour v) { return Colour{v}; }
    static OleColour fromBag(const Colour& v) { return v.value; }
};
template <>
struct BagForm<Picture, QImage> {
    static Picture toBag(const QImage& v) { return Picture{v}; }
    static QImage fromBag(const Picture& v) { return v.image; }
};

// What setting a value equal to the stored one does. Most controls redraw
// (the picture may be out of date, a system colour may have changed) and keep
// the host quiet; a control whose every set counts as a change tells the host
// as well; a control that ignores an equal value does nothing at all.
enum class EqualValue { Redraw, RedrawAndNotify, Ignore };

// One row of a control's property table: its name (in the bag and in the
// notification), how the value is kept in the bag, its default for a new
// control and for an entry missing from the bag, where the control keeps it,
// and what a change redraws.
template <class C>
class PropertyRow {
public:
    virtual ~PropertyRow() = default;
    const QString& name() const { return m_name; }
    virtual void initialise(C& control) const = 0;
    virtual void read(C& control, const PropertyBag& bag) const = 0;
    virtual void write(const C& control, PropertyBag& bag) const = 0;

protected:
    explicit PropertyRow(const char* name) : m_name(QString::fromLatin1(name)) {}

private:
    QString m_name;
};

// A row whose value has type T, whatever its bag form: what setters use.
template <class C, typename T>
class ValueRow : public PropertyRow<C> {
public:
    virtual T get(const C& control) const = 0;
    virtual void set(C& control, const T& value, EqualValue onEqual) const = 0;

protected:
    using PropertyRow<C>::PropertyRow;
};

template <class C, typename T, typename Stored>
class TypedRow : public ValueRow<C, T> {
public:
    using Get = std::function<T(const C&)>;
    using Put = std::function<void(C&, const T&)>;
    using Default = std::function<T(const C&)>;
    using Redraw = void (C::*)();

    TypedRow(const char* name, Get get, Put put, Default forNew, Default forMissing, Redraw redraw)
        : ValueRow<C, T>(name), m_get(std::move(get)), m_put(std::move(put)), m_forNew(std::move(forNew)),
          m_forMissing(std::move(forMissing)), m_redraw(redraw)
    {}

    T get(const C& control) const override { return m_get(control); }

    // The one setter shape: store, redraw what the row says, tell the host.
    // An equal value skips what the table's EqualValue says: by default only
    // the notification. A redraw that destroys the control (a handler run
    // from a pump) ends the set quietly.
    void set(C& control, const T& value, EqualValue onEqual) const override
    {
        const bool changed = !(m_get(control) == value);
        if (!changed && onEqual == EqualValue::Ignore)
            return;
        m_put(control, value);
        if (m_redraw) {
            QPointer<C> alive(&control);
            (control.*m_redraw)();
            if (!alive)
                return;
        }
        if (changed || onEqual == EqualValue::RedrawAndNotify)
            static_cast<HostedControl&>(control).notifyPropertyChanged(this->name());
    }

    void initialise(C& control) const override { m_put(control, m_forNew(control)); }
    void read(C& control, const PropertyBag& bag) const override
    {
        const Stored missing = BagForm<Stored, T>::toBag(m_forMissing(control));
        m_put(control, BagForm<Stored, T>::fromBag(bag.read<Stored>(this->name(), missing)));
    }
    void write(const C& control, PropertyBag& bag) const override
    {
        bag.write<Stored>(this->name(), BagForm<Stored, T>::toBag(m_get(control)),
                          BagForm<Stored, T>::toBag(m_forMissing(control)));
    }

private:
    Get m_get;
    Put m_put;
    Default m_forNew;
    Default m_forMissing;
    Redraw m_redraw;
};

// A control's properties in bag order. Reading stores the values as they are
// (no setter checks, no drawing, no notification), writing skips a value
// equal to its default for a missing entry, and `set` is every plain setter.
template <class C>
class PropertyTable {
public:
    using Redraw = void (C::*)();

    // What every plain setter of this control does with an equal value.
    PropertyTable& onEqualValue(EqualValue rule)
    {
        m_onEqual = rule;
        return *this;
    }

    // A property kept in a member of the control.
    template <typename Stored = void, typename T>
    PropertyTable& member(const char* name, T C::*field, T forNew, T forMissing, Redraw redraw = nullptr)
    {
        using S = std::conditional_t<std::is_void_v<Stored>, T, Stored>;
        return accessor<T, S>(
            name, [field](const C& c) { return c.*field; }, [field](C& c, const T& v) { c.*field = v; },
            [forNew](const C&) { return forNew; }, [forMissing](const C&) { return forMissing; }, redraw);
    }
    template <typename Stored = void, typename T>
    PropertyTable& member(const char* name, T C::*field, T both, Redraw redraw = nullptr)
    {
        return member<Stored>(name, field, both, both, redraw);
    }

    // A property kept elsewhere (the widget's font, say) or whose defaults
    // depend on the control (its name, the ambient font).
    template <typename T, typename Stored = T>
    PropertyTable& accessor(const char* name, std::function<T(const C&)> get, std::function<void(C&, const T&)> put,
                            std::function<T(const C&)> forNew, std::function<T(const C&)> forMissing,
                            Redraw redraw = nullptr)
    {
        m_rows.push_back(std::make_unique<TypedRow<C, T, Stored>>(name, std::move(get), std::move(put),
                                                                  std::move(forNew), std::move(forMissing), redraw));
        return *this;
    }

    // The pointer's rows, kept by HostedControl: none and the default
    // pointer, for a new control and a missing entry alike.
    PropertyTable& mouseIcon()
    {
        return accessor<QImage, Picture>(
            "MouseIcon", [](const C& c) { return c.MouseIcon(); }, [](C& c, const QImage& v) { c.storeMouseIcon(v); },
            [](const C&) { return QImage(); }, [](const C&) { return QImage(); }, &C::applyMousePointer);
    }
    PropertyTable& mousePointer()
    {
        return accessor<std::int16_t>(
            "MousePointer", [](const C& c) { return c.MousePointer(); },
            [](C& c, const std::int16_t& v) { c.storeMousePointer(v); }, [](const C&) { return std::int16_t(0); },
            [](const C&) { return std::int16_t(0); }, &C::applyMousePointer);
    }

    void initialise(C& control) const
    {
        for (const auto& row : m_rows)
            row->initialise(control);
    }
    void read(C& control, const PropertyBag& bag) const
    {
        for (const auto& row : m_rows)
            row->read(control, bag);
    }
    void write(const C& control, PropertyBag& bag) const
    {
        for (const auto& row : m_rows)
            row->write(control, bag);
    }

    // The plain setter of property `name`, whose value has type T.
    template <typename T>
    void set(C& control, const char* name, const T& value) const
    {
        row<T>(name).set(control, value, m_onEqual);
    }

    int size() const { return static_cast<int>(m_rows.size()); }

private:
    template <typename T>
    const ValueRow<C, T>& row(const char* name) const
    {
        const QLatin1StringView wanted(name);
        for (const auto& r : m_rows)
            if (r->name() == wanted)
                if (const auto* typed = dynamic_cast<const ValueRow<C, T>*>(r.get()))
                    return *typed;
        qFatal("no property %s of this type", name);
    }

    std::vector<std::unique_ptr<PropertyRow<C>>> m_rows;
    EqualValue m_onEqual = EqualValue::Redraw;
};

// A control's table, built once on first use: `describe` adds its rows.
template <class C, class Describe>
const PropertyTable<C>& propertyTable(Describe describe)
{
    static const PropertyTable<C> table = [&] {
        PropertyTable<C> t;
        describe(t);
        return t;
    }();
    return table;
}

} // namespace host
