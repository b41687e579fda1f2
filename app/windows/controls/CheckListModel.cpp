/*
 * Holds a check list's rows either in two vectors, m_rows already announced to views and m_pending
 * appended since, or behind a Source of callbacks into a list kept elsewhere. The index accessors
 * treat both vectors as one sequence, numbering pending rows after the shown ones, while rowCount
 * and data answer views from m_rows alone until flushPending moves the pending rows across in one
 * insert notification. Clearing rows that views know of, and switching between own rows and a
 * source, are announced as model resets.
 */
#include "app/windows/controls/CheckListModel.h"

namespace tessivane::windows {

CheckListModel::CheckListModel(QObject* parent) : QAbstractListModel(parent) {}

void CheckListModel::append(Row row)
{
    // The reset tells views that the source's rows are gone; the new row itself stays pending and
    // unseen until the next flush.
    if (m_source) {
        // Back to rows of its own.
        beginResetModel();
        m_source.reset();
        endResetModel();
    }
    m_pending.push_back(std::move(row));
}

void CheckListModel::clear()
{
    m_pending.clear();
    // When views know no rows, there is nothing to reset; only the pending rows are dropped.
    if (m_rows.empty() && !m_source)
        return;
    beginResetModel();
    m_rows.clear();
    // Gives back the capacity a large list left behind.
    m_rows.shrink_to_fit();
    m_source.reset();
    endResetModel();
}

void CheckListModel::setSource(Source source)
{
    beginResetModel();
    m_pending.clear();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_source = std::move(source);
    endResetModel();
}

QString CheckListModel::text(int index) const
{
    if (m_source)
        return index >= 0 && index < count() ? m_source->text(index) : QString();
    const Row* r = row(index);
    return r ? r->text : QString();
}

QByteArray CheckListModel::key(int index) const
{
    if (m_source)
        return index >= 0 && index < count() ? m_source->key(index) : QByteArray();
    const Row* r = row(index);
    return r ? r->key : QByteArray();
}

bool CheckListModel::checked(int index) const
{
    if (m_source)
        return index >= 0 && index < count() && m_source->checked(index);
    const Row* r = row(index);
    return r && r->checked;
}

bool CheckListModel::flushPending()
{
    if (m_pending.empty())
        return false;
    const int first = static_cast<int>(m_rows.size());
    // Example: with 3 rows shown and 2 pending, rows 3 to 4 are announced as inserted.
    beginInsertRows({}, first, first + static_cast<int>(m_pending.size()) - 1);
    // Into an empty list the pending vector is swapped in whole, so no row is moved one by one.
    if (m_rows.empty())
        m_rows.swap(m_pending);
    else
        m_rows.insert(m_rows.end(), std::make_move_iterator(m_pending.begin()),
                      std::make_move_iterator(m_pending.end()));
    m_pending.clear();
    endInsertRows();
    return true;
}

CheckListModel::Row* CheckListModel::mutableRow(int index)
{
    if (index < 0)
        return nullptr;
    const auto i = static_cast<std::size_t>(index);
    if (i < m_rows.size())
        return &m_rows[i];
    // Indexes past the shown rows fall into the pending ones: with 3 shown and 2 pending, index 4
    // is pending[1] and index 5 gives null.
    if (i - m_rows.size() < m_pending.size())
        return &m_pending[i - m_rows.size()];
    return nullptr;
}

const CheckListModel::Row* CheckListModel::row(int index) const
{
    return const_cast<CheckListModel*>(this)->mutableRow(index);
}

bool CheckListModel::setChecked(int index, bool checked)
{
    if (m_source) {
        // An unchanged check returns false and raises no signal.
        if (index < 0 || index >= count() || m_source->checked(index) == checked)
            return false;
        m_source->setChecked(index, checked);
        const QModelIndex mi = createIndex(index, 0);
        emit dataChanged(mi, mi, {Qt::CheckStateRole});
        emit checkChanged(index);
        return true;
    }
    Row* r = mutableRow(index);
    if (!r || r->checked == checked)
        return false;
    r->checked = checked;
    // A pending row is unknown to views, so only checkChanged goes out for it.
    if (static_cast<std::size_t>(index) < m_rows.size()) {
        const QModelIndex mi = createIndex(index, 0);
        emit dataChanged(mi, mi, {Qt::CheckStateRole});
    }
    emit checkChanged(index);
    return true;
}

int CheckListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_source ? count() : static_cast<int>(m_rows.size());
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const
{
    if (m_source) {
        if (!index.isValid() || index.row() >= count())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        // The tooltip gives the whole text, which the view may elide.
        case Qt::ToolTipRole:
            return m_source->text(index.row());
        case Qt::CheckStateRole:
            return m_source->checked(index.row()) ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }
    // Views see shown rows only; a pending row's index gets an empty value here.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    const Row& r = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return r.text;
    case Qt::CheckStateRole:
        return r.checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // userChecking goes out before the change so a listener can act first. True is returned even
    // when the check already had that value.
    emit userChecking(index.row());
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every row can be checked and selected; no flag allows editing its text.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

} // namespace tessivane::windows
