#include "app/windows/frmBusy.h"

#include "app/model/ShredJob.h"
#include "app/windows/DataFiles.h"
#include "app/windows/PathText.h"
#include "app/windows/controls/AnimatedPicture.h"
#include "app/windows/controls/PlainLabel.h"
#include "app/windows/controls/TextBox.h"
#include "app/controls/AdvProgressBar.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"

#include <QCloseEvent>

#include <algorithm>
#include <limits>

namespace tessivane::windows {

frmBusy::frmBusy(QWidget* parent)
    : FormWindow(QStringLiteral("frmBusy"), parent),
      m_overallBar(require<appcontrols::AdvProgressBar>(QStringLiteral("dxProgressBar1"))),
      m_counter(require<PlainLabel>(QStringLiteral("lblAllFiles"))),
      m_fileBar(require<appcontrols::AdvProgressBar>(QStringLiteral("ProgressBar"))),
      m_currentItem(require<TextBox>(QStringLiteral("txtFile"))),
      m_animation(require<AnimatedPicture>(QStringLiteral("Gif89a1")))
{
    // The main window is hidden while a run goes on, which leaves this window
    // the program's only one: a window of its own kind with a taskbar entry,
    // not a tool window, so that a window manager that minimises it anyway
    // leaves a way back to it.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    wire(QStringLiteral("dxColorBtn1"), &qelBUTTON::Click, &frmBusy::dxColorBtn1_Click);
    // Escape is STOP, question and all; Return presses nothing here.
    setCancelAction([this] { dxColorBtn1_Click(); });
}

void frmBusy::Load()
{
    if (m_animation)
        m_animation->setFileName(DataFilePath(QLatin1String(AnimationFile)));
}

void frmBusy::follow(model::ShredJob& job)
{
    m_job = &job;
    connect(&job, &model::ShredJob::started, this, &frmBusy::started);
    connect(&job, &model::ShredJob::item, this, &frmBusy::item);
    connect(&job, &model::ShredJob::fileTurn, this, &frmBusy::fileTurn);
    connect(&job, &model::ShredJob::current, this, &frmBusy::current);
    connect(&job, &model::ShredJob::progress, this, &frmBusy::progress);
}

model::ShredJob* frmBusy::job() const { return m_job.data(); }

namespace {
// The bar counts in int; a list longer than that fills it a little early.
int barSteps(qulonglong n) { return static_cast<int>(std::min<qulonglong>(n, std::numeric_limits<int>::max())); }
} // namespace

void frmBusy::started(qulonglong count)
{
    if (m_overallBar)
        m_overallBar->setMax(barSteps(count));
}

// The bar moves with every entry of the list; the counter names only the
// files that are overwritten, the same files the main window counted.
void frmBusy::item(qulonglong index)
{
    if (m_overallBar)
        m_overallBar->setValue(barSteps(index));
}

void frmBusy::fileTurn(qulonglong ordinal, qulonglong files)
{
    if (m_counter)
        m_counter->setCaption(tr("File %1 of %2").arg(ordinal).arg(files));
}

void frmBusy::current(const QByteArray& path)
{
    // Paths are bytes as on disk; shown as every window shows a path.
    if (m_currentItem)
        m_currentItem->setText(tr("File: %1").arg(displayPath(std::string_view(path.constData(), path.size()))));
}

void frmBusy::progress(int percent)
{
    if (m_fileBar)
        m_fileBar->setValue(percent);
}

void frmBusy::dxColorBtn1_Click()
{
    if (m_question || m_stopRequested)
        return;
    // The run and the files wiped ahead of it wait while this question is
    // open; the window goes on showing it meanwhile. A run that ends first
    // closes this window, and the question with it.
    if (m_job)
        m_job->setPaused(true);
    m_question = host::askMessage({this, QMessageBox::Question, host::applicationTitle(),
                                   tr("Are you sure you wish to cancel shredding the file(s)?"),
                                   QMessageBox::Yes | QMessageBox::No},
                                  [this](QMessageBox::StandardButton answer) { stopAnswered(answer); });
}

void frmBusy::stopAnswered(QMessageBox::StandardButton answer)
{
    m_question.clear(); // answered: it goes
    if (answer == QMessageBox::Yes) {
        m_stopRequested = true;
        if (m_job)
            m_job->stop();
    }
    // A stop ends the pause as well: the run ends at the point it waited.
    if (m_job)
        m_job->setPaused(false);
}

void frmBusy::closeEvent(QCloseEvent* event)
{
    // The window stays: the run ends only through the STOP question.
    event->ignore();
    dxColorBtn1_Click();
}

} // namespace tessivane::windows
