/*
 * Wipes the free space of the drive under a chosen folder by handing a FreeSpaceWipe to a
 * FreeSpaceJob and following that job with a timer. START builds the wipe from the folder's text
 * and the state file, then either shows the plan's refusal or asks the start question with the
 * plan's facts. Only after a Yes does the wipe move into a job, which is started along with a 100
 * ms poll. Each tick shows progress, or calls finish once the job reports it is finished; finish
 * drops the job, restores the controls and shows the outcome. running() is just whether a job
 * exists, so the handlers and closeEvent check it before acting.
 */
#include "app/windows/frmFreeSpace.h"

#include "app/windows/HostedAccess.h"
#include "app/windows/PathText.h"
#include "app/windows/controls/TextBox.h"
#include "app/windows/frmFileSelect.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"
#include "shred/freespace/freespace.h"
#include "shred/freespace/freespacejob.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTimerEvent>

#include <sys/stat.h>

namespace tessivane::windows {

QString frmFreeSpace::Caption() { return tr("Wipe Free Space"); }

QString frmFreeSpace::StartQuestion()
{
    return tr(
        "Fill the free space of %1 (%2, %3) with random data, flush it to the storage and remove it again?\n\n"
        "While it runs, programs that write to this drive may find it full.");
}

QString frmFreeSpace::Prompt()
{
    return tr("Type or choose a folder on the drive whose free space is to be wiped, then press START.");
}

QString frmFreeSpace::StopQuestion()
{
    return tr("Are you sure you wish to stop wiping the free space? The fill is removed either way.");
}

namespace {

// The window follows the wipe this often: often enough for a smooth bar,
// seldom enough to cost nothing.
constexpr int kPollMilliseconds = 100;
constexpr int kBarMax = 100;

QString text(const std::string& s) { return QString::fromStdString(s); }

QString quotedPath(const std::string& path) { return QStringLiteral("'%1'").arg(displayPath(path)); }

} // namespace

frmFreeSpace::frmFreeSpace(QWidget* parent)
    : FormWindow(QStringLiteral("frmFreeSpace"), parent), m_stateFile(FreeSpaceWipe::DefaultStateFile())
{
    require<TextBox>(QStringLiteral("txtFolder"));
    require<TextBox>(QStringLiteral("txtStatus"));
    require<QWidget>(QStringLiteral("ProgressBar"));
    wire(QStringLiteral("btnStart"), &qelBUTTON::Click, &frmFreeSpace::btnStart_Click);
    wire(QStringLiteral("btnChoose"), &qelBUTTON::Click, &frmFreeSpace::btnChoose_Click);
    wire(QStringLiteral("btnClose"), &qelBUTTON::Click, &frmFreeSpace::btnClose_Click);
    setCancelAction([this] { btnClose_Click(); });
    setControlProperty(control(QStringLiteral("ProgressBar")), "Max", kBarMax);
    setControlProperty(control(QStringLiteral("ProgressBar")), "Value", 0);
    // The home path goes through QFile::encodeName so that it is handled like any picked path.
    // folder() applies the inverse conversion.
    setFolder(QFile::encodeName(QDir::homePath()).toStdString());
    showStatus(Prompt());
    // The default picker is a modal frmFileSelect. Its ReturnValue is empty after Cancel, which
    // btnChoose_Click treats as no choice.
    m_picker = [this] {
        frmFileSelect picker(this);
        picker.showModal();
        return picker.ReturnValue;
    };
}

frmFreeSpace::~frmFreeSpace() = default; // the job stops and removes its fill first

void frmFreeSpace::setFolder(const std::string& folder)
{
    setControlProperty(control(QStringLiteral("txtFolder")), "Text", QFile::decodeName(QByteArray::fromStdString(folder)));
}

std::string frmFreeSpace::folder() const
{
    // This re-encodes the box's text with the file-name encoding, the reverse of setFolder, so the
    // wipe gets bytes rather than display text.
    return QFile::encodeName(controlProperty(control(QStringLiteral("txtFolder")), "Text").toString()).toStdString();
}

QString frmFreeSpace::statusText() const { return controlProperty(control(QStringLiteral("txtStatus")), "Text").toString(); }

void frmFreeSpace::showStatus(const QString& status)
{
    setControlProperty(control(QStringLiteral("txtStatus")), "Text", status);
}

void frmFreeSpace::setRunning(bool running)
{
    // START and CHOOSE... keep their faces (a disabled bevel button shows
    // none) and do nothing while a wipe runs.
    setControlProperty(control(QStringLiteral("txtFolder")), "Enabled", !running);
    setControlProperty(control(QStringLiteral("btnClose")), "Caption", running ? tr("STOP") : tr("CLOSE"));
}

void frmFreeSpace::btnChoose_Click()
{
    // Choosing does nothing while a job exists.
    if (running() || !m_picker)
        return;
    std::string picked = m_picker();
    if (picked.empty())
        return;
    // A picked file stands for the folder it is in.
    struct stat st {};
    // If stat fails, the picked path is kept as it is. Worked examples: "/home/u/a.txt" becomes
    // "/home/u", and "/a.txt" (slash at 0) becomes "/". A path with no slash keeps its whole text,
    // since substr(0, npos) copies everything.
    if (::stat(picked.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        const std::size_t slash = picked.rfind('/');
        picked = slash == 0 ? std::string("/") : picked.substr(0, slash);
    }
    setFolder(picked);
}

void frmFreeSpace::btnStart_Click()
{
    if (running())
        return;
    const std::string chosen = folder();
    // The wipe is built before asking, so its Plan can drive the refusal and the question. If the
    // user declines, the unique_ptr discards the wipe on return.
    auto wipe = std::make_unique<FreeSpaceWipe>(chosen, m_stateFile);
    const FreeSpacePlan& plan = wipe->Plan();
    if (plan.refused) {
        host::showMessage(
            {this, QMessageBox::Warning, host::applicationTitle(),
             tr("The free space cannot be wiped there:") + QStringLiteral("\n\n") + displayPath(plan.reason),
             QMessageBox::Ok});
        return;
    }
    // The arguments fill %1 with the quoted folder, %2 with the described target and %3 with the
    // readable free bytes.
    QString question =
        StartQuestion().arg(quotedPath(chosen), displayPath(DescribeTarget(plan)), text(ReadableBytes(plan.freeBytes)));
    if (plan.insideMount)
        question += QStringLiteral("\n\n") + tr("Note: %1 is not a mount point: the free space filled is that of the "
                                                "file system mounted at %2.")
                                                 .arg(quotedPath(chosen), quotedPath(plan.mountPoint));
    for (const std::string& note : plan.notes)
        question += QStringLiteral("\n\n") + tr("Note: %1.").arg(text(note));
    if (host::showMessage({this, QMessageBox::Question, host::applicationTitle(), question,
                           QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes)
        return;
    // The plan is copied because the wipe moves into the job. finish still needs the plan's notes
    // after the job has been reset.
    m_plan = std::make_unique<FreeSpacePlan>(plan);
    m_job = std::make_unique<FreeSpaceJob>(std::move(wipe));
    setRunning(true);
    setControlProperty(control(QStringLiteral("ProgressBar")), "Value", 0);
    showStatus(tr("Wiping the free space of %1...").arg(quotedPath(chosen)));
    m_job->Start();
    // The poll starts only after Start, so the first tick already has a running job to ask.
    m_poll.start(kPollMilliseconds, this);
}

void frmFreeSpace::timerEvent(QTimerEvent* event)
{
    // Timers other than the poll go to the base class.
    if (event->timerId() != m_poll.timerId()) {
        FormWindow::timerEvent(event);
        return;
    }
    // This guards against a tick that arrives after finish has dropped the job.
    if (!m_job)
        return;
    if (m_job->Finished())
        finish();
    else
        showProgress();
}

void frmFreeSpace::showProgress()
{
    const FreeSpaceProgress progress = m_job->Progress();
    // Until the job reports a target or any bytes written, the bar and status stay as START set
    // them, rather than showing 0 of 0.
    if (progress.target == 0 && progress.written == 0)
        return;
    setControlProperty(control(QStringLiteral("ProgressBar")), "Value", PercentWritten(progress));
    showStatus(text(DescribeProgress(progress)));
}

QString frmFreeSpace::outcomeText(const FreeSpacePlan& plan, const FreeSpaceOutcome& out)
{
    const QString fill =
        out.removalError.empty()
            ? tr("The fill was removed; the free space is back.")
            : tr("The fill could not be removed (%1); it is removed at the next start.").arg(text(out.removalError));
    // A stop takes precedence over an error. Only a wipe that ran to its end gets the full
    // summary, and there the removal sentence appears only when removal failed.
    if (out.stopped)
        return tr("Stopped after %1. ").arg(text(ReadableBytes(out.written))) + fill;
    if (!out.error.empty())
        return tr("The wipe failed: %1. ").arg(text(out.error)) + fill;
    QStringList lines;
    lines << tr("Filled %1 of free space with random data, flushed it and removed it again.")
                 .arg(text(ReadableBytes(out.written)));
    if (!out.removalError.empty())
        lines << fill;
    if (out.unreachedBytes > 0)
        lines << tr("%1 of free space could not be reached: the file system keeps it in reserve, and old data "
                    "there may remain.")
                     .arg(text(ReadableBytes(out.unreachedBytes)));
    else
        lines << tr("Every free block the file system counted was reached.");
    for (const std::string& note : plan.notes)
        lines << tr("Note: %1.").arg(text(note));
    // Every part is joined into a single status line.
    return lines.join(QLatin1Char(' '));
}

void frmFreeSpace::finish()
{
    m_poll.stop();
    // Outcome and Failure are read before the reset, because the job owns them. An empty optional
    // sends the failure text to the status instead.
    const std::optional<FreeSpaceOutcome> outcome = m_job->Outcome();
    const std::string failure = m_job->Failure();
    m_job.reset();
    setRunning(false);
    if (outcome) {
        // The bar jumps to full only for a complete outcome. A stopped or failed wipe keeps its
        // last percentage.
        if (outcome->complete())
            setControlProperty(control(QStringLiteral("ProgressBar")), "Value", kBarMax);
        showStatus(outcomeText(*m_plan, *outcome));
    } else {
        showStatus(tr("The free space could not be wiped: %1.").arg(text(failure)));
    }
    emit wipeEnded();
    // m_closeWhenDone is set by closeEvent. Because the job is gone by now, running() is false and
    // the close is accepted this time.
    if (m_closeWhenDone)
        close();
}

bool frmFreeSpace::askToStop()
{
    return host::showMessage({this, QMessageBox::Question, host::applicationTitle(), StopQuestion(),
                              QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

void frmFreeSpace::btnClose_Click()
{
    if (!running()) {
        close();
        return;
    }
    // The stop is only requested here; the window keeps polling until the job finishes and finish
    // reports it.
    if (askToStop() && m_job)
        m_job->RequestStop();
}

void frmFreeSpace::closeEvent(QCloseEvent* event)
{
    // While the fill exists the window stays: STOP first, and the window
    // goes once the fill is removed.
    if (running()) {
        event->ignore();
        // m_closeWhenDone stops repeated close attempts from asking again while a stop is pending.
        // The close is ignored either way, and finish performs it later.
        if (!m_closeWhenDone && askToStop() && m_job) {
            m_closeWhenDone = true;
            m_job->RequestStop();
        }
        return;
    }
    FormWindow::closeEvent(event);
}

} // namespace tessivane::windows
