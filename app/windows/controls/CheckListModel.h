#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tessivane::windows {

// The rows of a check-box list: a text to show, a key the host gave (the
// exact bytes it finds the row's item by) and a check state.
//
// Rows added one after another are kept aside and shown to the views in one
// insertion (flushPending), so filling 100,000 rows costs one layout of the
// view rather than one per row. Everything the control offers works on kept
// rows as on shown ones.
//
// Or the rows are read on demand from a list the host keeps (setSource):
// nothing is copied, and a view asks only for the rows it shows, so a list
// of a million entries opens as fast as one of ten.
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CheckListModel(QObject* parent = nullptr);

    struct Row {
        QString text;
        QByteArray key;
        bool checked = false;
    };

    // Rows read from the host's list: how many, each one's text, key and
    // check, and the change of a check (made there before checkChanged).
    struct Source {
        std::function<int()> count;
        std::function<QString(int)> text;
        std::function<QByteArray(int)> key;
        std::function<bool(int)> checked;
        std::function<void(int, bool)> setChecked;
    };
    // Shows the source's rows instead of the model's own, which go.
    void setSource(Source source);

    // Rows shown and kept aside.
    int count() const
    {
        return m_source ? m_source->count() : static_cast<int>(m_rows.size() + m_pending.size());
    }
    void append(Row row);
    void clear();
    // Shows the rows kept aside; returns true when there were any.
    bool flushPending();

    // A row's text, key and check; empty or false out of range.
    QString text(int index) const;
    QByteArray key(int index) const;
    bool checked(int index) const;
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
    const Row* row(int index) const;
    Row* mutableRow(int index);

    std::vector<Row> m_rows;    // what the views know
    std::vector<Row> m_pending; // appended since, not yet shown
    std::optional<Source> m_source;
};

} // namespace tessivane::windows
