#include "app/controls/listbox/ListItems.h"

#include <QCollator>
#include <algorithm>
#include <iterator>
#include <limits>

namespace appcontrols::listbox {

QString joinItem(const QString& text, int icon, bool bold)
{
    return text + ItemSeparator + QString::number(icon) + ItemSeparator
        + (bold ? QStringLiteral("True") : QStringLiteral("False"));
}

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
    const int icon = (second < 0 ? record.mid(iconStart) : record.mid(iconStart, second - iconStart)).trimmed().toInt(&ok);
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
    const auto d = static_cast<std::uint16_t>(std::clamp(depth, 0, int(std::numeric_limits<std::uint16_t>::max())));
    m_records.insert(m_records.begin() + i, std::move(record));
    m_depths.insert(m_depths.begin() + i, d);
}

void ListItems::insertMany(int i, std::vector<QString> records, int depth)
{
    if (i < 0 || i > count())
        i = count();
    const auto d = static_cast<std::uint16_t>(std::clamp(depth, 0, int(std::numeric_limits<std::uint16_t>::max())));
    m_depths.insert(m_depths.begin() + i, records.size(), d);
    m_records.insert(m_records.begin() + i, std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
}

void ListItems::remove(int i) { removeRange(i, 1); }

void ListItems::removeRange(int i, int n)
{
    if (n <= 0 || !valid(i))
        return;
    n = std::min(n, count() - i);
    m_records.erase(m_records.begin() + i, m_records.begin() + i + n);
    m_depths.erase(m_depths.begin() + i, m_depths.begin() + i + n);
}

void ListItems::clear()
{
    m_records.clear();
    m_depths.clear();
}

void ListItems::reserve(std::size_t n)
{
    m_records.reserve(n);
    m_depths.reserve(n);
}

void ListItems::setRecords(std::vector<QString> records)
{
    m_depths.resize(records.size(), 0);
    m_records = std::move(records);
}

void sortRecords(std::vector<QString>& records, int sortOrder)
{
    if (sortOrder != -1 && sortOrder != 1)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Placing each record in front of the first placed one it compares to as
    // SortOrder says is a stable sort under that comparison.
    std::stable_sort(records.begin(), records.end(), [&](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        return (c < 0 ? -1 : c > 0 ? 1 : 0) == sortOrder;
    });
}

} // namespace appcontrols::listbox
