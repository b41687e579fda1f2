// Renders the screenshots the help window shows: the program's own windows,
// built from their layouts with sample content, framed as on a desktop and
// written as PNGs into the given folder (they are compiled into the program).
//
//   tessivane_shotgen FOLDER

#include "app/windows/HostedAccess.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/art/HelpArtwork.h"
#include "app/controls/listbox/McListBox.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmFileSelect.h"
#include "host/Fonts.h"
#include "shred/list/cfiles.h"
#include "shred/list/protectedpaths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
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
// A file a line, as a user reads the list.
// clang-format off
const char* const SampleFiles[] = {
    "/home/alex/Documents/bank-statement-2025.pdf",
    "/home/alex/Documents/tax return/receipts.ods",
    "/home/alex/Documents/tax return/summary.odt",
    "/home/alex/Documents/tax return",
    "/home/alex/Pictures/passport-scan.png",
    "/home/alex/Desktop/passwords-old.txt",
    "/home/alex/Downloads/contract-draft.docx",
};
// clang-format on
constexpr std::size_t UncheckedSample = 4;
// In the picker: the row chosen, a folder near the top of the opened drive.
constexpr int ChosenRow = 2;
constexpr int FirstRowPoint = 8;

QImage framed(QWidget& window, QSize fit)
{
    window.show();
    // Pending layout and polish events first, so the grab shows the settled window.
    QApplication::sendPostedEvents();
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
        setControlProperty(main->findChild<QWidget*>(QStringLiteral("qelBUTTON1")), "Caption",
                           QStringLiteral("View the 7 File(s)"));
        setControlProperty(main->findChild<QWidget*>(QStringLiteral("txtConfirm")), "Text",
                           QStringLiteral("Confirm Delete"));
        ok = framed(*main, MainFit).save(dir.filePath(QStringLiteral("main.png"))) && ok;
    }

    // The file list with one row unchecked.
    tessivane::cFiles files;
    for (std::size_t i = 0; i < std::size(SampleFiles); ++i)
        files.Add(SampleFiles[i], i != UncheckedSample, false);
    tessivane::windows::frmFileList list;
    list.Populate(files);
    ok = framed(list, FileListFit).save(dir.filePath(QStringLiteral("filelist.png"))) && ok;

    // The picker with the root folder's drive opened and a folder in it
    // chosen, as the user browses. Its home row names a home of no one in
    // particular, not the building machine's.
    qputenv("HOME", "/home/user");
    tessivane::windows::frmFileSelect picker;
    auto* tree = qobject_cast<appcontrols::McListBox*>(picker.control(QStringLiteral("McListBox1")));
    int rootRow = -1;
    for (int i = 0; tree && i < tree->ListCount(); ++i)
        if (tree->List(i) == QLatin1String("/"))
            rootRow = i;
    if (tree && rootRow >= 0) {
        picker.show();
        tree->setListIndex(rootRow);
        const QPointF onFirstRow(tree->clientRect().left() + FirstRowPoint,
                                 tree->clientRect().top() + FirstRowPoint + rootRow * tree->rowPitch());
        QMouseEvent open(QEvent::MouseButtonDblClick, onFirstRow, tree->mapToGlobal(onFirstRow), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree, &open);
        // A folder that could be picked (not one of the system's own).
        int chosen = std::min(rootRow + ChosenRow, tree->ListCount() - 1);
        while (chosen + 1 < tree->ListCount() && tessivane::ProtectedPathReason(tree->List(chosen).toStdString()))
            ++chosen;
        tree->setListIndex(chosen);
    }
    ok = framed(picker, PickerFit).save(dir.filePath(QStringLiteral("picker.png"))) && ok;

    if (!ok) {
        std::fprintf(stderr, "tessivane_shotgen: cannot write the screenshots\n");
        return 1;
    }
    return 0;
}
