// Renders the screenshots the help window shows: the program's own windows,
// built from their layouts with sample content, framed as on a desktop and
// written as PNGs into the given folder (they are compiled into the program).
//
//   tessivane_shotgen FOLDER

#include "app/windows/HostedAccess.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/art/HelpArtwork.h"
#include "app/windows/frmFileList.h"
#include "host/Fonts.h"
#include "shred/cfiles.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

using tessivane::windows::setControlProperty;

// The boxes the help window gives each screenshot (twips / 15).
constexpr QSize MainFit(365, 313);
constexpr QSize FileListFit(593, 408);
constexpr QSize PickerFit(361, 278);

// A list as a user might review it.
const char* const SampleFiles[] = {
    "/home/alex/Documents/bank-statement-2025.pdf",
    "/home/alex/Documents/tax return/receipts.ods",
    "/home/alex/Documents/tax return/summary.odt",
    "/home/alex/Documents/tax return",
    "/home/alex/Pictures/passport-scan.png",
    "/home/alex/Desktop/passwords-old.txt",
    "/home/alex/Downloads/contract-draft.docx",
};
constexpr std::size_t UncheckedSample = 4;

QImage framed(QWidget& window, QSize fit)
{
    window.show();
    QApplication::processEvents();
    const QImage client = window.grab().toImage();
    window.hide();
    return tessivane::art::windowPicture(client, window.windowTitle(), window.windowIcon().pixmap(32).toImage(), fit);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessivane_shotgen FOLDER\n");
        return 2;
    }
    host::installFontSubstitutions();
    registerAllControls();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    // The main window with a list taken in and the phrase typed.
    std::unique_ptr<QWidget> main(createWindowWithoutStartup(QStringLiteral("frmMain")));
    if (main) {
        setControlProperty(main->findChild<QWidget*>(QStringLiteral("qelBUTTON1")), "Caption", QStringLiteral("View the 7 File(s)"));
        setControlProperty(main->findChild<QWidget*>(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm Delete"));
        ok = framed(*main, MainFit).save(dir.filePath(QStringLiteral("main.png"))) && ok;
    }

    // The file list with one row unchecked.
    tessivane::cFiles files;
    for (std::size_t i = 0; i < std::size(SampleFiles); ++i)
        files.Add(SampleFiles[i], i != UncheckedSample, false);
    tessivane::windows::frmFileList list;
    list.Populate(files);
    ok = framed(list, FileListFit).save(dir.filePath(QStringLiteral("filelist.png"))) && ok;

    // The picker, when the program has one.
    std::unique_ptr<QWidget> picker(createWindowWithoutStartup(QStringLiteral("frmFileSelect")));
    QImage pickerShot = picker ? framed(*picker, PickerFit) : QImage();
    if (pickerShot.isNull()) {
        pickerShot = QImage(PickerFit, QImage::Format_RGB32);
        pickerShot.fill(Qt::white);
    }
    ok = pickerShot.save(dir.filePath(QStringLiteral("picker.png"))) && ok;

    if (!ok) {
        std::fprintf(stderr, "tessivane_shotgen: cannot write the screenshots\n");
        return 1;
    }
    return 0;
}
