/*
 * Runs the main window end to end on real files in the test's temporary folder and checks the
 * progress window, stop questions, exit statuses, reports and the error list form. load installs
 * observers before loading. These observers record every watched property change of the progress
 * window into changes, copy error lists into shownErrors instead of showing them, and note the
 * exit status. confirmAndDelete types the phrase, clicks DELETE and waits. Tests react in the
 * middle of a run through onChange. They queue their clicks with zero-delay timers on the progress
 * window, so each click is handled in a later pass of the event loop, not inside the signal that
 * reported the change.
 */
#include "WindowsTestSupport.h"

#include "app/model/ShredJob.h"
#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/frmBusy.h"
#include "app/windows/frmErrorList.h"
#include "app/windows/frmMain.h"
#include "app/windows/controls/ListBox.h"
#include "host/HostedControl.h"
#include "shred/run/exitstatus.h"
#include "shred/system/descriptors.h"
#include "shred/storage/storage.h"

#include <QClipboard>
#include <QFileDialog>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QApplication>
#include <QListWidget>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

using namespace tessivane::windows;

namespace {

// One change a run made on the progress window.
struct Change {
    // For the two bars, the control name plus ".Property", such as "dxProgressBar1.Max"; for the
    // label and the text box, the bare name.
    QString control;
    // The property's value read back from the control when the change was signalled.
    QVariant value;
};

// gtest builds a fresh fixture for each test, so these fields start at their defaults. A test that
// runs several times within one body resets them itself.
class RunTest : public WindowsTest {
protected:
    std::unique_ptr<frmMain> load(const std::vector<std::string>& arguments)
    {
        auto w = std::make_unique<frmMain>();
        w->setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
        // Keeps the log instead of showing the modal error list, so a run with failures ends
        // without anyone closing a window.
        w->setErrorListPresenter([this](const tessivane::ErrorLog& log) { shownErrors = log; });
        onEnd(*w, [this](int status) { endedWith = status; });
        // Everything the run writes into the progress window, as it happens.
        w->setRunObserver([this](frmBusy& busy) {
            // Kept, so that onChange callbacks can reach the progress window's controls and its
            // STOP handler.
            this->busy = &busy;
            if (holdRun) {
                // The flag makes the pause happen once per run; progress after the run is resumed
                // passes through the hook untouched.
                auto held = std::make_shared<bool>(false);
                tessivane::model::ShredJob* job = busy.job();
                job->setWorkerProgressHook([job, held](int percent) {
                    if (percent > 0 && !*held) {
                        *held = true;
                        job->setPaused(true);
                    }
                });
            }
            for (const char* name : {"dxProgressBar1", "lblAllFiles", "txtFile", "ProgressBar"}) {
                auto* c = qobject_cast<host::HostedControl*>(busy.control(QLatin1String(name)));
                // The label and the text box record only Caption and Text. The bars pass nullptr,
                // so every property they change is recorded.
                const char* shown = QByteArray(name) == "lblAllFiles" ? "Caption"
                                    : QByteArray(name) == "txtFile"   ? "Text"
                                                                      : nullptr;
                // The control is the connection's context, so the recording stops when the
                // progress window's controls are destroyed.
                QObject::connect(c, &host::HostedControl::propertyChanged, c, [this, c, name, shown](const QString& p) {
                    if (shown && p != QLatin1String(shown))
                        return;
                    changes.push_back({QLatin1String(name) + (shown ? QString() : QLatin1Char('.') + p),
                                       controlProperty(c, p.toLatin1().constData())});
                    // Called after the push, so changes.size() in the callback already counts this
                    // change.
                    if (onChange)
                        onChange(changes.back());
                });
            }
        });
        EXPECT_TRUE(loadAndWait(*w, arguments));
        return w;
    }
    // Types the phrase and presses DELETE; a run that starts is waited for
    // until the program would end.
    void confirmAndDelete(frmMain& w)
    {
        setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm Delete"));
        QMetaObject::invokeMethod(w.control(QStringLiteral("btnDelete")), "Click");
        // The wait also ends when no job exists, which happens when DELETE is refused before any
        // run starts. A test then sees endedWith still at -1.
        EXPECT_TRUE(waitUntil([&] { return !w.model().job() || endedWith != -1; }, 120000)) << "the run did not end";
    }
    QList<QVariant> valuesOf(const QString& control) const
    {
        // Values in the order they were recorded, repeats included, so tests can compare whole
        // sequences.
        QList<QVariant> out;
        for (const Change& c : changes)
            if (c.control == control)
                out << c.value;
        return out;
    }

    // Holds the run (on its own thread) at the first per cent above 0 of its
    // first file, so that the window's STOP comes while that file is wiped;
    // STOP's own answer lets it go on.
    void holdAtTheFirstFile() { holdRun = true; }

    std::vector<Change> changes;
    std::function<void(const Change&)> onChange;
    bool holdRun = false;
    frmBusy* busy = nullptr;
    tessivane::ErrorLog shownErrors;
    // -1 means the program has not ended; onEnd overwrites it with the exit status.
    int endedWith = -1;
};

tessivane::FailureRecord fileRecord(const std::string& path, const std::string& reason)
{
    // Severity and kind keep their defaults; a test that needs a warning sets severity itself.
    tessivane::FailureRecord r;
    r.path = path;
    r.reason = reason;
    return r;
}

std::string readAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // An empty string when the file cannot be opened, so a missing file compares equal to empty
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

QString fileText(const std::string& path)
{
    // The text the progress window's txtFile is expected to show for a path, decoded from the
    // local 8-bit encoding.
    return QStringLiteral("File: ") + QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

TEST_F(RunTest, ProgressWindowFollowsTheRunOfASmallTree)
{
    const std::string b1 = makeFile(QStringLiteral("A/B/b1"), 5000);
    const std::string a1 = makeFile(QStringLiteral("A/a1"), 70000);
    const std::string c = makeFile(QStringLiteral("c"), 10);
    // Not passed to the program; it must survive the run.
    const std::string outside = makeFile(QStringLiteral("outside"), 10);
    auto w = load({path(QStringLiteral("A")), c});
    MessageLog boxes;
    // The main window counts the files to be overwritten, and so does the
    // progress window's counter: the same three files.
    EXPECT_EQ(w->listButtonCaption(), QStringLiteral("View the 3 File(s)"));
    confirmAndDelete(*w);

    // Five entries: b1, B, a1, A, c; the bar moves with each of them.
    EXPECT_EQ(valuesOf(QStringLiteral("dxProgressBar1.Max")), QList<QVariant>{5});
    EXPECT_EQ(valuesOf(QStringLiteral("dxProgressBar1.Value")), (QList<QVariant>{1, 2, 3, 4, 5}));
    QList<QVariant> counter;
    for (int i = 1; i <= 3; ++i)
        counter << QStringLiteral("File %1 of 3").arg(i);
    EXPECT_EQ(valuesOf(QStringLiteral("lblAllFiles")), counter);
    EXPECT_EQ(valuesOf(QStringLiteral("txtFile")), (QList<QVariant>{fileText(b1), fileText(a1), fileText(c)}));
    // The per-file bar may report many values; only its start at 0 and its end at 100 are fixed.
    const QList<QVariant> perFile = valuesOf(QStringLiteral("ProgressBar.Value"));
    ASSERT_FALSE(perFile.isEmpty());
    EXPECT_EQ(perFile.first().toInt(), 0);
    EXPECT_EQ(perFile.last().toInt(), 100);

    EXPECT_TRUE(boxes.requests.isEmpty());
    EXPECT_FALSE(QDir(QString::fromStdString(path(QStringLiteral("A")))).exists());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(c)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outside)));
    EXPECT_TRUE(shownErrors.empty());
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    // The main window is hidden once the run has ended.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(RunTest, TheCounterSkipsUncheckedEntriesAsTheListButtonDoes)
{
    const std::string kept = makeFile(QStringLiteral("kept"), 10);
    const std::string a = makeFile(QStringLiteral("a"), 10);
    const std::string b = makeFile(QStringLiteral("b"), 10);
    auto w = load({kept, a, b});
    // Unchecked, "kept" drops out of both the button's count and the run's counter, and is not
    // deleted.
    ASSERT_TRUE(w->model().setChecked(kept, false));
    EXPECT_EQ(w->listButtonCaption(), QStringLiteral("View the 2 File(s)"));
    confirmAndDelete(*w);
    EXPECT_EQ(valuesOf(QStringLiteral("lblAllFiles")),
              (QList<QVariant>{QStringLiteral("File 1 of 2"), QStringLiteral("File 2 of 2")}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(kept)));
    EXPECT_EQ(endedWith, frmMain::ExitClean);
}

TEST_F(RunTest, ProgressWindowShowsHostileNamesByTheirBytes)
{
    const std::string dir = path(QString());
    const std::string reordering = dir + "/invoice\xe2\x80\xaetxt.exe";
    const std::string steering = dir + "/raw\x9b[2J";
    for (const std::string& name : {reordering, steering}) {
        // O_EXCL fails rather than reuse an existing file; each name holds one byte, so its wipe
        // is short.
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    auto w = load({reordering, steering});
    confirmAndDelete(*w);
    const QString shownDir = QStringLiteral("File: ") + QString::fromStdString(dir);
    // The expected text keeps the folder readable and shows each byte that may not be printed as a
    // literal "\x" escape with two uppercase hex digits.
    EXPECT_EQ(valuesOf(QStringLiteral("txtFile")),
              (QList<QVariant>{shownDir + QStringLiteral("/invoice\\xE2\\x80\\xAEtxt.exe"),
                               shownDir + QStringLiteral("/raw\\x9B[2J")}));
    struct stat st {};
    // lstat, so that a leftover entry is seen even if it were a link; failure means the name is
    // gone.
    EXPECT_NE(::lstat(reordering.c_str(), &st), 0);
    EXPECT_NE(::lstat(steering.c_str(), &st), 0);
    EXPECT_EQ(endedWith, frmMain::ExitClean);
}

TEST_F(RunTest, StopAnsweredNoLetsTheSameFileGoOn)
{
    // 4 MiB, so its passes last long enough for STOP to land in the middle of them.
    const std::string big = makeFile(QStringLiteral("big"), 4 << 20);
    const std::string small = makeFile(QStringLiteral("small"), 10);
    holdAtTheFirstFile();
    auto w = load({big, small});
    MessageLog boxes(QMessageBox::No);
    QString fileAtStop;
    std::size_t changesAtStop = 0;
    // STOP is pressed once the big file's wiping has started; the click is
    // handled in the next pump, in the middle of that file.
    onChange = [&](const Change& c) {
        // changesAtStop doubles as a once flag. The count it records also marks where the changes
        // after the stop begin.
        if (c.control == QLatin1String("ProgressBar.Value") && c.value.toInt() > 0 && changesAtStop == 0) {
            changesAtStop = changes.size();
            // Queued on the progress window, so the click is handled in a later pass of the event
            // loop and not inside the property-change handler.
            QTimer::singleShot(0, busy, [&] {
                fileAtStop = controlProperty(busy->control(QStringLiteral("txtFile")), "Text").toString();
                QMetaObject::invokeMethod(busy->control(QStringLiteral("dxColorBtn1")), "Click");
            });
        }
    };
    confirmAndDelete(*w);

    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_EQ(boxes.requests.first().text, QStringLiteral("Are you sure you wish to cancel shredding the file(s)?"));
    EXPECT_EQ(boxes.requests.first().title, QStringLiteral("Tessivane"));
    EXPECT_EQ(boxes.requests.first().icon, QMessageBox::Question);
    EXPECT_EQ(boxes.requests.first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(fileAtStop, fileText(big));
    // After the answer the big file's bar went on climbing before the next file.
    ASSERT_GT(changesAtStop, 0u);
    int laterBigValues = 0;
    // Counts per-file bar values after the stop and before the next txtFile change, which names
    // the next file. More than zero means the big file went on after the No.
    for (std::size_t i = changesAtStop; i < changes.size() && changes[i].control != QLatin1String("txtFile"); ++i)
        laterBigValues += changes[i].control == QLatin1String("ProgressBar.Value");
    EXPECT_GT(laterBigValues, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(big)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(small)));
    EXPECT_EQ(endedWith, frmMain::ExitClean);
}

TEST_F(RunTest, FailuresAreShownAndEndWithStatusOne)
{
    // A file with a second hard link is refused by the wiper (overwriting it
    // would change the other name too).
    const std::string linked = makeFile(QStringLiteral("linked"), 100);
    const std::string other = path(QStringLiteral("other-name"));
    // The second name sits outside the arguments, so the link count of "linked" is 2 and the wiper
    // refuses it.
    ASSERT_EQ(::link(linked.c_str(), other.c_str()), 0);
    const std::string fine = makeFile(QStringLiteral("fine"), 100);
    auto w = load({linked, fine});
    confirmAndDelete(*w);

    // One record, for "linked"; "fine" was wiped in the same run.
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors.front().path, linked);
    EXPECT_EQ(shownErrors.front().kind, tessivane::ItemKind::File);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(linked)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fine)));
    EXPECT_EQ(endedWith, frmMain::ExitErrors);
}

TEST_F(RunTest, TheErasureReportGoesToItsFileAfterTheRun)
{
    const std::string linked = makeFile(QStringLiteral("linked"), 100);
    ASSERT_EQ(::link(linked.c_str(), path(QStringLiteral("other-name")).c_str()), 0);
    const std::string fine = makeFile(QStringLiteral("fine"), 100);
    const std::string report = path(QStringLiteral("report.json"));
    auto w = load({linked, fine});
    w->model().setReportFile(report, false);
    confirmAndDelete(*w);

    EXPECT_EQ(endedWith, frmMain::ExitErrors);
    QFile file(QString::fromStdString(report));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither group nor others may read the report, since it lists paths.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(doc.value("program").toObject().value("name").toString(), QStringLiteral("tessivane"));
    const QJsonArray items = doc.value("items").toArray();
    ASSERT_EQ(items.size(), 2);
    // Items follow the argument order: "linked" failed first, then "fine" was shredded.
    EXPECT_EQ(items[0].toObject().value("outcome").toString(), QStringLiteral("failed"));
    EXPECT_EQ(items[1].toObject().value("outcome").toString(), QStringLiteral("shredded"));
    // The same document is what the error list saves.
    EXPECT_EQ(w->model().report(), readAll(report));
}

TEST_F(RunTest, AReportInsideTheSelectionStopsDeleteBeforeAnythingChanges)
{
    const std::string a1 = makeFile(QStringLiteral("A/a1"), 100);
    auto w = load({path(QStringLiteral("A"))});
    // The report would be written inside the folder being deleted, so DELETE is refused and no job
    // is created. That refusal is what ends confirmAndDelete's wait.
    w->model().setReportFile(path(QStringLiteral("A/report.json")), false);
    MessageLog boxes;
    confirmAndDelete(*w);
    // (A storage notice may come first where the temporary folder is on such storage.)
    ASSERT_FALSE(boxes.requests.isEmpty());
    EXPECT_TRUE(boxes.requests.back().text.contains(QStringLiteral("inside a folder to be shredded")))
        << boxes.requests.back().text.toStdString();
    // Still -1: no run started, so onEnd never fired.
    EXPECT_EQ(endedWith, -1) << "the window stays; nothing ran";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(a1)));
}

TEST_F(RunTest, ErrorListSavesTheReportWhereTheUserChooses)
{
    frmErrorList list;
    list.Fill({fileRecord("/t/a", "refused: busy")});
    list.show();
    QWidget* save = list.control(QStringLiteral("btnSave"));
    ASSERT_NE(save, nullptr);
    // The Save button stays hidden until a report is set.
    EXPECT_FALSE(save->isVisible()) << "no report, no button";
    list.setReport("{\"format\":\"tessivane-erasure-report\"}\n");
    EXPECT_TRUE(save->isVisible());
    EXPECT_EQ(controlProperty(save, "Caption").toString(), QStringLiteral("Save report\u2026"));
    // Beside Copy, in its row.
    const QWidget* copy = list.control(QStringLiteral("btnCopy"));
    EXPECT_EQ(save->geometry().top(), copy->geometry().top());
    // Same top edge, and Save ends left of where Copy begins.
    EXPECT_LT(save->geometry().right(), copy->geometry().left());

    const std::string place = path(QStringLiteral("saved.json"));
    list.setReportPlaceChooser([&] { return QString::fromStdString(place); });
    QMetaObject::invokeMethod(save, "Click");
    EXPECT_EQ(readAll(place), "{\"format\":\"tessivane-erasure-report\"}\n");
    // Saved without read permission for others, as the run's own report file is.
    EXPECT_EQ(QFile(QString::fromStdString(place)).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
    // Cancelled: nothing is written.
    list.setReportPlaceChooser([] { return QString(); });
    QMetaObject::invokeMethod(save, "Click");
    // Only saved.json is among the files in the temporary folder; the cancelled save wrote
    // nothing.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 1);
}

// Save report… through the real dialog: it opens in the documents folder
// when there is one, else in the home folder (never the working folder),
// and the toolkit keeps no history of folders behind: nothing under the
// user's configuration folder.
TEST_F(RunTest, SaveReportOpensAtHomeAndLeavesNoTrace)
{
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    // Restored at scope exit, so the redirected home and configuration folders do not leak into
    // later tests.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", homeBefore);
        qputenv("XDG_CONFIG_HOME", configBefore);
    });
    const QString home = QDir(tmp.path()).filePath(QStringLiteral("home"));
    const QString config = QDir(tmp.path()).filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(config));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString documents = home + QStringLiteral("/Documents");
    // Without Documents first, then with it. The folder, once made, stays, so this order tests
    // both cases.
    for (const bool withDocuments : {false, true}) {
        SCOPED_TRACE(withDocuments ? "with Documents" : "without");
        if (withDocuments) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        const QString folder = withDocuments ? documents : home;
        frmErrorList list;
        list.Fill({fileRecord("/t/a", "refused: busy")});
        list.setReport("{\"format\":\"tessivane-erasure-report\"}\n");
        list.show();
        QString openedIn;
        // Polls every 10 ms until the file dialog is the active modal widget. The function
        // captures itself by reference so that it can requeue itself.
        std::function<void()> answer = [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, answer);
                return;
            }
            openedIn = dialog->directory().absolutePath();
            dialog->selectFile(folder + QStringLiteral("/report.json"));
            QMetaObject::invokeMethod(dialog, "accept");
        };
        // Queued before the click, because the click returns only after the dialog closes, and so
        // the answer must already be waiting in the queue.
        QTimer::singleShot(0, answer);
        QMetaObject::invokeMethod(list.control(QStringLiteral("btnSave")), "Click");
        EXPECT_EQ(openedIn, folder);
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/report.json")));
    }
    // Nothing at all may be left in the configuration folder, hidden entries included.
    EXPECT_EQ(QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/.config/QtProject.conf")));
}

TEST_F(RunTest, ErrorListShowsMessageThenReason)
{
    frmErrorList list;
    ASSERT_TRUE(list.isBuilt()) << list.buildError().toStdString();
    // Two rows: one with a "|" in its path, one with an empty reason. ListCount is 2.
    list.Fill({fileRecord("/t/a|b", "refused: busy"), fileRecord("/t/c", "")});
    QWidget* rows = list.control(QStringLiteral("List1"));
    EXPECT_EQ(controlProperty(rows, "ListCount").toInt(), 2);
    QString first;
    // List is called by name with a return argument, just as the form's own code would read a row.
    QMetaObject::invokeMethod(rows, "List", Q_RETURN_ARG(QString, first), Q_ARG(int, 0));
    EXPECT_EQ(first, QStringLiteral("Error attempting to delete file '/t/a|b'. \u2014 refused: busy"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Some Errors Were Encountered"));
    EXPECT_EQ(controlProperty(list.control(QStringLiteral("rkLABEL1")), "Caption").toString(),
              frmErrorList::Explanation());
    // A name with a newline or an escape stays on its row, escaped.
    list.Fill({fileRecord("/t/x\ny\x1b", "refused: busy")});
    QString escaped;
    QMetaObject::invokeMethod(rows, "List", Q_RETURN_ARG(QString, escaped), Q_ARG(int, 0));
    EXPECT_EQ(escaped, QStringLiteral("Error attempting to delete file '/t/x\\ny\\x1B'. \u2014 refused: busy"));
    // Two names that differ in invalid bytes never look the same.
    list.Fill({fileRecord("/t/a\xFE", "refused: busy"), fileRecord("/t/a\xFF", "refused: busy")});
    QString fe, ff;
    QMetaObject::invokeMethod(rows, "List", Q_RETURN_ARG(QString, fe), Q_ARG(int, 0));
    QMetaObject::invokeMethod(rows, "List", Q_RETURN_ARG(QString, ff), Q_ARG(int, 1));
    // 0xFE and 0xFF are not valid UTF-8. Escaping them keeps the two rows apart, where plain
    // decoding could give both the same replacement character.
    EXPECT_NE(fe, ff);
    EXPECT_TRUE(fe.contains(QStringLiteral("\\xFE"))) << fe.toStdString();
}

TEST_F(RunTest, ErrorListShowsEachFailingItemOnceWithItsAttempts)
{
    frmErrorList list;
    const tessivane::FailureRecord line = fileRecord("/t/A/B/f", "refused: the file has 2 hard links");
    // Three identical records and one other give two rows. The repeated one is shown once, in the
    // place of its first appearance, with "(3 attempts)"; a single try gets no count.
    list.Fill({line, fileRecord("/t/g", "cannot open for writing: Permission denied"), line, line});
    QWidget* rows = list.control(QStringLiteral("List1"));
    ASSERT_EQ(controlProperty(rows, "ListCount").toInt(), 2);
    QString first;
    QMetaObject::invokeMethod(rows, "List", Q_RETURN_ARG(QString, first), Q_ARG(int, 0));
    EXPECT_EQ(
        first,
        QStringLiteral(
            "Error attempting to delete file '/t/A/B/f'. \u2014 refused: the file has 2 hard links (3 attempts)"));
    QString second;
    QMetaObject::invokeMethod(rows, "List", Q_RETURN_ARG(QString, second), Q_ARG(int, 1));
    EXPECT_EQ(second, QStringLiteral(
                          "Error attempting to delete file '/t/g'. \u2014 cannot open for writing: Permission denied"));
}

TEST_F(RunTest, ErrorListGrowsWithItsWindowAndWrapsLongRows)
{
    frmErrorList list;
    // A 303-character path with no spaces, so the row must wrap within the path itself.
    const std::string longPath = "/t/" + std::string(300, 'p');
    const tessivane::FailureRecord shortOne =
        fileRecord("/t/short",
                   "refused: the file has 2 hard links; overwriting it would change files outside the "
                   "selection");
    list.Fill({fileRecord(longPath, "cannot open for writing: Permission denied"), shortOne, shortOne});
    list.show();
    auto* box = qobject_cast<ListBox*>(list.control(QStringLiteral("List1")));
    ASSERT_NE(box, nullptr);
    const QSize laidOut = list.size();
    const QRect before = box->geometry();
    const int rowBefore = box->list()->visualItemRect(box->list()->item(0)).height();
    const int lineHeight = box->list()->fontMetrics().height();
    // The whole row is in view: it wraps onto several lines, nothing is cut.
    EXPECT_GT(rowBefore, 2 * lineHeight);
    // The tooltip carries the whole row text too.
    EXPECT_EQ(box->list()->item(0)->toolTip(), box->list()->item(0)->text());

    list.resize(laidOut + QSize(300, 200));
    // qWait(0) lets the resize and layout events run before the geometry is read.
    QTest::qWait(0);
    // The list grows by exactly what the window grew, 300 by 200, with its top-left corner fixed.
    EXPECT_EQ(box->geometry(), before.adjusted(0, 0, 300, 200));
    EXPECT_EQ(list.control(QStringLiteral("rkLABEL1"))->width(), before.width() + 300);
    // Wrapping is redone after the resize, so the shorter row height is awaited rather than read
    // at once.
    EXPECT_TRUE(waitUntil([&] { return box->list()->visualItemRect(box->list()->item(0)).height() < rowBefore; }))
        << "a wider list should need fewer lines for the row";
    EXPECT_LE(box->list()->visualItemRect(box->list()->item(0)).right(), box->list()->viewport()->width());
}

TEST_F(RunTest, ErrorListCopiesItsRowsAndClosesFromItsButtons)
{
    frmErrorList list;
    list.Fill({fileRecord("/t/a", "refused: busy"), fileRecord("/t/b", "cannot open for writing: Permission denied")});
    list.show();
    QWidget* copy = list.control(QStringLiteral("btnCopy"));
    QWidget* closer = list.control(QStringLiteral("btnClose"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(closer, nullptr);
    EXPECT_EQ(controlProperty(copy, "Caption").toString(), QStringLiteral("Copy"));
    EXPECT_EQ(controlProperty(closer, "Caption").toString(), QStringLiteral("Close"));
    // Both inside the window, below the rows.
    const QWidget* rows = list.control(QStringLiteral("List1"));
    for (const QWidget* b : {copy, closer}) {
        EXPECT_TRUE(list.rect().contains(b->geometry()));
        EXPECT_GT(b->geometry().top(), rows->geometry().bottom());
    }

    QGuiApplication::clipboard()->clear();
    QMetaObject::invokeMethod(copy, "Click");
    // Rows joined by "\n", with no newline after the last one.
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringLiteral("Error attempting to delete file '/t/a'. \u2014 refused: busy\n"
                       "Error attempting to delete file '/t/b'. \u2014 cannot open for writing: Permission denied"));

    // Resized, the buttons keep to the bottom right corner.
    const QPoint fromCorner = list.rect().bottomRight() - closer->geometry().bottomRight();
    list.resize(list.size() + QSize(120, 80));
    // After growing by 120 by 80, the Close button's offset from the bottom-right corner is
    // unchanged.
    EXPECT_EQ(list.rect().bottomRight() - closer->geometry().bottomRight(), fromCorner);

    QSignalSpy closed(&list, &FormWindow::closed);
    QMetaObject::invokeMethod(closer, "Click");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(RunTest, ClosingTheMainWindowIsCancel)
{
    const std::string file = makeFile(QStringLiteral("keep"), 100);
    auto w = load({file});
    ASSERT_TRUE(w->isVisible());
    // Closing from the window manager counts as Cancel: exit status clean and the file kept.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(RunTest, ClosingTheProgressWindowAsksAsStopDoes)
{
    // No first: that run deletes both files, so the Yes pass can create them again under the same
    // names.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // Reset by hand, because the fixture is shared by both passes.
        changes.clear();
        endedWith = -1;
        const std::string big = makeFile(QStringLiteral("big"), 4 << 20);
        const std::string small = makeFile(QStringLiteral("small"), 10);
        holdAtTheFirstFile();
        auto w = load({big, small});
        MessageLog boxes(answer);
        bool closeAccepted = true;
        bool asked = false;
        // The window manager's close arrives once the big file's wiping has started.
        onChange = [&](const Change& c) {
            if (c.control == QLatin1String("ProgressBar.Value") && c.value.toInt() > 0 && !asked) {
                asked = true;
                // close() returns false when the close is refused; the window must stay up
                // whatever the answer.
                QTimer::singleShot(0, busy, [&] { closeAccepted = busy->close(); });
            }
        };
        confirmAndDelete(*w);

        ASSERT_TRUE(asked);
        EXPECT_FALSE(closeAccepted) << "the progress window must stay up until the run ends";
        ASSERT_GE(boxes.requests.size(), 1);
        EXPECT_EQ(boxes.requests.first().text,
                  QStringLiteral("Are you sure you wish to cancel shredding the file(s)?"));
        if (answer == QMessageBox::Yes) {
            EXPECT_EQ(endedWith, frmMain::ExitStopped);
            // The file being wiped stays, and a second box names it; the
            // small one after it may have been wiped ahead already.
            EXPECT_TRUE(QFile::exists(QString::fromStdString(big)));
            // The question, then the stop account naming the big file.
            ASSERT_EQ(boxes.requests.size(), 2);
            EXPECT_TRUE(boxes.requests[1].text.startsWith(QStringLiteral("Shredding was stopped.")));
            EXPECT_TRUE(boxes.requests[1].text.contains(QFile::decodeName(QByteArray::fromStdString(big))));
        } else {
            EXPECT_EQ(boxes.requests.size(), 1);
            EXPECT_EQ(endedWith, frmMain::ExitClean);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(big)));
            EXPECT_FALSE(QFile::exists(QString::fromStdString(small)));
        }
    }
}

TEST_F(RunTest, ClosingTheErrorListEndsWithStatusOne)
{
    const std::string linked = makeFile(QStringLiteral("A/B/linked"), 100);
    ASSERT_EQ(::link(linked.c_str(), path(QStringLiteral("other-name")).c_str()), 0);
    // The program's own presenter: the modal error list.
    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    onEnd(w, [this](int status) { endedWith = status; });
    ASSERT_TRUE(loadAndWait(w, {path(QStringLiteral("A"))}));
    int rowsShown = -1;
    QTimer closer;
    // Polls every 5 ms, from inside the error list's modal loop. It records the row count of the
    // first visible error list and closes the list, which lets the run end.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<frmErrorList*>(top); list && list->isVisible()) {
                rowsShown = controlProperty(list->control(QStringLiteral("List1")), "ListCount").toInt();
                list->close();
            }
    });
    closer.start(5);
    confirmAndDelete(w);
    // One try of the file (the walks of B and A do not try it again): one row.
    EXPECT_EQ(rowsShown, 1);
    EXPECT_EQ(endedWith, frmMain::ExitErrors);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(linked)));
}

TEST_F(RunTest, WarningsAloneEndWithStatusFourAndTheLabelSaysWhichIsWhich)
{
    tessivane::FailureRecord warning = fileRecord("/t/w", "btrfs wrote the passes to new blocks (copy-on-write)");
    warning.severity = tessivane::Severity::Warning;
    const tessivane::FailureRecord error = fileRecord("/t/e", "refused: busy");
    // No records gives clean, warnings alone give warned, and any error gives errors even
    // alongside warnings.
    EXPECT_EQ(tessivane::ExitStatusFor(tessivane::OutcomeOf({})), frmMain::ExitClean);
    EXPECT_EQ(tessivane::ExitStatusFor(tessivane::OutcomeOf({warning})), frmMain::ExitWarned);
    EXPECT_EQ(tessivane::ExitStatusFor(tessivane::OutcomeOf({warning, error})), frmMain::ExitErrors);

    frmErrorList list;
    list.Fill({warning});
    EXPECT_EQ(controlProperty(list.control(QStringLiteral("rkLABEL1")), "Caption").toString(),
              frmErrorList::WarningExplanation());
    list.Fill({error, warning});
    // Errors and warnings together put both explanations in the label, errors first, joined by a
    // space.
    EXPECT_EQ(controlProperty(list.control(QStringLiteral("rkLABEL1")), "Caption").toString(),
              frmErrorList::Explanation() + QStringLiteral(" ") + frmErrorList::WarningExplanation());
}

namespace {

// Files on a disk: in memory there is no device, and files are wiped at their
// turn rather than ahead.
QString onADisk()
{
    QTemporaryDir probe;
    struct stat st {};
    // The probe folder's device is asked whether it is in memory; a failed open or stat counts as
    // not in memory.
    const tessivane::Fd fd(::open(probe.path().toLocal8Bit().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const bool inMemory = fd && ::fstat(fd.get(), &st) == 0 && tessivane::InMemoryFileSystem(fd.get(), st.st_dev);
    const QString base =
        inMemory && QDir(QStringLiteral("/var/tmp")).exists() ? QStringLiteral("/var/tmp") : QDir::tempPath();
    // A QTemporaryDir template: it replaces the X's with a unique suffix under the chosen base.
    return base + QStringLiteral("/tessivane-test-XXXXXX");
}

} // namespace

TEST_F(RunTest, NothingIsWipedAheadWhileTheStopQuestionIsOpen)
{
    QTemporaryDir disk(onADisk());
    const QString root = disk.path();
    const std::string big = root.toStdString() + "/big";
    // 8 MiB for the big file, so it is still being wiped when the question opens.
    QFile(QString::fromStdString(big)).open(QIODevice::WriteOnly);
    QFile(QString::fromStdString(big)).resize(8 << 20);
    QDir(root).mkdir(QStringLiteral("s"));
    // Files big enough to keep the workers busy for a while when the
    // question comes, small enough to be wiped ahead of the run.
    constexpr int kSmallFiles = 24;
    // 512 KiB each, 24 files, 12 MiB of small files in all.
    const QByteArray content(512 << 10, 'x');
    for (int i = 0; i < kSmallFiles; ++i) {
        QFile f(root + QStringLiteral("/s/f%1").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const auto snapshot = [&] {
        // Contents keyed by index. A changed byte or a vanished file makes two snapshots unequal.
        std::map<int, QByteArray> files;
        for (int i = 0; i < kSmallFiles; ++i) {
            QFile f(root + QStringLiteral("/s/f%1").arg(i));
            if (f.open(QIODevice::ReadOnly))
                files[i] = f.readAll();
        }
        return files;
    };
    int asked = 0;
    bool unchanged = false;
    host::setMessageInterceptor([&](const host::MessageRequest& r) {
        if (!r.text.startsWith(QStringLiteral("Are you sure")))
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        ++asked;
        const auto before = snapshot();
        // What is measured is that nothing moves while the question is
        // open: the workers are mid-wipe when it comes, and an observation
        // window of this length would see their next chunks.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        unchanged = snapshot() == before;
        return QMessageBox::No;
    });
    auto w = load({big, (root + QStringLiteral("/s")).toStdString()});
    // STOP as soon as the big file, the first entry, starts: the small files
    // have just been handed to the workers.
    bool clicked = false;
    onChange = [&](const Change& c) {
        // Fires at the first per-file bar change, even a 0, so STOP comes as the big file starts.
        if (c.control == QLatin1String("ProgressBar.Value") && !clicked) {
            clicked = true;
            // Calls the STOP handler directly instead of invoking the button's Click.
            QTimer::singleShot(0, busy, [this] { busy->dxColorBtn1_Click(); });
        }
    };
    confirmAndDelete(*w);
    // Cleared right after the run, since the interceptor captures locals of this test.
    host::setMessageInterceptor({});

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(unchanged) << "files were wiped ahead while the user was being asked";
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(big)));
    EXPECT_FALSE(QDir(root + QStringLiteral("/s")).exists());
}

TEST_F(RunTest, TheEndIsWordedWithTheRightNumbers)
{
    struct Case {
        tessivane::ShredTally shredded;
        QString notice;
    };
    // Counts are ordered files, then folders. Zero parts are left out, 1 takes the singular, and 0
    // and 0 gets its own sentence.
    const Case cases[] = {
        {{12, 3}, QStringLiteral("12 files and 3 folders shredded")},
        {{1, 1}, QStringLiteral("1 file and 1 folder shredded")},
        {{1, 0}, QStringLiteral("1 file shredded")},
        {{0, 2}, QStringLiteral("2 folders shredded")},
        {{0, 0}, QStringLiteral("Nothing was shredded")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmMain::shreddedNotice(c.shredded), c.notice);

    tessivane::model::StopAccount account;
    // One file destroyed, one file begun, 12 files and 2 folders untouched, and one failure. Each
    // part becomes its own paragraph in the expected text.
    account.destroyed = {1, 0};
    account.partlyOverwritten = {"/t/big"};
    account.untouched = {12, 2};
    account.failed = 1;
    EXPECT_EQ(frmMain::stoppedText(account),
              QStringLiteral("Shredding was stopped.\n\nShredded before the stop: 1 file.\n\n"
                             "Left partly overwritten and not deleted:\n/t/big\n\n"
                             "Not touched, left as they were: 12 files and 2 folders.\n\n"
                             "Could not be shredded: 1 item, listed next."));
    // An empty account still states both the shredded count and the partly overwritten line.
    EXPECT_EQ(frmMain::stoppedText({}), QStringLiteral("Shredding was stopped.\n\nNothing was shredded before the "
                                                       "stop.\n\nNo file was left partly overwritten."));
}

TEST_F(RunTest, ACleanRunTellsTheDesktopAndAFailingOneDoesNot)
{
    for (const bool withFailure : {false, true}) {
        SCOPED_TRACE(withFailure ? "with a failure" : "clean");
        endedWith = -1;
        // Different folders for the two passes, so the first pass's deletion does not disturb the
        // second.
        const QString folder = withFailure ? QStringLiteral("F") : QStringLiteral("C");
        const std::string a1 = makeFile(folder + QStringLiteral("/a1"), 100);
        makeFile(folder + QStringLiteral("/a2"), 100);
        if (withFailure) {
            // The outside name gives a1 a second link, so it fails and the run ends with errors.
            ASSERT_EQ(::link(a1.c_str(), path(QStringLiteral("outside-name")).c_str()), 0);
        }
        auto w = load({path(folder)});
        QStringList notices;
        w->setEndNotifier([&](const QString& text) { notices << text; });
        confirmAndDelete(*w);
        if (withFailure) {
            EXPECT_TRUE(notices.isEmpty()) << "the error list says how it ended";
            EXPECT_EQ(endedWith, frmMain::ExitErrors);
        } else {
            EXPECT_EQ(notices, QStringList{QStringLiteral("2 files and 1 folder shredded")});
            EXPECT_EQ(endedWith, frmMain::ExitClean);
        }
    }
}

// STOP answered Yes in the middle of a big file, with small files after it
// that the workers may have wiped ahead: the box's numbers are what is on the
// disk afterwards, and the failure met before the stop is listed after it.
TEST_F(RunTest, StopTellsWhatWasDestroyedBegunAndLeftAlone)
{
    QTemporaryDir disk(onADisk());
    const QString root = disk.path();
    // Written out, not sparse: a hole has no data to overwrite.
    const auto make = [&](const QString& name, qint64 bytes) {
        QFile f(root + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(QByteArray(bytes, 'x')), bytes);
        return (root + QLatin1Char('/') + name).toStdString();
    };
    // First in the arguments, so its failure happens before the stop.
    const std::string linked = make(QStringLiteral("linked"), 100);
    ASSERT_EQ(::link(linked.c_str(), (root + QStringLiteral("/other-name")).toLocal8Bit().constData()), 0);
    // Big enough that its passes take far longer than STOP takes to come.
    const std::string big = make(QStringLiteral("big"), 16 << 20);
    // Many small files: the workers wipe some ahead before STOP comes, and
    // the list goes on beyond how far ahead they may go.
    constexpr int kSmallFiles = 60;
    std::vector<std::string> smalls;
    for (int i = 0; i < kSmallFiles; ++i)
        smalls.push_back(make(QStringLiteral("small%1").arg(i), 4 << 10));
    // Files too big to be wiped ahead: the stopped run never reaches them.
    for (int i = 0; i < 3; ++i)
        smalls.push_back(make(QStringLiteral("medium%1").arg(i), 2 << 20));
    std::vector<std::string> arguments{linked, big};
    arguments.insert(arguments.end(), smalls.begin(), smalls.end());

    auto w = load(arguments);
    QStringList notices;
    w->setEndNotifier([&](const QString& text) { notices << text; });
    MessageLog boxes(QMessageBox::Yes);
    bool clicked = false;
    // STOP once the big file's overwriting has begun.
    onChange = [&](const Change& c) {
        // Only progress above 0 while txtFile names the big file counts, so STOP lands inside the
        // big file and not inside "linked".
        if (c.control == QLatin1String("ProgressBar.Value") && c.value.toInt() > 0 && !clicked &&
            controlProperty(busy->control(QStringLiteral("txtFile")), "Text") == fileText(big)) {
            clicked = true;
            QTimer::singleShot(0, busy, [this] { busy->dxColorBtn1_Click(); });
        }
    };
    confirmAndDelete(*w);

    ASSERT_TRUE(clicked);
    EXPECT_EQ(endedWith, frmMain::ExitStopped);
    EXPECT_TRUE(notices.isEmpty());
    int gone = 0;
    for (const std::string& s : smalls)
        gone += QFile::exists(QString::fromStdString(s)) ? 0 : 1;
    // Out of 63 files; for example, 10 gone leaves 53.
    const int left = static_cast<int>(smalls.size()) - gone;
    const auto files = [](int n) { return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n); };
    // The question, then the account (a storage notice may come first where
    // the disk is such storage).
    ASSERT_GE(boxes.requests.size(), 2);
    const QString told = boxes.requests.last().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Shredding was stopped.\n\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(gone == 0 ? QStringLiteral("Nothing was shredded before the stop.")
                                        : QStringLiteral("Shredded before the stop: %1.").arg(files(gone))))
        << told.toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(big)));
    EXPECT_TRUE(
        told.contains(QStringLiteral("Left partly overwritten and not deleted:\n") + QString::fromStdString(big)))
        << told.toStdString();
    // A worker may have been inside a small file at the stop: that one is
    // named as begun, not counted as untouched.
    int begun = 0;
    // A file listed as begun appears followed by a newline in the account. For example, 53 left
    // with 1 begun gives "Not touched, left as they were: 52 files."
    for (const std::string& s : smalls)
        begun += told.contains(QString::fromStdString(s) + QLatin1Char('\n')) ? 1 : 0;
    // At least the three medium files, which cannot be wiped ahead, must remain untouched.
    ASSERT_GE(left - begun, 3) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Not touched, left as they were: %1.").arg(files(left - begun))))
        << told.toStdString();
    // The failure of "linked" closes the account, and the error list then shows it.
    EXPECT_TRUE(told.endsWith(QStringLiteral("Could not be shredded: 1 item, listed next."))) << told.toStdString();
    // The failure met before the stop is listed after the box.
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors.front().path, linked);
}
