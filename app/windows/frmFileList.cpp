#include "app/windows/frmFileList.h"

#include "app/windows/HostedAccess.h"
#include "app/windows/PathText.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/frmFileSelect.h"
#include "app/windows/frmMain.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"
#include "shred/cfiles.h"
#include "shred/errors.h"
#include "shred/protectedpaths.h"

namespace tessivane::windows {

const QString frmFileList::ProtectedPathMessage =
    QStringLiteral("This was not added to the list and will not be shredded:\n");

frmFileList::frmFileList(frmMain* owner, QWidget* parent)
    : FormWindow(QStringLiteral("frmFileList"), parent), m_owner(owner),
      m_list(require<CheckListBox>(QStringLiteral("lstFiles")))
{
    wire(QStringLiteral("lstFiles"), &CheckListBox::ItemCheck, &frmFileList::lstFiles_ItemCheck);
    wire(QStringLiteral("qelBUTTON1"), &qelBUTTON::Click, &frmFileList::qelBUTTON1_Click);
    wire(QStringLiteral("dxColorBtn1"), &qelBUTTON::Click, &frmFileList::dxColorBtn1_Click);
    // Unchecking takes effect at once, so OK is also what Escape does.
    setDefaultAction([this] { dxColorBtn1_Click(); });
    setCancelAction([this] { dxColorBtn1_Click(); });
}

void frmFileList::setAddFilesEnabled(bool on)
{
    setControlProperty(control(QStringLiteral("qelBUTTON1")), "Enabled", on);
}

void frmFileList::Populate(const cFiles& files)
{
    auto* list = qobject_cast<CheckListBox*>(m_list);
    if (!list)
        return;
    setAddFilesEnabled(false);
    list->Clear();
    // No row is current while the rows are made, so the check handler
    // passes nothing back.
    int row = 0;
    for (const cFile& entry : files) {
        list->AddItem(displayPath(entry.File()), QByteArray::fromStdString(entry.Key()));
        list->SetSelected(row++, entry.Delete());
    }
    // The first row becomes current, its check left as its entry has it:
    // checking it here would bring back an entry the user had unchecked.
    if (list->ListCount() > 0)
        list->setListIndex(0);
    setAddFilesEnabled(true);
}

void frmFileList::lstFiles_ItemCheck(int Item)
{
    auto* list = qobject_cast<CheckListBox*>(m_list);
    if (!list || list->ListIndex() == -1 || !m_owner || !m_owner->oFiles)
        return;
    const QByteArray key = list->ItemKey(Item);
    try {
        m_owner->oFiles->Item(std::string_view(key.constData(), static_cast<std::size_t>(key.size())))
            .setDelete(list->Selected(Item));
    } catch (const NotFoundError&) {
        // A row without an entry changes nothing.
    }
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
    // One addition at a time: a folder walk keeps the window responsive.
    if (m_adding || !m_owner || !m_owner->oFS)
        return;
    m_adding = true;
    const std::string picked = pickTarget();
    // The root folder, a mount point (a drive row hands over its mount
    // point) or the system's own file systems are never taken in.
    if (const auto reason = picked.empty() ? std::nullopt : ProtectedPathReason(picked)) {
        host::showMessage(
            {this, QMessageBox::Warning, host::applicationTitle(),
             ProtectedPathMessage + QStringLiteral("'%1' %2").arg(displayPath(picked), QString::fromStdString(*reason)),
             QMessageBox::Ok});
    } else if (!picked.empty()) {
        if (m_owner->oFS->FolderExists(picked)) {
            m_owner->EnumerateFolder(picked);
            m_owner->PopulateViewFiles();
        } else if (m_owner->oFS->FileExists(picked)) {
            m_owner->AddToList(picked);
            m_owner->PopulateViewFiles();
        }
        // Anything else (it vanished meanwhile) adds nothing.
    }
    m_adding = false;
}

void frmFileList::dxColorBtn1_Click() { close(); }

void frmFileList::showModal()
{
    m_modal = true;
    FormWindow::showModal();
    m_modal = false;
}

} // namespace tessivane::windows
