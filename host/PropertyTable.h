#pragma once
#include "host/HostedControl.h"
#include "host/PropertyBag.h"

#include <cstdint>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace host {

/// How a control's value is kept in a bag: most values as they are, colours as
/// `Colour` and pictures as `Picture`, so that the layout file shows them as
/// such.
template <typename Stored, typename T>
struct BagForm {
    /// The control's value as the bag keeps it.
    static Stored toBag(const T& v) { return static_cast<Stored>(v); }
    /// The bag's value as the control keeps it.
    static T fromBag(const Stored& v) { return static_cast<T>(v); }
};
/// Colours are kept as Colour.
template <>
struct BagForm<Colour, OleColour> {
    /// The colour as the bag keeps it.
    static Colour toBag(OleColour v) { return Colour{v}; }
    /// The bag's colour as the control keeps it.
    static OleColour fromBag(const Colour& v) { return v.value; }
};
/// Pictures are kept as Picture.
template <>
struct BagForm<Picture, QImage> {
    /// The picture as the bag keeps it.
    static Picture toBag(const QImage& v) { return Picture{v}; }
    /// The bag's picture as the control keeps it.
    static QImage fromBag(const Picture& v) { return v.image; }
};

/// What setting a value equal to the stored one does. Most controls redraw
/// (the picture may be out of date, a system colour may have changed) and keep
/// the host quiet; a control whose every set counts as a change tells the host
/// as well; a control that ignores an equal value does nothing at all.
enum class EqualValue {
    Redraw,          ///< store and redraw, but do not tell the host
    RedrawAndNotify, ///< store, redraw and tell the host
    Ignore           ///< do nothing
};

/// One row of a control's property table: its name (in the bag and in the
/// notification), how the value is kept in the bag, its default for a new
/// control and for an entry missing from the bag, where the control keeps it,
/// and what a change redraws.
template <class C>
class PropertyRow {
public:
    virtual ~PropertyRow() = default;
    /// The property's name, in the bag and in the notification.
    const QString& name() const { return m_name; }
    /// Gives a new control the row's default.
    virtual void initialise(C& control) const = 0;
    /// Stores the bag's value (the default for a missing entry), as it is.
    virtual void read(C& control, const PropertyBag& bag) const = 0;
    /// Writes the value into the bag, unless it equals the default for a missing entry.
    virtual void write(const C& control, PropertyBag& bag) const = 0;

protected:
    ///@{
    /// A row for the property `name`.
    explicit PropertyRow(const char* name) : m_name(QString::fromLatin1(name)) {}
    explicit PropertyRow(QString name) : m_name(std::move(name)) {}
    ///@}

private:
    QString m_name;
};

/// A row whose value has type T, whatever its bag form: what setters use.
template <class C, typename T>
class ValueRow : public PropertyRow<C> {
public:
    /// The control's value.
    virtual T get(const C& control) const = 0;
    /// Sets the value as a setter does; `onEqual` says what an equal value does.
    virtual void set(C& control, const T& value, EqualValue onEqual) const = 0;

protected:
    using PropertyRow<C>::PropertyRow;
};

/// A row whose value has type T and is kept in the bag as Stored.
template <class C, typename T, typename Stored>
class TypedRow : public ValueRow<C, T> {
public:
    using Get = std::function<T(const C&)>;       ///< reads the control's value
    using Put = std::function<void(C&, const T&)>; ///< stores a value (no drawing, no notification)
    using Default = std::function<T(const C&)>;   ///< a default, which may depend on the control
    using Redraw = void (C::*)();                 ///< what a change redraws

    /// The row of property `name`: how it is read and stored, its default
    /// for a new control and for a missing entry, and what a change redraws
    /// (nullptr: nothing).
    TypedRow(const char* name, Get get, Put put, Default forNew, Default forMissing, Redraw redraw)
        : ValueRow<C, T>(name), m_get(std::move(get)), m_put(std::move(put)), m_forNew(std::move(forNew)),
          m_forMissing(std::move(forMissing)), m_redraw(redraw)
    {}

    /// The control's value.
    T get(const C& control) const override { return m_get(control); }

    /// The one setter shape: store, redraw what the row says, tell the host.
    /// An equal value skips what the table's EqualValue says: by default only
    /// the notification.
    void set(C& control, const T& value, EqualValue onEqual) const override
    {
        const bool changed = !(m_get(control) == value);
        if (!changed && onEqual == EqualValue::Ignore)
            return;
        m_put(control, value);
        if (m_redraw)
            (control.*m_redraw)();
        if (changed || onEqual == EqualValue::RedrawAndNotify)
            static_cast<HostedControl&>(control).notifyPropertyChanged(this->name());
    }

    /// Gives a new control the default for a new control.
    void initialise(C& control) const override { m_put(control, m_forNew(control)); }
    /// Stores the bag's value (the default for a missing entry), as it is.
    void read(C& control, const PropertyBag& bag) const override
    {
        const Stored missing = BagForm<Stored, T>::toBag(m_forMissing(control));
        m_put(control, BagForm<Stored, T>::fromBag(bag.read<Stored>(this->name(), missing)));
    }
    /// Writes the value, unless it equals the default for a missing entry.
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

template <class C>
class PropertyTable;

/// A default that does not depend on the control.
template <typename T>
auto always(T value)
{
    return [value](const auto&) { return value; };
}

/// A row as a control declares it: a named member of the control's table,
/// which adds itself to the table in declaration order (bag order). The member
/// is the row's key: a setter names it, so that a mistyped name or a value of
/// another type does not compile, and a set goes straight to its row.
template <class C, typename T, typename Stored = T>
class Property : public TypedRow<C, T, Stored> {
    using Base = TypedRow<C, T, Stored>;

public:
    using Redraw = void (C::*)(); ///< what a change redraws

    /// A property kept elsewhere (the widget's font, say) or whose defaults
    /// depend on the control (its name, the ambient font).
    Property(PropertyTable<C>& table, const char* name, typename Base::Get get, typename Base::Put put,
             typename Base::Default forNew, typename Base::Default forMissing, Redraw redraw = nullptr)
        : Base(name, std::move(get), std::move(put), std::move(forNew), std::move(forMissing), redraw), m_table(table)
    {
        table.add(*this);
    }
    /// A property kept in a member of the control.
    Property(PropertyTable<C>& table, const char* name, T C::*field, T forNew, T forMissing, Redraw redraw = nullptr)
        : Property(
              table, name, [field](const C& c) { return c.*field; }, [field](C& c, const T& v) { c.*field = v; },
              always(forNew), always(forMissing), redraw)
    {}
    /// A property kept in a member of the control, with one default for a
    /// new control and a missing entry.
    Property(PropertyTable<C>& table, const char* name, T C::*field, T both, Redraw redraw = nullptr)
        : Property(table, name, field, both, both, redraw)
    {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    /// The plain setter: a value of the row's own type (convert at the call,
    /// where the setter's rule is), with the table's rule for an equal value.
    template <typename U>
    requires std::is_same_v<U, T>
    void set(C& control, const U& value) const { Base::set(control, value, m_table.onEqual()); }

private:
    const PropertyTable<C>& m_table;
};

/// The pointer's rows, kept by HostedControl: none and the default pointer,
/// for a new control and a missing entry alike.
template <class C>
struct MouseIconRow : Property<C, QImage, Picture> {
    /// The "MouseIcon" row of `table`.
    explicit MouseIconRow(PropertyTable<C>& table)
        : Property<C, QImage, Picture>(
              table, "MouseIcon", [](const C& c) { return c.MouseIcon(); },
              [](C& c, const QImage& v) { c.storeMouseIcon(v); }, always(QImage()), always(QImage()),
              &C::applyMousePointer)
    {}
};
/// The "MousePointer" row: 0, the default pointer, for a new control and a
/// missing entry alike.
template <class C>
struct MousePointerRow : Property<C, std::int16_t> {
    /// The "MousePointer" row of `table`.
    explicit MousePointerRow(PropertyTable<C>& table)
        : Property<C, std::int16_t>(
              table, "MousePointer", [](const C& c) { return c.MousePointer(); },
              [](C& c, const std::int16_t& v) { c.storeMousePointer(v); }, always(std::int16_t(0)),
              always(std::int16_t(0)), &C::applyMousePointer)
    {}
};

/// The widget's own font and enabled state, as most controls keep them: a new
/// control and a missing entry take the host's ambient font, and are enabled.
template <class C>
struct AmbientFontRow : Property<C, QFont> {
    /// The "Font" row of `table`.
    explicit AmbientFontRow(PropertyTable<C>& table, typename Property<C, QFont>::Redraw redraw = nullptr)
        : Property<C, QFont>(
              table, "Font", [](const C& c) { return c.font(); }, [](C& c, const QFont& f) { c.QWidget::setFont(f); },
              [](const C& c) { return c.ambientFont(); }, [](const C& c) { return c.ambientFont(); }, redraw)
    {}
};
/// The widget's enabled state: true for a new control and a missing entry.
template <class C>
struct EnabledRow : Property<C, bool> {
    /// The "Enabled" row of `table`.
    explicit EnabledRow(PropertyTable<C>& table, typename Property<C, bool>::Redraw redraw = nullptr)
        : Property<C, bool>(
              table, "Enabled", [](const C& c) { return c.isEnabled(); },
              [](C& c, const bool& on) { c.QWidget::setEnabled(on); }, always(true), always(true), redraw)
    {}
};

/// A text kept in a member whose default, for a new control and a missing
/// entry alike, is the control's name (a caption, say).
template <class C>
struct CaptionRow : Property<C, QString> {
    /// The row of text property `name`, kept in `field`.
    CaptionRow(PropertyTable<C>& table, const char* name, QString C::*field,
               typename Property<C, QString>::Redraw redraw = nullptr)
        : Property<C, QString>(
              table, name, [field](const C& c) { return c.*field; }, [field](C& c, const QString& v) { c.*field = v; },
              &C::displayName, &C::displayName, redraw)
    {}
};

/// A row a base class keeps for the controls built on it (their shared look,
/// say), taken into a derived control's table where its bag order puts it.
/// The base's row does the work: the derived table only places it.
template <class C, class B>
class InheritedRow : public PropertyRow<C> {
    static_assert(std::is_base_of_v<B, C>, "a row is inherited from a base class of the control");

public:
    /// Places the base's `row` in `table`.
    InheritedRow(PropertyTable<C>& table, const PropertyRow<B>& row) : PropertyRow<C>(row.name()), m_row(row)
    {
        table.add(*this);
    }
    InheritedRow(const InheritedRow&) = delete;
    InheritedRow& operator=(const InheritedRow&) = delete;

    ///@{
    /// The base's row does it.
    void initialise(C& control) const override { m_row.initialise(control); }
    void read(C& control, const PropertyBag& bag) const override { m_row.read(control, bag); }
    void write(const C& control, PropertyBag& bag) const override { m_row.write(control, bag); }
    ///@}

private:
    const PropertyRow<B>& m_row;
};

/// A control's properties in bag order. A control declares its table once, as
/// a struct of rows next to its setters:
///
///   struct rkSLIDER::Properties : host::PropertyTable<rkSLIDER> {
///       Row<int> Ticks{*this, "Ticks", &Self::m_ticks, DefaultTicks, &Self::repaintLook};
///       ColourRow BackColor{*this, "BackColor", &Self::m_backColor, DefaultBackColor, &Self::repaintLook};
///   };
///   void rkSLIDER::setTicks(int ticks) { properties().Ticks.set(*this, ticks); }
///
/// Reading stores the values as they are (no setter checks, no drawing, no
/// notification), writing skips a value equal to its default for a missing
/// entry, and a row's `set` is every plain setter.
template <class C>
class PropertyTable {
public:
    using Self = C; ///< the control
    /// A row of value type T, kept in the bag as Stored.
    template <typename T, typename Stored = T>
    using Row = Property<C, T, Stored>;
    /// A row of base class Base.
    template <class Base>
    using Inherited = InheritedRow<C, Base>;
    using ColourRow = Property<C, OleColour, Colour>; ///< a colour row
    using PictureRow = Property<C, QImage, Picture>;  ///< a picture row

    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    /// What every plain setter of this control does with an equal value.
    EqualValue onEqual() const { return m_onEqual; }

    /// Gives a new control every row's default.
    void initialise(C& control) const
    {
        for (const auto* row : m_rows)
            row->initialise(control);
    }
    /// Reads every row from `bag`, in bag order.
    void read(C& control, const PropertyBag& bag) const
    {
        for (const auto* row : m_rows)
            row->read(control, bag);
    }
    /// Writes every row into `bag`, in bag order.
    void write(const C& control, PropertyBag& bag) const
    {
        for (const auto* row : m_rows)
            row->write(control, bag);
    }

    /// The number of rows.
    int size() const { return static_cast<int>(m_rows.size()); }

protected:
    /// An empty table; `onEqual` is what its setters do with an equal value.
    explicit PropertyTable(EqualValue onEqual = EqualValue::Redraw) : m_onEqual(onEqual) {}

private:
    template <class, typename, typename>
    friend class Property;
    template <class, class>
    friend class InheritedRow;
    void add(const PropertyRow<C>& row) { m_rows.push_back(&row); }

    std::vector<const PropertyRow<C>*> m_rows;
    EqualValue m_onEqual;
};

/// A control's table, built once on first use.
template <class Table>
const Table& propertyTable()
{
    static const Table table;
    return table;
}

} // namespace host
