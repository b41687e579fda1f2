/*
 * Packs and unpacks the row record "text<%S%>icon<%S%>bold" and keeps the rows of the list in two
 * vectors, records and depths, that every edit grows, shrinks or splices at the same positions so
 * that row i's depth stays at index i. Each edit that can put a record out of order resets
 * m_sortedAs to 0, which makes sort() do the work again. Removals leave m_sortedAs as it was.
 * sortRecords is the ordering itself; ListItems::sort only adds the check that skips a list
 * already in that order.
 */
#include "app/controls/listbox/ListItems.h"

#include <QCollator>
#include <algorithm>
#include <iterator>
#include <limits>

namespace appcontrols::listbox {

QString joinItem(const QString& text, int icon, bool bold)
{
    return text + ItemSeparator + QString::number(icon) + ItemSeparator +
           (bold ? QStringLiteral("True") : QStringLiteral("False"));
}

// Parses field by field. "a<%S%>3<%S%>True" gives text "a", icon 3 and bold true. "a" alone keeps
// icon -1 and bold false. An icon field that is not a number, as in "a<%S%>x", gives -1. A bold
// field other than "True", in any case, gives false.
ItemFields splitItem(const QString& record)
{
    ItemFields f;
    const int first = record.indexOf(ItemSeparator);
    if (first < 0) {
        f.text = record;
        return f;
    }
    f.text = record.left(first);
    const int iconStart = first + ItemSeparator.size();
    const int second = record.indexOf(ItemSeparator, iconStart);
    bool ok = false;
    const int icon =
        (second < 0 ? record.mid(iconStart) : record.mid(iconStart, second - iconStart)).trimmed().toInt(&ok);
    f.icon = ok ? icon : -1;
    if (second >= 0) {
        const int boldStart = second + ItemSeparator.size();
        const int third = record.indexOf(ItemSeparator, boldStart);
        const QString bold = third < 0 ? record.mid(boldStart) : record.mid(boldStart, third - boldStart);
        f.bold = bold.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    return f;
}

QString itemText(const QString& record)
{
    const int first = record.indexOf(ItemSeparator);
    return first < 0 ? record : record.left(first);
}

void ListItems::insert(int i, QString record, int depth)
{
    if (i < 0 || i > count())
        i = count();
    // Depths are stored as 16-bit values, so a negative depth becomes 0 and one above 65535
    // becomes 65535.
    const auto d = static_cast<std::uint16_t>(std::clamp(depth, 0, int(std::numeric_limits<std::uint16_t>::max())));
    m_records.insert(m_records.begin() + i, std::move(record));
    m_depths.insert(m_depths.begin() + i, d);
    m_sortedAs = 0;
}

void ListItems::insertMany(int i, std::vector<QString> records, int depth)
{
    if (i < 0 || i > count())
        i = count();
    const auto d = static_cast<std::uint16_t>(std::clamp(depth, 0, int(std::numeric_limits<std::uint16_t>::max())));
    // Inserts depths first, but both vectors get records.size() entries at i, so they stay the
    // same length.
    m_depths.insert(m_depths.begin() + i, records.size(), d);
    m_records.insert(m_records.begin() + i, std::make_move_iterator(records.begin()),
                     std::make_move_iterator(records.end()));
    m_sortedAs = 0;
}

void ListItems::spliceRange(int i, int n, std::vector<QString> records, const std::vector<int>& depths)
{
    if (i < 0 || i > count())
        i = count();
    // Limits n to the rows that exist from i on, so the erase below cannot pass the end.
    n = std::clamp(n, 0, count() - i);
    std::vector<std::uint16_t> d;
    d.reserve(depths.size());
    for (const int depth : depths)
        d.push_back(static_cast<std::uint16_t>(std::clamp(depth, 0, int(std::numeric_limits<std::uint16_t>::max()))));
    // Pads missing depths with 0 when fewer depths than records are given, and drops the surplus
    // when there are more.
    d.resize(records.size(), 0);
    m_records.erase(m_records.begin() + i, m_records.begin() + i + n);
    m_depths.erase(m_depths.begin() + i, m_depths.begin() + i + n);
    m_records.insert(m_records.begin() + i, std::make_move_iterator(records.begin()),
                     std::make_move_iterator(records.end()));
    m_depths.insert(m_depths.begin() + i, d.begin(), d.end());
    m_sortedAs = 0;
}

void ListItems::remove(int i) { removeRange(i, 1); }

void ListItems::removeRange(int i, int n)
{
    // A negative or too large i, or n <= 0, removes nothing.
    if (n <= 0 || !valid(i))
        return;
    n = std::min(n, count() - i);
    m_records.erase(m_records.begin() + i, m_records.begin() + i + n);
    // Leaves m_sortedAs alone, since taking rows out keeps the rest in the order they had.
    m_depths.erase(m_depths.begin() + i, m_depths.begin() + i + n);
}

void ListItems::clear()
{
    m_records.clear();
    m_depths.clear();
    m_sortedAs = 0;
}

void ListItems::reserve(std::size_t n)
{
    m_records.reserve(n);
    m_depths.reserve(n);
}

void ListItems::sort(int sortOrder)
{
    // Returns for any order other than -1 or 1, and when the list is already known to be in this
    // order.
    if ((sortOrder != -1 && sortOrder != 1) || sortOrder == m_sortedAs)
        return;
    // Only plain lists are sorted: their rows have no depth to carry along.
    sortRecords(m_records, sortOrder);
    // m_depths is not reordered here.
    m_sortedAs = sortOrder;
}

void sortRecords(std::vector<QString>& records, int sortOrder)
{
    if (sortOrder != -1 && sortOrder != 1)
        return;
    QCollator collator;
    // Placing each record in front of the first placed one it compares to as
    // SortOrder says is a stable sort under that comparison. Each record's
    // collation key is made once rather than at every comparison, from the
    // record with its case folded (keys of a case-blind collator may still
    // tell "A" from "a").
    struct Keyed {
        QCollatorSortKey key;
        std::size_t at;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keyed.push_back({collator.sortKey(records[i].toCaseFolded()), i});
    std::stable_sort(keyed.begin(), keyed.end(), [sortOrder](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key);
        // Returns true when the comparison's sign equals sortOrder. With -1 that is when a comes
        // before b, which sorts ascending. With 1 it is when a comes after b, which sorts
        // descending.
        return (c < 0 ? -1 : c > 0 ? 1 : 0) == sortOrder;
    });
    std::vector<QString> sorted;
    sorted.reserve(records.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(records[k.at]));
    records = std::move(sorted);
}

} // namespace appcontrols::listbox
