#include "app/windows/frmFileList.h"

#include "app/windows/PathText.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/model/ShredModel.h"
#include "app/windows/frmFileSelect.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"
#include "shred/list/cfiles.h"
#include "shred/list/protectedpaths.h"

#include <algorithm>
#include <climits>

namespace tessivane::windows {

QString frmFileList::ProtectedPathMessage() { return tr("This was not added to the list and will not be shredded:\n"); }

frmFileList::frmFileList(model::ShredModel* model, QWidget* parent)
    : FormWindow(QStringLiteral("frmFileList"), parent), m_model(model),
      m_list(require<CheckListBox>(QStringLiteral("lstFiles")))
{
    wire(QStringLiteral("lstFiles"), &CheckListBox::ItemCheck, &frmFileList::lstFiles_ItemCheck);
    wire(QStringLiteral("qelBUTTON1"), &qelBUTTON::Click, &frmFileList::qelBUTTON1_Click);
    wire(QStringLiteral("dxColorBtn1"), &qelBUTTON::Click, &frmFileList::dxColorBtn1_Click);
    // Unchecking takes effect at once, so OK is also what Escape does.
    setDefaultAction([this] { dxColorBtn1_Click(); });
    setCancelAction([this] { dxColorBtn1_Click(); });
    // The window opens with the rows in hand: the arrows and Space review them.
    if (m_list)
        m_list->setFocus(Qt::OtherFocusReason);
}

void frmFileList::setAddFilesEnabled(bool on)
{
    if (auto* addFiles = qobject_cast<qelBUTTON*>(control(QStringLiteral("qelBUTTON1"))))
        addFiles->setEnabled(on);
}

void frmFileList::Populate(const cFiles& files)
{
    CheckListBox* list = m_list;
    if (!list)
        return;
    setAddFilesEnabled(false);
    // The rows are the list's entries, read as the view shows them: nothing
    // is copied, whatever the list's length.
    CheckListModel::Source rows;
    rows.count = [&files] { return static_cast<int>(std::min<std::size_t>(files.Count(), INT_MAX)); };
    rows.text = [&files](int row) { return displayPath(files.Item(static_cast<std::size_t>(row) + 1).File()); };
    rows.key = [&files](int row) {
        return QByteArray::fromStdString(files.Item(static_cast<std::size_t>(row) + 1).Key());
    };
    rows.checked = [&files](int row) { return files.Item(static_cast<std::size_t>(row) + 1).Delete(); };
    // The check is the entry's: changed through the model, which tells the
    // windows; a picture of the window has none, and its checks stay.
    rows.setChecked = [this, &files](int row, bool on) {
        if (m_model)
            m_model->setChecked(files.Item(static_cast<std::size_t>(row) + 1).Key(), on);
    };
    list->ShowRows(std::move(rows));
    // The first row becomes current, its check left as its entry has it:
    // checking it here would bring back an entry the user had unchecked.
    if (list->ListCount() > 0)
        list->setListIndex(0);
    setAddFilesEnabled(true);
    emit filled();
}

void frmFileList::lstFiles_ItemCheck(int Item)
{
    CheckListBox* list = m_list;
    if (!list || list->ListIndex() == -1 || !m_model)
        return;
    // A row without an entry changes nothing.
    const QByteArray key = list->ItemKey(Item);
    m_model->setChecked(std::string_view(key.constData(), static_cast<std::size_t>(key.size())), list->Selected(Item));
}

std::string frmFileList::pickTarget()
{
    if (m_picker)
        return m_picker();
    // Hidden by OK or closed by Cancel; unloaded once its answer is read.
    frmFileSelect picker(this);
    picker.showModal();
    return picker.ReturnValue;
}

void frmFileList::qelBUTTON1_Click()
{
    // One addition at a time: the model takes nothing while it walks.
    if (!m_model || m_model->busy())
        return;
    const std::string picked = pickTarget();
    // The root folder, a mount point (a drive row hands over its mount
    // point) or the system's own file systems are never taken in.
    if (const auto reason = picked.empty() ? std::nullopt : ProtectedPathReason(picked)) {
        host::showMessage({this, QMessageBox::Warning, host::applicationTitle(),
                           ProtectedPathMessage() +
                               QStringLiteral("'%1' %2").arg(displayPath(picked), QString::fromStdString(*reason)),
                           QMessageBox::Ok});
    } else if (!picked.empty()) {
        // A folder is walked, a file added; anything else (it vanished
        // meanwhile) adds nothing and the rows stay as they are.
        const bool taking = m_model->takePath(picked, this, [this](const TakeResult& result) {
            if (result.kind == TakeResult::Kind::Taken)
                Populate(m_model->list());
            emit added();
        });
        if (taking)
            return;
    }
    emit added();
}

void frmFileList::dxColorBtn1_Click() { close(); }

} // namespace tessivane::windows
