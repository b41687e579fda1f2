// tessivane-bench-listbox FOLDER [ENTRIES]
//
// Makes FOLDER/many with ENTRIES (default 100,000) empty files when it is not
// there yet, then measures, all in one run:
//   - `ls -f` of that folder (the system's plain listing, best of 5);
//   - the browser list in Mode 5 opening that folder (a double click on its
//     row) until its first rows are drawn, and until all of them are in and
//     drawn (the folder is read off the windows' thread), best of 5;
//   - scrolling: the mean time of a one-row scroll with its redraw;
//   - memory: heap bytes per row the opened folder adds;
//   - a plain list: AddItem of N and of N/2 items followed by one refresh.
// The folder must lie on the same file system as its parent's drive (the
// tree does not enter a folder on another file system).

#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/McListBox.h"
#include "host/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

using appcontrols::McListBox;
namespace lb = appcontrols::listbox;

namespace {

constexpr int Repeats = 5;
constexpr int ScrollSteps = 200;

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Heap bytes in use: unlike the resident size, it does not hide rows in
// memory that earlier work gave back to the allocator.
long heapInUse() { return static_cast<long>(mallinfo2().uordblks); }

double timeLs(const std::string& folder)
{
    double best = 1e18;
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer t;
        t.start();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            execlp("ls", "ls", "-f", folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        best = std::min(best, ms(t));
    }
    return best;
}

void makeFolder(const QString& folder, int entries)
{
    QDir().mkpath(folder);
    if (QDir(folder).entryList(QDir::Files).size() >= entries)
        return;
    const std::string base = lb::encodePath(folder);
    for (int i = 0; i < entries; ++i) {
        const std::string p = base + "/file-" + std::to_string(i) + (i % 3 == 0 ? ".txt" : i % 3 == 1 ? ".png" : "");
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd >= 0)
            ::close(fd);
    }
}

int rowOf(const McListBox& list, const QString& text)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text)
            return i;
    return -1;
}

// Opens or closes the row; an opened folder's rows have all come on return.
void doubleClick(McListBox& list, int row)
{
    list.setListIndex(row);
    const QPoint at = list.clientRect().topLeft() + QPoint(30, int((row - list.topRow() + 0.5) * list.rowPitch()));
    QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, at);
    while (list.readingFolders())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Opens the tree down to (not including) `path`; returns the row of `path`.
int openParents(McListBox& list, const QString& path)
{
    QString drive;
    for (const QString& d : lb::listDrives())
        if ((path.startsWith(d == QLatin1String("/") ? d : d + QLatin1Char('/'))) && d.size() > drive.size())
            drive = d;
    QString at = drive;
    doubleClick(list, rowOf(list, at));
    const QStringList parts = path.mid(drive.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        at = lb::joinPath(at, parts[i]);
        const int row = rowOf(list, at);
        if (row < 0)
            return -1;
        if (i + 1 < parts.size())
            doubleClick(list, row);
        else
            return row;
    }
    return -1;
}

std::unique_ptr<McListBox> pickerList()
{
    auto list = std::make_unique<McListBox>();
    list->initProperties();
    list->resize(274, 246);
    list->setMode(5);
    list->setShowIcon(true);
    list->setFullRowSelect(true);
    list->setShowHiddenFiles(true);
    list->setSelGradient(3);
    list->show();
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    host::installFontSubstitutions();
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessivane-bench-listbox FOLDER [ENTRIES]\n");
        return 2;
    }
    const int entries = argc > 2 ? std::atoi(argv[2]) : 100000;
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/many");
    makeFolder(folder, entries);

    const double ls = timeLs(lb::encodePath(folder));

    double openBest = 1e18, firstBest = 1e18, drawBest = 1e18;
    long bytesPerRow = 0;
    double scrollMean = 0;
    for (int r = 0; r < Repeats; ++r) {
        auto list = pickerList();
        const int row = openParents(*list, folder);
        if (row < 0) {
            std::fprintf(stderr, "cannot reach %s in the tree (another file system?)\n", qPrintable(folder));
            return 1;
        }
        const int before = list->ListCount();
        const long heap = heapInUse();
        QElapsedTimer t;
        double firstMs = -1;
        const auto first = QObject::connect(list.get(), &McListBox::rowsInserted, list.get(), [&] {
            if (firstMs < 0)
                firstMs = ms(t); // the rows are put in; the refresh and draw follow at once
        });
        t.start();
        doubleClick(*list, row); // ExpandToggle, DbClick, then the batches, each refreshed and drawn
        const double openMs = ms(t);
        QObject::disconnect(first);
        openBest = std::min(openBest, openMs);
        firstBest = std::min(firstBest, firstMs);
        const int added = list->ListCount() - before;
        if (added < entries) {
            std::fprintf(stderr, "only %d rows added\n", added);
            return 1;
        }
        bytesPerRow = (heapInUse() - heap) / added;
        std::printf("round %d: first rows %.1f ms, all %.1f ms\n", r + 1, firstMs, openMs);
        t.restart();
        list->DrawList();
        drawBest = std::min(drawBest, ms(t));
        t.restart();
        for (int i = 0; i < ScrollSteps; ++i)
            list->scrollVertical(lb::LineDown);
        scrollMean = ms(t) / ScrollSteps;
    }

    auto fill = [](int n, int sortOrder = 0) {
        auto list = std::make_unique<McListBox>();
        list->initProperties();
        list->resize(274, 246);
        list->setAutoRefresh(false);
        list->setSortOrder(sortOrder);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i)
            list->AddItem(QStringLiteral("item %1").arg(i));
        list->Refresh();
        return ms(t);
    };
    const double fullFill = fill(entries), halfFill = fill(entries / 2);
    const double sortedFill = fill(entries, -1);

    std::printf("entries: %d\n", entries);
    std::printf("ls -f: %.1f ms\n", ls);
    std::printf("open in Mode 5, first rows: %.1f ms\n", firstBest);
    std::printf("open in Mode 5 (list + draw): %.1f ms (%.2fx ls -f)\n", openBest, openBest / ls);
    std::printf("one full redraw: %.2f ms\n", drawBest);
    std::printf("one-row scroll with redraw: %.2f ms\n", scrollMean);
    std::printf("memory: %ld heap bytes per row\n", bytesPerRow);
    std::printf("Mode 0 AddItem + Refresh: %d items %.1f ms, %d items %.1f ms (ratio %.2f)\n", entries, fullFill,
                entries / 2, halfFill, fullFill / halfFill);
    std::printf("Mode 0 AddItem + Refresh, ascending order: %d items %.1f ms\n", entries, sortedFill);
    return 0;
}
