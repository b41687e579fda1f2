#pragma once

#include "app/windows/FormWindow.h"

#include <QBasicTimer>

#include <functional>
#include <memory>
#include <string>

class qelBUTTON;
namespace appcontrols {
class AdvProgressBar;
}

namespace tessivane {
class FreeSpaceJob;
struct FreeSpaceOutcome;
struct FreeSpacePlan;
} // namespace tessivane

namespace tessivane::windows {

class TextBox;

// Wipes the free space of the drive that holds a chosen folder: the folder
// is typed or picked, START asks first, the wipe runs on a thread of its own
// while a bar and a line show bytes written of the free bytes, speed and time
// left; STOP (or closing the window) ends it, and the fill is removed on
// every way out. What the wipe could not reach is said when it is over.
class frmFreeSpace : public FormWindow {
    Q_OBJECT
public:
    explicit frmFreeSpace(QWidget* parent = nullptr);
    ~frmFreeSpace() override;

    // The folder the window starts with (the home folder by default).
    void setFolder(const std::string& folder);
    std::string folder() const;
    // Where the fill is recorded while it exists (the user's state folder
    // unless set otherwise).
    void setStateFile(std::string stateFile) { m_stateFile = std::move(stateFile); }
    // How a folder is picked (the picker window by default).
    void setPicker(std::function<std::string()> picker) { m_picker = std::move(picker); }

    bool running() const { return m_job != nullptr; }
    // The text the window shows under its bar.
    QString statusText() const;

    static QString Caption();
    static QString Prompt();
    static QString StartQuestion();
    static QString StopQuestion();

signals:
    // A wipe has ended (stopped or not) and its fill was dealt with.
    void wipeEnded();

public slots:
    void btnStart_Click();
    void btnChoose_Click();
    void btnClose_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void showProgress();
    void finish();
    void showStatus(const QString& text);
    void setRunning(bool running);
    void setBarValue(int value);
    bool askToStop();
    static QString outcomeText(const FreeSpacePlan& plan, const FreeSpaceOutcome& outcome);

    TextBox* m_folderBox;
    TextBox* m_statusBox;
    appcontrols::AdvProgressBar* m_bar;
    qelBUTTON* m_closeButton;
    std::unique_ptr<FreeSpaceJob> m_job;
    std::unique_ptr<FreeSpacePlan> m_plan;
    std::string m_stateFile;
    std::function<std::string()> m_picker;
    QBasicTimer m_poll;
    bool m_closeWhenDone = false;
};

} // namespace tessivane::windows
