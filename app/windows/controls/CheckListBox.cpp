/*
 * Puts a single-selection QListView over a CheckListModel across the whole control and raises
 * ItemCheck on each check change the model reports. Rows from AddItem wait in the model until a
 * single-shot timer fires on the event loop's next pass, so a burst of additions reaches the view
 * in one insertion. Clear and ShowRows stop that timer because they drop the waiting rows
 * themselves.
 */
#include "app/windows/controls/CheckListBox.h"

#include "app/windows/controls/CheckListModel.h"

#include <QListView>

namespace tessivane::windows {

CheckListBox::CheckListBox(QWidget* parent)
    : TextColourControl(parent, DefaultBackColor, DefaultForeColor), m_model(new CheckListModel(this)),
      m_view(new QListView(this))
{
    m_view->setModel(m_model);
    // Every row takes the first row's height, so the view need not measure each row of a long
    // list.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long paths keep both their start and their file name in sight; the
    // tip shows them whole.
    m_view->setTextElideMode(Qt::ElideMiddle);
    setFocusProxy(m_view);
    // Focus goes to the list, and the control takes the list's focus policy so it can receive
    // focus the same way.
    setFocusPolicy(m_view->focusPolicy());
    // A row whose box the user clicks becomes the current row first, so
    // that the check change is passed on as the user's.
    connect(m_model, &CheckListModel::userChecking, this,
            [this](int row) { m_view->setCurrentIndex(m_model->index(row)); });
    connect(m_model, &CheckListModel::checkChanged, this, &CheckListBox::ItemCheck);
    m_showTimer.setSingleShot(true);
    // With interval 0 the timeout comes once the caller's run of AddItem calls has returned to the
    // event loop.
    m_showTimer.setInterval(0);
    connect(&m_showTimer, &QTimer::timeout, this, &CheckListBox::showPendingRows);
    passLookTo(m_view);
}

CheckListBox::~CheckListBox() = default;

void CheckListBox::AddItem(const QString& item, const QByteArray& key)
{
    m_model->append({item, key.isNull() ? item.toUtf8() : key, false});
    // One start covers the whole burst; an active timer will show this row too.
    if (!m_showTimer.isActive())
        m_showTimer.start();
}

void CheckListBox::Clear()
{
    m_showTimer.stop();
    m_model->clear();
}

void CheckListBox::showPendingRows() { m_model->flushPending(); }

int CheckListBox::ListCount() const { return m_model->count(); }

int CheckListBox::ListIndex() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CheckListBox::setListIndex(int index)
{
    // Waiting rows are shown first, so a row just added has a view index that can become current.
    // An index below -1 or past the last row is ignored; -1 clears the current row.
    showPendingRows();
    if (index < -1 || index >= m_model->count())
        return;
    m_view->setCurrentIndex(index < 0 ? QModelIndex() : m_model->index(index));
}

QString CheckListBox::List(int index) const { return m_model->text(index); }

QByteArray CheckListBox::ItemKey(int index) const { return m_model->key(index); }

bool CheckListBox::Selected(int index) const { return m_model->checked(index); }

void CheckListBox::ShowRows(CheckListModel::Source source)
{
    m_showTimer.stop();
    m_model->setSource(std::move(source));
}

void CheckListBox::SetSelected(int index, bool checked) { m_model->setChecked(index, checked); }

void CheckListBox::lookChanged() { passLookTo(m_view); }

// The list covers the whole control at every size.
void CheckListBox::resizeEvent(QResizeEvent*) { m_view->setGeometry(rect()); }

} // namespace tessivane::windows
