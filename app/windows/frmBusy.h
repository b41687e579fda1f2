#pragma once

#include "app/windows/FormWindow.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>

namespace tessivane::model {
class ShredJob;
}
namespace appcontrols {
class AdvProgressBar;
}

namespace tessivane::windows {

class AnimatedPicture;
class PlainLabel;
class TextBox;

// The progress window: the only window on the screen while a run works, and
// the run's view (overall bar, counter, current item, per-file bar) as its
// events arrive. It offers STOP, which holds the run while it asks and can
// end it.
class frmBusy : public FormWindow {
    Q_OBJECT
public:
    // Builds the window from its layout; Load() is its start-up.
    explicit frmBusy(QWidget* parent = nullptr);

    // Window load: the animation plays gears.gif from the program's data.
    void Load();

    // Shows the job's run, and holds or stops it from STOP.
    void follow(model::ShredJob& job);
    model::ShredJob* job() const;

    // True once STOP was answered Yes: the run is being ended.
    bool stopRequested() const { return m_stopRequested; }

    static constexpr char AnimationFile[] = "gears.gif";

public slots:
    void dxColorBtn1_Click();

protected:
    // Closing the window from outside (the window manager) is a STOP: the
    // same question, and the run goes on unless it is answered Yes.
    void closeEvent(QCloseEvent* event) override;

private:
    void started(qulonglong count);
    void item(qulonglong index);
    void fileTurn(qulonglong ordinal, qulonglong files);
    void current(const QByteArray& path);
    void progress(int percent);

    // The controls the run's events change, once per entry or per cent.
    appcontrols::AdvProgressBar* m_overallBar;
    PlainLabel* m_counter;
    appcontrols::AdvProgressBar* m_fileBar;
    TextBox* m_currentItem;
    AnimatedPicture* m_animation;
    // STOP's answer: Yes ends the run; either way it goes on from its pause.
    void stopAnswered(QMessageBox::StandardButton answer);

    QPointer<model::ShredJob> m_job;
    // STOP's question while it is open: one at a time, however often STOP
    // or the close box is used.
    QPointer<QMessageBox> m_question;
    bool m_stopRequested = false;
};

} // namespace tessivane::windows
