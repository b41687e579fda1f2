#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <vector>

namespace tessivane::windows {

// The rows of a check-box list: a text to show, a key the host gave (the
// exact bytes it finds the row's item by) and a check state.
//
// Rows added one after another are kept aside and shown to the views in one
// insertion (flushPending), so filling 100,000 rows costs one layout of the
// view rather than one per row. Everything the control offers works on kept
// rows as on shown ones.
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CheckListModel(QObject* parent = nullptr);

    struct Row {
        QString text;
        QByteArray key;
        bool checked = false;
    };

    // Rows shown and kept aside.
    int count() const { return static_cast<int>(m_rows.size() + m_pending.size()); }
    void append(Row row);
    void clear();
    // Shows the rows kept aside; returns true when there were any.
    bool flushPending();

    const Row* row(int index) const;
    // Sets a row's check; returns true when it changed.
    bool setChecked(int index, bool checked);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The user is about to change a row's check through a view.
    void userChecking(int index);
    // A row's check changed (by the user or by setChecked).
    void checkChanged(int index);

private:
    Row* mutableRow(int index);

    std::vector<Row> m_rows;    // what the views know
    std::vector<Row> m_pending; // appended since, not yet shown
};

} // namespace tessivane::windows
