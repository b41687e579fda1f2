// Tessivane: deletes the files and folders it is started with for good,
// once the user has chosen the pass count and typed the confirmation.
//
// Exit status: 0 after a clean run or CANCEL, 1 when some items could not be
// shredded, 2 when the run was stopped.

#include "app/windows/WindowFactory.h"
#include "app/windows/frmMain.h"
#include "shred/descriptors.h"

#include <QApplication>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessivane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessivane"));
    QApplication::setApplicationVersion(QStringLiteral(TESSIVANE_VERSION));
    // The windows end the program themselves; a hidden main window during a
    // run must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllControls();
    // A walk holds a descriptor per folder level of a deep tree.
    tessivane::RaiseOpenFileLimit();

    // Each argument is one path, as the system handed it over (bytes); the
    // toolkit's own options were taken out of argv above.
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    tessivane::windows::frmMain main;
    QObject::connect(&main, &tessivane::windows::frmMain::ended, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    if (!main.Load(arguments))
        return tessivane::windows::frmMain::ExitClean;
    return QApplication::exec();
}
