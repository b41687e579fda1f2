#include "app/windows/frmMain.h"

#include "app/model/ShredJob.h"
#include "app/windows/CountedWords.h"
#include "app/windows/DesktopNotification.h"
#include "app/windows/InputHold.h"
#include "app/windows/PathText.h"
#include "app/windows/controls/TextBox.h"
#include "app/windows/frmBusy.h"
#include "app/windows/frmErrorList.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmFreeSpace.h"
#include "app/windows/frmHelp.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"
#include "labelctl/Markup.h"
#include "labelctl/rkLABEL.h"
#include "shred/report/erasurereport.h"
#include "shred/system/errors.h"
#include "shred/list/intake.h"
#include "shred/storage/storage.h"
#include "sliderctl/rkSLIDER.h"
#include "shred/system/escaping.h"

#include <QCloseEvent>
#include <QFile>

namespace tessivane::windows {

const QString frmMain::FirstRunWord = QStringLiteral("firstrun");
QString frmMain::FirstRunQuestion()
{
    return tr("It appears to be your first time running this application.\nWould you like to view the help?");
}

QString frmMain::ConfirmPhrase() { return tr("Confirm Delete"); }

QString frmMain::PassesName() { return tr("Number of passes"); }

QString frmMain::ConfirmationName() { return tr("Confirmation"); }

QString frmMain::NoFilesWarning()
{
    return tr("There are no files to delete. In order to add files click the 'Add\\View Files' button.");
}

QString frmMain::EnterPhraseWarning()
{
    return tr("Please enter the words '%1' in order to shred these files. Otherwise, click 'Cancel' to not delete "
              "these files.")
        .arg(ConfirmPhrase());
}

QString frmMain::NotTakenMessage() { return tr("These were not added to the list and will not be shredded:\n"); }

QString frmMain::notTakenLine(const std::string& path, const TakeResult& result)
{
    // A refusal's reason reads on from the name ("'/' refused: ..."); the
    // system's own reasons follow a colon, as the front end writes them.
    const QString name = QStringLiteral("'%1'").arg(displayPath(path));
    const QString reason = QString::fromStdString(result.reason);
    return result.kind == TakeResult::Kind::Refused ? name + QLatin1Char(' ') + reason
                                                    : name + QStringLiteral(": ") + reason;
}

namespace {
// Blanks (spaces) removed at both ends; other characters count as typed.
QString withoutOuterBlanks(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}
} // namespace

frmMain::frmMain(model::ShredModel* model, QWidget* parent)
    : FormWindow(QStringLiteral("frmMain"), parent),
      m_ownModel(model ? nullptr : std::make_unique<model::ShredModel>()), m_model(model ? model : m_ownModel.get()),
      m_confirm(require<TextBox>(QStringLiteral("txtConfirm"))),
      m_passes(require<sliderctl::rkSLIDER>(QStringLiteral("slTimes"))),
      m_passesLine(require<labelctl::rkLABEL>(QStringLiteral("lblShredTimes"))),
      m_instruction(require<labelctl::rkLABEL>(QStringLiteral("rkLABEL1"))),
      m_listButton(require<qelBUTTON>(QStringLiteral("qelBUTTON1"))),
      m_inputHold(new InputHold(*m_model, this))
{
    wire(QStringLiteral("slTimes"), &sliderctl::rkSLIDER::Change, &frmMain::slTimes_Change);
    wire(QStringLiteral("slTimes"), &sliderctl::rkSLIDER::MouseUp, &frmMain::slTimes_MouseUp);
    wire(QStringLiteral("qelBUTTON1"), &qelBUTTON::Click, &frmMain::qelBUTTON1_Click);
    wire(QStringLiteral("btnDelete"), &qelBUTTON::Click, &frmMain::btnDelete_Click);
    wire(QStringLiteral("btnCancel"), &qelBUTTON::Click, &frmMain::btnCancel_Click);
    wire(QStringLiteral("cmdHelp"), &qelBUTTON::Click, &frmMain::cmdHelp_Click);
    wire(QStringLiteral("btnFreeSpace"), &qelBUTTON::Click, &frmMain::btnFreeSpace_Click);
    // Return starts DELETE only with the phrase exactly right; otherwise it
    // does nothing at all (no warning: it may have been pressed by mistake).
    setDefaultAction([this] {
        if (typedPhrase() == ConfirmPhrase())
            btnDelete_Click();
    });
    setCancelAction([this] { btnCancel_Click(); });
    nameForAssistiveTechnology();
    connect(m_model, &model::ShredModel::listChanged, this, &frmMain::updateListButton);
    connect(m_model, &model::ShredModel::runEnded, this, &frmMain::runEnded);

    m_showErrors = [this](const ErrorLog& log) {
        frmErrorList list(this);
        list.Fill(log);
        list.setReport(m_model->reportWriter());
        list.showModal();
    };
    m_showHelp = [] {
        frmHelp help;
        help.showModal();
    };
    m_notifyEnd = [](const QString& text) { DesktopNotification::sendToSession(text); };
}

frmMain::~frmMain() = default;

bool frmMain::firstRunTest(const std::vector<std::string>& arguments) const
{
    const std::string word = FirstRunWord.toStdString();
    bool asked = false;
    for (const std::string& a : arguments)
        asked = asked || a.find(word) != std::string::npos;
    return asked && !m_firstUse.usedBefore();
}

bool frmMain::Load(const std::vector<std::string>& arguments)
{
    // 1. First run: offer the help once, then go on to the window; a first
    // start from the menu must not end with nothing shown.
    const bool firstRun = firstRunTest(arguments);
    m_firstUse.markUsed();
    if (firstRun) {
        const auto answer = host::showMessage({nullptr, QMessageBox::Question, host::applicationTitle(),
                                               FirstRunQuestion(), QMessageBox::Yes | QMessageBox::No});
        if (answer == QMessageBox::Yes && m_showHelp)
            m_showHelp();
    }

    // 2. The arguments, each one path as it is, taken in off this thread;
    // the window follows once they are in.
    m_model->takeArguments(arguments, this, [this, arguments](const std::vector<TakeResult>& results) {
        argumentsTaken(arguments, results);
    });
    return true;
}

void frmMain::argumentsTaken(const std::vector<std::string>& arguments, const std::vector<TakeResult>& results)
{
    // Every path not taken is named with its reason in one message: a
    // protected path (the root folder, mount points, the system's own file
    // systems), one that names nothing and one the system will not let us
    // examine alike.
    QStringList notTaken;
    // The first-run word itself is the program's own, not a path the user
    // meant: when nothing by that name exists it is not reported.
    for (std::size_t i = 0; i < results.size() && i < arguments.size(); ++i)
        if (results[i].kind != TakeResult::Kind::Taken &&
            !(results[i].kind == TakeResult::Kind::Missing && arguments[i] == FirstRunWord.toStdString()))
            notTaken << notTakenLine(arguments[i], results[i]);
    if (!notTaken.isEmpty())
        host::showMessage({nullptr, QMessageBox::Warning, host::applicationTitle(),
                           NotTakenMessage() + notTaken.join(QLatin1Char('\n')), QMessageBox::Ok});

    // 3. The list button.
    updateListButton();

    // 4. Shown, with the focus where the phrase is typed.
    placeOnScreen();
    show();
    if (m_model->list().Count() > 0)
        focusConfirm();
    emit loaded();
}

void frmMain::EnumerateFolder(const std::string& sDirectory) { m_model->takePath(sDirectory); }

void frmMain::AddToList(const std::string& sFile) { m_model->takePath(sFile); }

QString frmMain::listButtonCaption() const
{
    // The files that will be shredded: checked, and not folders (a folder is
    // removed once emptied, nothing in it is overwritten).
    if (m_model->list().Count() == 0)
        return tr("Add\\View Files");
    return tr("View the %1 File(s)").arg(m_model->filesToShred());
}

void frmMain::updateListButton()
{
    if (m_listButton)
        m_listButton->setCaption(listButtonCaption());
}

QString frmMain::typedPhrase() const
{
    return m_confirm ? m_confirm->Text() : QString();
}

void frmMain::nameForAssistiveTechnology()
{
    // The slider and the phrase's field have no caption of their own: the
    // labels beside them say what they are for.
    if (m_passes)
        m_passes->setAccessibleName(PassesName());
    if (m_confirm) {
        m_confirm->editor()->setAccessibleName(ConfirmationName());
        if (m_instruction)
            m_confirm->editor()->setAccessibleDescription(labelctl::plainText(m_instruction->Caption()));
    }
}

void frmMain::focusConfirm()
{
    if (m_confirm)
        m_confirm->setFocus(Qt::OtherFocusReason);
}

int frmMain::passCount() const { return m_passes ? m_passes->Value() : 0; }

void frmMain::slTimes_Change()
{
    if (m_passesLine)
        m_passesLine->setCaption(tr("You will shred files <b>%1</b> times.").arg(passCount()));
}

void frmMain::slTimes_MouseUp(short&, short&, float&, float&)
{
    // Re-places the arrow exactly at the value it stands for.
    if (m_passes)
        m_passes->setValue(passCount());
}

void frmMain::PopulateViewFiles()
{
    setCursor(Qt::WaitCursor);
    const bool refresh = m_fileList && m_fileList->isShownModally();
    if (!m_fileList) {
        m_fileList = std::make_unique<frmFileList>(m_model, this);
        // Filled here and again by its own Add Files.
        connect(m_fileList.get(), &frmFileList::filled, this, [this] {
            if (m_fileListObserver)
                m_fileListObserver(*m_fileList);
        });
    }
    m_fileList->Populate(m_model->list());
    // Already on the screen (Add Files refreshing it): the rows are new,
    // the window stays as it is.
    if (refresh)
        return;
    m_fileList->showModal();
    m_fileList.reset();
    unsetCursor();
}

void frmMain::qelBUTTON1_Click()
{
    PopulateViewFiles();
    focusConfirm();
    updateListButton();
}

frmHelp* frmMain::helpWindow() const { return m_help.data(); }

void frmMain::cmdHelp_Click()
{
    // Without blocking, owned by this window so that it stays in front of
    // it; a second HELP brings the open one forward.
    if (!m_help) {
        m_help = new frmHelp(this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
        m_help->placeOnScreen();
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void frmMain::btnFreeSpace_Click()
{
    frmFreeSpace wipe(this);
    wipe.showModal();
    focusConfirm();
}

void frmMain::btnCancel_Click()
{
    hide();
    emit ended(ExitClean);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // During a run the window is hidden and the progress window decides.
    if (m_model->running()) {
        event->ignore();
        return;
    }
    FormWindow::closeEvent(event);
    if (event->isAccepted())
        btnCancel_Click();
}

void frmMain::warn(const QString& text)
{
    host::showMessage({this, QMessageBox::Warning, host::applicationTitle(), text, QMessageBox::Ok});
    focusConfirm();
}

void frmMain::btnDelete_Click()
{
    const QString typed = typedPhrase();
    if (m_model->list().Count() == 0)
        warn(NoFilesWarning());
    else if (withoutOuterBlanks(typed).isEmpty())
        warn(EnterPhraseWarning());
    else if (typed == ConfirmPhrase()) {
        if (shredOnThisStorage())
            runShred();
        else
            focusConfirm();
    } else
        warn(tr("You entered '%1'.").arg(typed) + QLatin1Char('\n') + EnterPhraseWarning());
}

bool frmMain::shredOnThisStorage()
{
    // Copy-on-write, overlay and network storage keep old data out of reach
    // of any overwrite: say so once, before anything is touched. Flash is in
    // the manual: a box on nearly every machine would teach people to ignore it.
    QStringList lines;
    for (const StorageNotice& notice : NoticeForList(m_model->list()))
        if (notice.kind != StorageKind::Flash)
            lines << QString::fromStdString(DescribeNotice(notice));
    if (lines.isEmpty())
        return true;
    const auto answer = host::showMessage({this, QMessageBox::Warning, host::applicationTitle(),
                                           lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + tr("Shred anyway?"),
                                           QMessageBox::Yes | QMessageBox::No});
    return answer == QMessageBox::Yes;
}

QString frmMain::shreddedNotice(const ShredTally& shredded)
{
    const QString what = countedFilesAndFolders(shredded);
    return what.isEmpty() ? tr("Nothing was shredded") : tr("%1 shredded").arg(what);
}

QString frmMain::stoppedText(const model::StopAccount& account)
{
    QStringList parts{tr("Shredding was stopped.")};
    const QString destroyed = countedFilesAndFolders(account.destroyed);
    parts << (destroyed.isEmpty() ? tr("Nothing was shredded before the stop.")
                                  : tr("Shredded before the stop: %1.").arg(destroyed));
    if (account.partlyOverwritten.empty()) {
        parts << tr("No file was left partly overwritten.");
    } else {
        QStringList names;
        for (const std::string& file : account.partlyOverwritten)
            names << QFile::decodeName(QByteArray::fromStdString(EscapeControlCharacters(file)));
        parts << tr("Left partly overwritten and not deleted:") + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    }
    const QString untouched = countedFilesAndFolders(account.untouched);
    if (!untouched.isEmpty())
        parts << tr("Not touched, left as they were: %1.").arg(untouched);
    if (account.failed > 0)
        parts << tr("Could not be shredded: %1, listed next.").arg(countedItems(account.failed));
    return parts.join(QStringLiteral("\n\n"));
}

void frmMain::tellStopped(const model::StopAccount& account)
{
    host::showMessage({this, QMessageBox::Warning, host::applicationTitle(), stoppedText(account), QMessageBox::Ok});
}

void frmMain::tellReportNotWritten(const std::string& why, bool beforeTheRun)
{
    const QString text = beforeTheRun ? tr("The erasure report cannot be written to '%1': %2; nothing was changed.")
                                      : tr("The erasure report cannot be written to '%1': %2.");
    host::showMessage({this, QMessageBox::Warning, host::applicationTitle(),
                       text.arg(displayPath(m_model->reportFile()), displayPath(why)), QMessageBox::Ok});
}

void frmMain::runShred()
{
    // Files added since the start may have brought the report's file into the list.
    if (const auto why = m_model->reportRefusal()) {
        tellReportNotWritten(*why, true);
        return;
    }
    model::ShredJob* job = m_model->prepareRun(passCount());
    if (!job)
        return;
    hide();
    // The run works on its own thread, owned by the model; the progress
    // window shows it and asks STOP's question. The model says when it has
    // ended.
    m_busy = std::make_unique<frmBusy>();
    m_busy->Load();
    m_busy->follow(*job);
    m_busy->placeOnScreen();
    m_busy->show();
    if (m_runObserver)
        m_runObserver(*m_busy);
    m_model->startRun();
}

void frmMain::runEnded(const RunSummary& summary)
{
    const auto& reportNotWritten = m_model->reportNotWritten();
    if (reportNotWritten)
        tellReportNotWritten(*reportNotWritten, false);
    if (m_busy)
        m_busy->hide();
    if (summary.stopped)
        // Ended at once: nothing further is touched. What was destroyed,
        // begun and left alone is said before the failures are listed.
        tellStopped(m_model->stopAccount());
    m_busy.reset();
    // What failed is shown before the program ends, rather than lost.
    if (!m_model->log().empty() && m_showErrors)
        m_showErrors(m_model->log());
    else if (!summary.stopped && !reportNotWritten && m_notifyEnd)
        // An end that shows no window: the desktop is told what was done.
        m_notifyEnd(shreddedNotice(summary.shredded));
}

} // namespace tessivane::windows
