#pragma once

#include "app/windows/FormWindow.h"
#include "shred/shredsurface.h"

#include "host/EventPump.h"
#include <functional>

namespace tessivane::windows {

// The progress window: the only window on the screen while a run works. It
// is the run's progress surface (overall bar, counter, current item,
// per-file bar) and offers STOP, which can end the program mid-run.
class frmBusy : public FormWindow, public ShredSurface {
    Q_OBJECT
public:
    // Builds the window from its layout; Load() is its start-up.
    explicit frmBusy(QWidget* parent = nullptr);

    // Window load: the animation plays gears.gif from the program's data.
    void Load();

    // Where the pass count comes from (the main window's slider).
    void setPassCountSource(std::function<int()> source) { m_passCount = std::move(source); }

    // Called with true before the STOP question is asked and with false when
    // it is answered No: nothing is wiped while the user is being asked.
    void setPauseHandler(std::function<void(bool paused)> handler) { m_pause = std::move(handler); }

    // True once STOP was answered Yes: the run must be abandoned.
    bool stopRequested() const { return m_stopRequested; }

    // ShredSurface
    void SetOverallMax(int max) override;
    void SetOverallValue(int value) override;
    void SetCounterCaption(const std::string& caption) override;
    void SetCurrentItem(const std::string& text) override;
    void FileProgress(int percent) override;
    void KeepResponsive() override;
    int PassCount() override;

    static constexpr int DefaultPassCount = 8;
    static constexpr char AnimationFile[] = "gears.gif";

public slots:
    void dxColorBtn1_Click();

protected:
    // Closing the window from outside (the window manager) is a STOP: the
    // same question, and the run goes on unless it is answered Yes.
    void closeEvent(QCloseEvent* event) override;

private:
    // Handles pending events (rate-limited), then abandons the run by
    // throwing StopRequested if STOP was confirmed meanwhile.
    void pump();

    // The surfaces a run writes into, once per entry or per cent.
    QWidget* m_overallBar;
    QWidget* m_counter;
    QWidget* m_fileBar;
    QWidget* m_currentItem;
    std::function<int()> m_passCount;
    std::function<void(bool)> m_pause;
    host::EventPump m_pump;
    bool m_stopRequested = false;
    bool m_asking = false;
};

} // namespace tessivane::windows
