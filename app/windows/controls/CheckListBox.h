#pragma once

#include "app/windows/controls/CheckListModel.h"
#include "app/windows/controls/ColourControl.h"

#include <QTimer>

class QListView;

namespace tessivane::windows {


// A list box with a check box on every row, rows in the order they were
// added. Each row may carry a key (the exact bytes the host finds its item
// by) besides the text it shows. ItemCheck is raised whenever a row's check
// changes, by the user (click on the box, space bar) or by SetSelected.
//
// Built on a model and a view with rows of one height, so that a list of
// 100,000 rows fills and scrolls without delay.
class CheckListBox : public TextColourControl {
    Q_OBJECT
    Q_PROPERTY(int ListCount READ ListCount)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)
public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::Window;
    static constexpr host::OleColour DefaultForeColor = host::SysColour::WindowText;

    explicit CheckListBox(QWidget* parent = nullptr);
    ~CheckListBox() override;

    // Appends an unchecked row; without a key the row's key is its text.
    Q_INVOKABLE void AddItem(const QString& item, const QByteArray& key = {});
    Q_INVOKABLE void Clear();
    int ListCount() const;
    // The current row, -1 when there is none.
    int ListIndex() const;
    void setListIndex(int index);
    // The row's text, key and check; empty or false out of range.
    Q_INVOKABLE QString List(int index) const;
    Q_INVOKABLE QByteArray ItemKey(int index) const;
    Q_INVOKABLE bool Selected(int index) const;
    Q_INVOKABLE void SetSelected(int index, bool checked);
    // Shows rows read on demand from a list the host keeps, in place of
    // the added ones; Clear or AddItem goes back to rows of its own.
    void ShowRows(CheckListModel::Source source);

    QListView* view() const { return m_view; }

signals:
    void ItemCheck(int Item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChanged() override;

private:
    void showPendingRows();

    CheckListModel* m_model;
    QListView* m_view;
    QTimer m_showTimer; // shows rows added since the last pass of the event loop
};

} // namespace tessivane::windows
