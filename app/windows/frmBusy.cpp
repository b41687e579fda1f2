#include "app/windows/frmBusy.h"

#include "app/windows/DataFiles.h"
#include "app/windows/HostedAccess.h"
#include "app/windows/PathText.h"
#include "app/windows/controls/AnimatedPicture.h"
#include "app/windows/controls/PlainLabel.h"
#include "app/windows/controls/TextBox.h"
#include "app/controls/AdvProgressBar.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"
#include "shred/errors.h"

#include <QCloseEvent>

namespace tessivane::windows {

frmBusy::frmBusy(QWidget* parent)
    : FormWindow(QStringLiteral("frmBusy"), parent),
      m_overallBar(require<appcontrols::AdvProgressBar>(QStringLiteral("dxProgressBar1"))),
      m_counter(require<PlainLabel>(QStringLiteral("lblAllFiles"))),
      m_fileBar(require<appcontrols::AdvProgressBar>(QStringLiteral("ProgressBar"))),
      m_currentItem(require<TextBox>(QStringLiteral("txtFile")))
{
    require<AnimatedPicture>(QStringLiteral("Gif89a1"));
    wire(QStringLiteral("dxColorBtn1"), &qelBUTTON::Click, &frmBusy::dxColorBtn1_Click);
    // Escape is STOP, question and all; Return presses nothing here.
    setCancelAction([this] { dxColorBtn1_Click(); });
}

void frmBusy::Load()
{
    setControlProperty(control(QStringLiteral("Gif89a1")), "FileName", DataFilePath(QLatin1String(AnimationFile)));
}

void frmBusy::SetOverallMax(int max) { setControlProperty(m_overallBar, "Max", max); }

void frmBusy::SetOverallValue(int value) { setControlProperty(m_overallBar, "Value", value); }

void frmBusy::SetCounterCaption(const std::string& caption)
{
    setControlProperty(m_counter, "Caption", QString::fromStdString(caption));
}

void frmBusy::SetCurrentItem(const std::string& text)
{
    // Paths are bytes as on disk; shown as every window shows a path.
    setControlProperty(m_currentItem, "Text", displayPath(text));
}

void frmBusy::FileProgress(int percent)
{
    setControlProperty(m_fileBar, "Value", percent);
    pump();
}

void frmBusy::KeepResponsive() { pump(); }

int frmBusy::PassCount() { return m_passCount ? m_passCount() : DefaultPassCount; }

void frmBusy::pump()
{
    m_pump();
    if (m_stopRequested)
        throw StopRequested{};
}

void frmBusy::dxColorBtn1_Click()
{
    // One question at a time, however often STOP or the close box is used.
    if (m_asking || m_stopRequested)
        return;
    m_asking = true;
    // The run's own file waits while this question is open (it is asked from
    // inside the run's calls); the files wiped ahead wait here.
    if (m_pause)
        m_pause(true);
    const auto answer = host::showMessage({this, QMessageBox::Question, host::applicationTitle(),
                                           QStringLiteral("Are you sure you wish to cancel shredding the file(s)?"),
                                           QMessageBox::Yes | QMessageBox::No});
    m_asking = false;
    if (answer == QMessageBox::Yes)
        m_stopRequested = true;
    else if (m_pause)
        m_pause(false);
}

void frmBusy::closeEvent(QCloseEvent* event)
{
    // The window stays: the run ends only through the STOP question.
    event->ignore();
    dxColorBtn1_Click();
}

} // namespace tessivane::windows
