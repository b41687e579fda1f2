#pragma once

#include "app/windows/FormWindow.h"

#include <functional>
#include <string>

namespace tessivane {
class cFiles;
}
namespace tessivane::model {
class ShredModel;
}

namespace tessivane::windows {

class CheckListBox;

// Lets the user review the shred list before a run: a row with a check box
// per entry, in list order; unchecking a row clears its entry's Delete flag
// at once. Add Files asks the picker for a folder or a file, has the model
// take it in (a folder's walk runs off this thread) and fills the rows again
// once it is in. Filled and shown by frmMain::PopulateViewFiles.
class frmFileList : public FormWindow {
    Q_OBJECT
public:
    // The rows are a view of `model`; without one (a picture of the window)
    // the handlers do nothing.
    explicit frmFileList(model::ShredModel* model = nullptr, QWidget* parent = nullptr);

    // Rebuilds the rows from the list: Add Files disabled meanwhile, one row
    // per entry with the entry's flag, then the first row made current.
    void Populate(const cFiles& files);

    // On the screen, shown by showModal() (which returns when it is closed).
    bool isShownModally() const { return isVisible() && isModal(); }

    // What the picker hands back (empty when nothing was picked). By
    // default the picker window is shown; tests give their own answer.
    void setPicker(std::function<std::string()> picker) { m_picker = std::move(picker); }

    // Begins the message that refuses a protected path; the path and the
    // reason follow.
    static QString ProtectedPathMessage();

signals:
    // The rows have been made again from the list.
    void filled();
    // What Add Files picked has been taken in, or not: the rows are as
    // they will stay.
    void added();

public slots:
    void lstFiles_ItemCheck(int Item);
    void qelBUTTON1_Click();
    void dxColorBtn1_Click();

private:
    std::string pickTarget();
    void setAddFilesEnabled(bool on);

    model::ShredModel* m_model;
    CheckListBox* m_list;
    std::function<std::string()> m_picker;
};

} // namespace tessivane::windows
