// Drives the program's windows as main.cpp starts them, for the benchmarks.
//
//   tessivane-bench-windows startup PATH...  exits at the main window's first paint
//   tessivane-bench-windows run PATH...      then types the phrase and clicks
//                                            DELETE, as the windows' tests do,
//                                            and exits when the run has ended
//
// With TESSIVANE_BENCH_REPORT set, `run` prints the time from DELETE to the
// run's end on stderr, so the windows' share can be told from start-up.

#include "FirstPaint.h"
#include "app/windows/controls/TextBox.h"
#include "app/windows/WindowFactory.h"
#include "app/model/ShredModel.h"
#include "app/windows/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using tessivane::windows::frmMain;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: tessivane-bench-windows startup|run PATH...\n");
    return 2;
}

// Types the phrase and clicks DELETE once the main window is on the screen.
class ConfirmAtFirstPaint : public QObject {
public:
    explicit ConfirmAtFirstPaint(frmMain& main) : m_main(main) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_clicked) {
            m_clicked = true;
            QTimer::singleShot(0, &m_main, [this] { confirm(); });
        }
        return false;
    }

private:
    void confirm()
    {
        if (auto* confirm = m_main.require<tessivane::windows::TextBox>(QStringLiteral("txtConfirm")))
            confirm->setText(frmMain::ConfirmPhrase());
        // The run's end is the model's word, before the program ends.
        QObject::connect(&m_main.model(), &tessivane::model::ShredModel::runFinished, &m_main, [this] {
            if (qEnvironmentVariableIsSet("TESSIVANE_BENCH_REPORT"))
                std::fprintf(stderr, "run through the windows: %lld ms\n", static_cast<long long>(m_run.elapsed()));
        });
        m_run.start();
        QMetaObject::invokeMethod(m_main.control(QStringLiteral("btnDelete")), "Click");
    }

    frmMain& m_main;
    QElapsedTimer m_run;
    bool m_clicked = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessivane"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2)
        return usage();
    const bool run = std::strcmp(argv[1], "run") == 0;
    if (!run && std::strcmp(argv[1], "startup") != 0)
        return usage();
    registerAllControls();
    const std::vector<std::string> arguments(argv + 2, argv + argc);

    frmMain main;
    QObject::connect(&main, &frmMain::ended, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QObject::connect(&main.model(), &tessivane::model::ShredModel::runFinished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    QuitAtFirstPaint quit;
    ConfirmAtFirstPaint confirm(main);
    main.installEventFilter(run ? static_cast<QObject*>(&confirm) : &quit);
    if (!main.Load(arguments))
        return frmMain::ExitClean;
    return QApplication::exec();
}
