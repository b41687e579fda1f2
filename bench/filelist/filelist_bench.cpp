// The file list window over a shred list of N entries (default 100,000):
//
//   tessivane-bench-filelist [N] [ROUNDS]
//
// For each round: the main window's list button is clicked and the time to
// the list's first drawn rows is taken (the window filled from the list and
// shown); OK closes it; one entry is added and the list opened again (what
// Add Files costs, the refresh included); then, with the window open, the
// rows are scrolled a page at a time to the end, each page drawn at once,
// and the time per page is taken. Medians over the rounds are printed.
//
// The entries are made in the list directly (paths under a folder that need
// not exist): the window reads only the list.

#include "app/windows/FirstUseRecord.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QMetaObject>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using tessivane::windows::CheckListBox;
using tessivane::windows::frmFileList;
using tessivane::windows::frmMain;

namespace {

constexpr int DefaultEntries = 100000;
constexpr int DefaultRounds = 5;
constexpr int MaxPages = 20000;

std::string entryPath(int i)
{
    // Folders of 100 files, names of a typical length.
    return "/home/someone/Documents/archive/folder-" + std::to_string(i / 100) + "/scanned-page-" + std::to_string(i) +
           ".pdf";
}

// Ends the wait once the watched widget has painted.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Round {
    double openMs = 0;
    double reopenMs = 0;
    double pageMs = 0;
    int pages = 0;
};

// Clicks the list button and measures to the first painted rows; `inside`
// then runs in the open window, which it must close.
double openList(frmMain& main, const std::function<void(frmFileList&)>& inside)
{
    QElapsedTimer clock;
    double ms = -1;
    bool seen = false;
    main.setFileListObserver([&](frmFileList& list) {
        if (std::exchange(seen, true))
            return;
        auto* view = qobject_cast<CheckListBox*>(list.control(QStringLiteral("lstFiles")))->view();
        auto* watch = new PaintWatch;
        watch->setParent(&list);
        view->viewport()->installEventFilter(watch);
        // Runs once the window is on the screen with its rows drawn.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [&, watch, poll] {
            if (!watch->painted) {
                QTimer::singleShot(0, &list, *poll);
                return;
            }
            ms = clock.nsecsElapsed() / 1e6;
            inside(list);
        };
        QTimer::singleShot(0, &list, *poll);
    });
    clock.start();
    QMetaObject::invokeMethod(main.control(QStringLiteral("qelBUTTON1")), "Click");
    main.setFileListObserver({});
    return ms;
}

void pressOK(frmFileList& list) { QMetaObject::invokeMethod(list.control(QStringLiteral("dxColorBtn1")), "Click"); }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tessivane"));
    registerAllControls();
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultEntries;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRounds;

    QTemporaryDir config;
    std::vector<Round> results;
    for (int r = 0; r < rounds; ++r) {
        frmMain main;
        main.setFirstUseRecord(tessivane::windows::FirstUseRecord(config.filePath(QStringLiteral("config"))));
        main.Load({});
        // The (empty) intake runs off this thread: the list is the bench's once it is done.
        while (main.model().busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (int i = 0; i < n; ++i)
            main.model().list().Add(entryPath(i), true, false);

        Round round;
        round.openMs = openList(main, pressOK);
        main.model().list().Add(entryPath(n), true, false);
        round.reopenMs = openList(main, [&](frmFileList& list) {
            // Scrolling: a page at a time to the end, each page drawn.
            auto* view = qobject_cast<CheckListBox*>(list.control(QStringLiteral("lstFiles")))->view();
            QScrollBar* bar = view->verticalScrollBar();
            QElapsedTimer clock;
            clock.start();
            int pages = 0;
            while (bar->value() < bar->maximum() && pages < MaxPages) {
                bar->setValue(bar->value() + bar->pageStep());
                view->viewport()->repaint();
                ++pages;
            }
            round.pageMs = pages ? clock.nsecsElapsed() / 1e6 / pages : 0.0;
            round.pages = pages;
            pressOK(list);
        });
        results.push_back(round);
    }
    auto pick = [&](double Round::*field) {
        std::vector<double> v;
        for (const Round& r : results)
            v.push_back(r.*field);
        return median(v);
    };
    std::printf("file list, %d entries, median of %d rounds:\n", n, rounds);
    std::printf("  open to first drawn rows:            %8.1f ms\n", pick(&Round::openMs));
    std::printf("  reopen after one addition:           %8.1f ms\n", pick(&Round::reopenMs));
    std::printf("  scroll a page and draw it (%d pages): %8.3f ms per page\n", results.front().pages,
                pick(&Round::pageMs));
    return 0;
}
