#pragma once

#include "app/model/RunCounts.h"
#include "app/model/ShredModel.h"
#include "app/windows/FirstUseRecord.h"
#include "app/windows/FormWindow.h"
#include "shred/list/intake.h"
#include "shred/run/exitstatus.h"
#include "shred/report/runrecord.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class qelBUTTON;
namespace labelctl {
class rkLABEL;
}
namespace sliderctl {
class rkSLIDER;
}

namespace tessivane::windows {

class TextBox;

class frmBusy;
class frmFileList;
class InputHold;
class frmHelp;

// The start-up window, a view of the program's model (the shred list and
// the last run's records). It has the model take in the program's
// arguments, lets the user choose the pass count, and has the model start
// the run once "Confirm Delete" has been typed, with the progress window as
// its view; when the model says the run has ended, it says how.
class frmMain : public FormWindow {
    Q_OBJECT
public:
    // Builds the window from its layout and connects its handlers; the
    // start-up logic is Load(). Without a model (a picture of the window, a
    // test) the window keeps one of its own.
    explicit frmMain(model::ShredModel* model = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // Window load: the first-run prompt, then the arguments are taken in
    // (off this thread) and the window is shown once they are in, with
    // `loaded`. Returns false when the program is to end without showing
    // the window.
    bool Load(const std::vector<std::string>& arguments);

    model::ShredModel& model() { return *m_model; }
    const model::ShredModel& model() const { return *m_model; }

    // Target intake, through the model (off this thread; the list button
    // follows when it is in).
    void EnumerateFolder(const std::string& sDirectory);
    void AddToList(const std::string& sFile);
    // Fills the file list window from the shred list and shows it modally;
    // while it is open (a refresh after Add Files) it only rebuilds the rows.
    void PopulateViewFiles();
    // The help window while it is shown from HELP.
    frmHelp* helpWindow() const;
    // The file list window while it is loaded (tests drive it through this).
    frmFileList* fileListWindow() const { return m_fileList.get(); }
    // Called with the file list window each time it has been filled (tests
    // answer its picker and press its buttons through this).
    void setFileListObserver(std::function<void(frmFileList&)> observer) { m_fileListObserver = std::move(observer); }

    // Where the first-use record is kept (the user's configuration folder
    // unless set otherwise).
    void setFirstUseRecord(FirstUseRecord record) { m_firstUse = std::move(record); }
    // How the error log is shown after a run (modally by default).
    void setErrorListPresenter(std::function<void(const ErrorLog&)> presenter) { m_showErrors = std::move(presenter); }
    // How the desktop is told that a run ended well (by default a desktop
    // notification, where the session has a notification service).
    void setEndNotifier(std::function<void(const QString&)> notifier) { m_notifyEnd = std::move(notifier); }
    // How the help is shown from the first-run prompt (modally by default).
    void setHelpPresenter(std::function<void()> presenter) { m_showHelp = std::move(presenter); }
    // Called with the progress window just before the run starts (tests
    // watch the surfaces through it).
    void setRunObserver(std::function<void(frmBusy&)> observer) { m_runObserver = std::move(observer); }

    // The list button's caption for the current list.
    QString listButtonCaption() const;

    // Exit statuses of the program, a run's as the engine maps them.
    static constexpr int ExitClean = ExitStatus::Clean;
    static constexpr int ExitErrors = ExitStatus::Failed;
    static constexpr int ExitStopped = ExitStatus::Stopped;
    // Everything was shredded, but some old data may remain on the storage.
    static constexpr int ExitWarned = ExitStatus::Warned;

    static const QString FirstRunWord;
    static QString FirstRunQuestion();
    static QString ConfirmPhrase();
    // The accessible names of the slider and of the phrase's field.
    static QString PassesName();
    static QString ConfirmationName();
    static QString NoFilesWarning();
    static QString EnterPhraseWarning();
    // Heads the message that names the paths not taken in.
    static QString NotTakenMessage();
    // One line of it: the path as the windows show it, and why.
    static QString notTakenLine(const std::string& path, const TakeResult& result);
    // What a run that ended well destroyed: "12 files and 3 folders shredded".
    static QString shreddedNotice(const ShredTally& shredded);
    // The box after STOP: what was destroyed, what was left partly
    // overwritten, what was not touched, and what failed before the stop.
    static QString stoppedText(const model::StopAccount& account);

signals:
    // The arguments are in and the window is on the screen.
    void loaded();
    // The program is to end with this exit status without a run (CANCEL,
    // the close box); a run's end the model tells.
    void ended(int exitStatus);

public slots:
    void slTimes_Change();
    void slTimes_MouseUp(short& Button, short& Shift, float& X, float& Y);
    void qelBUTTON1_Click();
    void btnDelete_Click();
    void btnCancel_Click();
    void cmdHelp_Click();
    // Opens the free-space wipe, modally.
    void btnFreeSpace_Click();

protected:
    // Closed from outside (the window manager): leaves as CANCEL does.
    void closeEvent(QCloseEvent* event) override;

private:
    bool firstRunTest(const std::vector<std::string>& arguments) const;
    // The report's file cannot be written; before the run nothing was changed.
    void tellReportNotWritten(const std::string& why, bool beforeTheRun);
    void updateListButton();
    void focusConfirm();
    QString typedPhrase() const;
    void nameForAssistiveTechnology();
    void warn(const QString& text);
    void runShred();
    // The model has ended the run: how it went is said here.
    void runEnded(const RunSummary& summary);
    void argumentsTaken(const std::vector<std::string>& arguments, const std::vector<TakeResult>& results);
    // After STOP: how the run left the user's choice.
    void tellStopped(const model::StopAccount& account);
    // Asks before a run on storage that overwriting cannot clear; true to go on.
    bool shredOnThisStorage();
    int passCount() const;

    FirstUseRecord m_firstUse;
    std::unique_ptr<model::ShredModel> m_ownModel;
    model::ShredModel* m_model;
    TextBox* m_confirm;
    sliderctl::rkSLIDER* m_passes;
    labelctl::rkLABEL* m_passesLine;
    labelctl::rkLABEL* m_instruction;
    qelBUTTON* m_listButton;
    // Drops the windows' input while the model walks a tree.
    InputHold* m_inputHold;
    // The run's view, while it works.
    std::unique_ptr<frmBusy> m_busy;
    std::function<void(const ErrorLog&)> m_showErrors;
    std::function<void()> m_showHelp;
    std::function<void(const QString&)> m_notifyEnd;
    std::function<void(frmBusy&)> m_runObserver;
    std::function<void(frmFileList&)> m_fileListObserver;
    std::unique_ptr<frmFileList> m_fileList;
    QPointer<frmHelp> m_help;
};

} // namespace tessivane::windows
