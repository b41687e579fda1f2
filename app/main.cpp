// Tessivane: deletes the files and folders it is started with for good,
// once the user has chosen the pass count and typed the confirmation.
//
// Exit status: 0 after a clean run or CANCEL, 1 when some items could not be
// shredded (or there is no display to show the window on, or the erasure
// report could not be written or was refused before the run), 2 when the
// run was stopped, 4 when everything was shredded but old data may remain.
//
//   tessivane [--report=FILE [--force-report] [--]] [PATH]...

#include "app/model/ShredModel.h"
#include "app/windows/Translations.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmMain.h"
#include "host/MessageBoxService.h"
#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/freespace/freespace.h"
#include "shred/freespace/reserve.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitNoDisplay = 1;
constexpr int ExitReportRefused = 1;
constexpr std::string_view ReportOption = "--report=";
constexpr std::string_view ForceReportOption = "--force-report";

// The erasure report's options, only at the start: whatever follows the
// first argument that is not one of them is a path, and a "--" after them
// ends them.
struct ReportOptions {
    bool asked = false;
    std::string file;
    bool replace = false;
    std::size_t firstPath = 0; // in the arguments
};

ReportOptions reportOptions(const std::vector<std::string>& arguments)
{
    ReportOptions o;
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        if (a.starts_with(ReportOption)) {
            o.asked = true;
            o.file = a.substr(ReportOption.size());
        }
        else if (a == ForceReportOption)
            o.replace = true;
        else
            break;
    }
    if (i < arguments.size() && arguments[i] == "--")
        ++i;
    o.firstPath = i;
    return o;
}

// True when the toolkit has somewhere to show windows: an X or Wayland
// display, or a platform chosen explicitly (offscreen, for instance).
bool haveDisplay()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// The toolkit ends the process (abort, a core dump's status) when no
// platform plugin can open a display: a display named but not there, a
// Wayland session without the toolkit's Wayland plugin. While the
// application starts, its fatal message is replaced by the program's own
// and the program ends as it does without a display; its other lines (which
// say what failed) are printed as the toolkit prints them.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fputs("tessivane: no display could be opened to show the window on.\n"
               "Check DISPLAY or WAYLAND_DISPLAY; under Wayland without X the package qt6-wayland is needed.\n"
               "On a terminal, tessivane-shred shreds the same way.\n",
               stderr);
    std::_Exit(ExitNoDisplay);
}

} // namespace

int main(int argc, char** argv)
{
    // Every argument after the program's name is a path, even one that looks
    // like a toolkit option ("-reverse", "-style", "-platform"): the toolkit
    // sees only the program's name and takes its settings from the
    // environment. Paths are bytes, as the system handed them over.
    const std::vector<std::string> all(argv + 1, argv + argc);
    const ReportOptions report = reportOptions(all);
    const std::vector<std::string> arguments(all.begin() + static_cast<std::ptrdiff_t>(report.firstPath), all.end());
    if (report.asked && report.file.empty()) {
        std::fputs("tessivane: --report= needs a file name; nothing was changed\n", stderr);
        return ExitReportRefused;
    }

    if (!haveDisplay()) {
        std::fputs(
            "tessivane: there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "On a terminal, tessivane-shred shreds the same way.\n",
            stderr);
        return ExitNoDisplay;
    }

    int toolkitArgc = 1;
    qInstallMessageHandler(startupMessages);
    QApplication app(toolkitArgc, argv);
    qInstallMessageHandler(nullptr); // the toolkit's own again
    // No display name: the toolkit would append it to every window caption.
    // The name is the windows' class (WM_CLASS "tessivane", "Tessivane"),
    // which the desktop entry's StartupWMClass names, so that the window
    // manager groups the windows under the entry; under Wayland the entry's
    // own name is the windows' application id.
    QApplication::setApplicationName(QStringLiteral("Tessivane"));
    QApplication::setDesktopFileName(QStringLiteral("tessivane"));
    QApplication::setApplicationVersion(QStringLiteral(TESSIVANE_VERSION));
    // The windows end the program themselves; a hidden main window during a
    // run must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllControls();
    // The windows speak the user's language where there is a translation.
    tessivane::windows::installTranslations(app);
    tessivane::windows::useEngineMessages(QCoreApplication::applicationDirPath());
    // A walk holds a descriptor per folder level of a deep tree.
    tessivane::RaiseOpenFileLimit();
    // A free-space fill that a crash or a kill left behind is removed first,
    // after the reserve it may have left lowered is given back.
    for (const std::string& line : tessivane::RestoreLoweredReserves(
             tessivane::FreeSpaceWipe::ReserveRecordFile(tessivane::FreeSpaceWipe::DefaultStateFile())))
        std::fprintf(stderr, "tessivane: %s\n", tessivane::EscapeControlCharacters(line).c_str());
    for (const tessivane::LeftoverFill& left :
         tessivane::RemoveLeftoverFills(tessivane::FreeSpaceWipe::DefaultStateFile()))
        if (left.pending)
            std::fprintf(stderr,
                         "tessivane: the free-space fill '%s' that an earlier wipe left behind is still pending: its "
                         "disk is not mounted here now; it is removed at the first start after that disk is mounted "
                         "again\n",
                         tessivane::EscapeControlCharacters(left.path).c_str());
        else
            std::fprintf(stderr, "tessivane: %s the free-space fill '%s' that an earlier wipe left behind%s%s\n",
                         left.removed ? "removed" : "cannot remove",
                         tessivane::EscapeControlCharacters(left.path).c_str(), left.removed ? "" : ": ",
                         tessivane::EscapeControlCharacters(left.reason).c_str());

    // The program's data; the windows are its views.
    tessivane::model::ShredModel model;
    model.setReportFile(report.file, report.replace);
    tessivane::windows::frmMain main(&model);
    // The program ends when the window is left without a run, or when the
    // model has ended the run (and the windows have said how it went).
    QObject::connect(&main, &tessivane::windows::frmMain::ended, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QObject::connect(&model, &tessivane::model::ShredModel::runFinished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    // Once the arguments are in: a report refused before anything is
    // shredded (inside the selection, or taken) ends the program.
    QObject::connect(&main, &tessivane::windows::frmMain::loaded, &app, [&] {
        const auto why = model.reportRefusal();
        if (!why)
            return;
        const std::string text = "cannot write the erasure report to '" + report.file + "': " + *why +
                                 "; nothing was changed";
        std::fprintf(stderr, "tessivane: %s\n", tessivane::EscapeControlCharacters(text).c_str());
        host::showMessage({&main, QMessageBox::Warning, host::applicationTitle(),
                           QString::fromStdString(tessivane::EscapeControlCharacters(text)), QMessageBox::Ok});
        QCoreApplication::exit(ExitReportRefused);
    });
    if (!main.Load(arguments))
        return tessivane::windows::frmMain::ExitClean;
    return QApplication::exec();
}
