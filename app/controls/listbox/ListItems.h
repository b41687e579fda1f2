#pragma once
#include "app/controls/Export.h"

#include <QString>
#include <cstdint>
#include <vector>

// The browser list's rows: each one record "text<%S%>icon<%S%>bold", plus the
// tree depth of the row in the file-system tree modes (0 for a drive row, one
// more per folder level below it; 0 in the other modes).
namespace appcontrols::listbox {

inline const QString ItemSeparator = QStringLiteral("<%S%>");

struct ItemFields {
    QString text;
    int icon = -1;
    bool bold = false;
};

APPCONTROLS_EXPORT QString joinItem(const QString& text, int icon, bool bold);
// A record whose text holds the separator shifts its fields: the text ends at
// the first separator.
APPCONTROLS_EXPORT ItemFields splitItem(const QString& record);
// The text field alone, without splitting the whole record.
APPCONTROLS_EXPORT QString itemText(const QString& record);

class APPCONTROLS_EXPORT ListItems {
public:
    int count() const { return static_cast<int>(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    bool valid(int i) const { return i >= 0 && i < count(); }

    const QString& record(int i) const { return m_records[static_cast<std::size_t>(i)]; }
    int depth(int i) const { return m_depths[static_cast<std::size_t>(i)]; }
    const std::vector<QString>& records() const { return m_records; }

    // i == count() (or -1) appends.
    void insert(int i, QString record, int depth = 0);
    void append(QString record, int depth = 0) { insert(count(), std::move(record), depth); }
    // Inserts all of `records` at i, each with the same depth.
    void insertMany(int i, std::vector<QString> records, int depth);
    void replace(int i, QString record)
    {
        m_records[static_cast<std::size_t>(i)] = std::move(record);
        m_sortedAs = 0;
    }
    // Puts `records`, each with its depth, in place of the `n` rows from i on.
    void spliceRange(int i, int n, std::vector<QString> records, const std::vector<int>& depths);
    void remove(int i);
    // Removes `n` rows from i on.
    void removeRange(int i, int n);
    void clear();
    void reserve(std::size_t n);
    // Orders the records as sortRecords does. A list sorted that way and not
    // changed since (removals keep the order) is not sorted again.
    void sort(int sortOrder);

private:
    std::vector<QString> m_records;
    std::vector<std::uint16_t> m_depths;
    int m_sortedAs = 0; // the sort order the records are known to be in, 0 when unknown
};

// Stable order of the records: SortOrder -1 ascending, 1 descending, any other
// value leaves them as they are. Records compare as wholes, without regard to
// case, in the user's locale; equal ones keep their order.
APPCONTROLS_EXPORT void sortRecords(std::vector<QString>& records, int sortOrder);

} // namespace appcontrols::listbox
