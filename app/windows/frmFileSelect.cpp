#include "app/windows/frmFileSelect.h"

#include "app/controls/listbox/McListBox.h"
#include "facetkit/qelBUTTON.h"

namespace tessivane::windows {

frmFileSelect::frmFileSelect(QWidget* parent) : FormWindow(QStringLiteral("frmFileSelect"), parent)
{
    // The window opens with the tree in hand.
    if (QWidget* list = require<appcontrols::McListBox>(QStringLiteral("McListBox1")))
        list->setFocus(Qt::OtherFocusReason);
    wire(QStringLiteral("btnSave"), &qelBUTTON::Click, &frmFileSelect::btnSave_Click);
    wire(QStringLiteral("btnCancel"), &qelBUTTON::Click, &frmFileSelect::btnCancel_Click);
    // The window has no close button: Escape is how a keyboard leaves it,
    // as Cancel does; Return picks the current row as OK does.
    setDefaultAction([this] { btnSave_Click(); });
    setCancelAction([this] { btnCancel_Click(); });
}

void frmFileSelect::btnSave_Click()
{
    // The row's path as bytes: a name that is not UTF-8 comes back exactly.
    std::string picked;
    if (auto* list = qobject_cast<appcontrols::McListBox*>(control(QStringLiteral("McListBox1")))) {
        try {
            picked = list->TextPath();
        } catch (...) {
            picked.clear(); // a failed read counts as nothing picked
        }
    }
    if (picked.empty())
        return;
    ReturnValue = picked;
    hide();
}

void frmFileSelect::btnCancel_Click()
{
    ReturnValue.clear();
    close();
}

} // namespace tessivane::windows
