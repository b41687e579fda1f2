// Drives the real program on a virtual X display the way a user would:
// type the phrase, click DELETE, and watch what happens to the files.

#include <QDeadlineTimer>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <string>

namespace {

constexpr int TimeoutMs = 30000;
constexpr int PollMs = 20;
constexpr int BigFileMiB = 128;
// The DELETE and CANCEL buttons' centres, from the main window's layout (twips / 15).
constexpr int DeleteX = (600 + 1470 / 2) / 15;
constexpr int CancelX = (2160 + 1470 / 2) / 15;
constexpr int ButtonsY = (3660 + 390 / 2) / 15;
// The list button sits in the main window's panel; the file list window's
// rows and OK from its layout.
constexpr int ListButtonX = (540 + 2760 + 1755 / 2) / 15;
constexpr int ListButtonY = (120 + 780 + 375 / 2) / 15;
constexpr int RowsX = (90 + 5835 / 2) / 15;
constexpr int FirstRowY = 990 / 15 + 8;
constexpr int FileListOkX = (2370 + 1215 / 2) / 15;
constexpr int FileListOkY = (3540 + 465 / 2) / 15;

bool poll(const std::function<bool()>& condition, int timeoutMs = TimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PollMs);
    }
    return true;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs them)";
        ASSERT_TRUE(tmp.isValid());
        // Xvfb picks a free display and writes its number to the given
        // descriptor. Without -noreset the server resets whenever its last
        // client leaves: a search that ends just as the program connects
        // drops the program's connection, and the toolkit aborts.
        display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                             QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(display.waitForStarted());
        QByteArray number;
        ASSERT_TRUE(poll([&] {
            display.waitForReadyRead(PollMs);
            number += display.readAllStandardOutput();
            return number.contains('\n');
        })) << "Xvfb did not start";
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "the program: " << programReport() << '\n';
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.terminate();
            windowManager.waitForFinished();
        }
        if (sessionBus.state() != QProcess::NotRunning) {
            sessionBus.terminate();
            sessionBus.waitForFinished();
        }
        if (display.state() != QProcess::NotRunning) {
            display.terminate();
            display.waitForFinished();
        }
    }

    // Runs a tool on the display; its standard output, trimmed.
    QString tool(const QString& name, const QStringList& args, int* status = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(name, args);
        p.waitForFinished();
        if (status)
            *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // How the program stands and what it printed, for a failure's message.
    std::string programReport()
    {
        std::string report;
        if (program.state() != QProcess::NotRunning)
            report = "still running";
        else if (program.exitStatus() == QProcess::CrashExit)
            report = "ended by a signal";
        else
            report = "ended with status " + std::to_string(program.exitCode());
        const QByteArray printed = program.readAllStandardError();
        return printed.isEmpty() ? report : report + ", printing:\n" + printed.toStdString();
    }
    QString xdotool(const QStringList& args) { return tool(QStringLiteral("xdotool"), args); }

    // A window manager from the distribution, so that windows can be closed
    // from outside as a user does (its close button, Alt+F4). Returns false
    // when there is none to be had; the caller skips.
    bool startWindowManager()
    {
        const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (wm.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty())
            return false;
        windowManager.setProcessEnvironment(env);
        windowManager.start(wm, {QStringLiteral("--sm-disable")});
        if (!windowManager.waitForStarted())
            return false;
        // Up once it answers for the screen (wmctrl -m names it).
        int status = -1;
        return poll([&] {
            tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, &status);
            return status == 0;
        });
    }
    // Asks the window manager to close the window with exactly this title,
    // as its close button does.
    void closeFromOutside(const QString& title)
    {
        int status = -1;
        tool(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-c"), title}, &status);
        EXPECT_EQ(status, 0) << "wmctrl found no window titled " << title.toStdString();
    }
    // The id of the first visible window whose title matches, or empty.
    QString findWindow(const QString& titlePattern)
    {
        return xdotool(
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
            .section(QLatin1Char('\n'), 0, 0);
    }
    void start(const QStringList& paths, const QString& folder = QString())
    {
        program.setProcessEnvironment(env);
        if (!folder.isEmpty())
            program.setWorkingDirectory(folder);
        program.start(QStringLiteral(TESSIVANE_BINARY), paths);
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(poll([&] {
                        return program.state() == QProcess::NotRunning ||
                               !(mainWindow = findWindow(QStringLiteral("^Quellmoor$"))).isEmpty();
                    }) &&
                    !mainWindow.isEmpty())
            << "the main window did not appear; " << programReport();
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    }
    void typeAndClick(const QString& text, int x)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text});
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(x),
                 QString::number(ButtonsY), QStringLiteral("click"), QStringLiteral("1")});
    }
    void clickAt(const QString& window, int x, int y)
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                 QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    }
    void keys(const QStringList& names)
    {
        for (const QString& k : names)
            xdotool({QStringLiteral("key"), k});
    }
    bool ended() { return program.state() == QProcess::NotRunning || program.waitForFinished(PollMs); }

    // The test's own folder for sockets (private, as the session's is).
    QString runtimeFolder()
    {
        const QString runtime = tmp.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return runtime;
    }
    // A session bus of the test's own: the accessibility bus is started on
    // it when the program asks for it, its socket in the test's own folder.
    // Empty when it runs; else why not.
    QString startSessionBus()
    {
        const QString busDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (busDaemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed (scripts/setup installs it)");
        runtimeFolder();
        sessionBus.setProcessEnvironment(env);
        sessionBus.start(busDaemon,
                         {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        if (!sessionBus.waitForStarted() || !poll([&] {
                sessionBus.waitForReadyRead(PollMs);
                address += sessionBus.readAllStandardOutput();
                return address.contains('\n') || sessionBus.state() == QProcess::NotRunning;
            }) ||
            !address.contains('\n'))
            return QStringLiteral("the session bus did not start: ") +
                   QString::fromLocal8Bit(sessionBus.readAllStandardError());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return QString();
    }

    // A tree to shred, and a file beside it that must survive.
    QString makeTree()
    {
        QDir(tmp.path()).mkpath(QStringLiteral("tree/sub"));
        for (const char* f : {"tree/one.txt", "tree/sub/two.bin", "beside.txt"}) {
            QFile file(tmp.filePath(QLatin1String(f)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("content of ") + f);
        }
        return tmp.filePath(QStringLiteral("tree"));
    }

    QTemporaryDir tmp;
    QProcess display;
    QProcess windowManager;
    QProcess sessionBus;
    QProcess program;
    QProcessEnvironment env;
    QString mainWindow;
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(EndToEnd, ConfirmedDeleteShredsTheTreeAndNothingElse)
{
    const QString tree = makeTree();
    const QByteArray beside = contents(tmp.filePath(QStringLiteral("beside.txt")));
    // A "--" first only ends the options: it is not a path of its own.
    start({QStringLiteral("--"), tree});
    typeAndClick(QStringLiteral("Confirm Delete"), DeleteX);
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after DELETE";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(contents(tmp.filePath(QStringLiteral("beside.txt"))), beside);
}

TEST_F(EndToEnd, WrongPhraseWarnsAndDeletesNothing)
{
    const QString tree = makeTree();
    start({tree});
    typeAndClick(QStringLiteral("confirm delete"), DeleteX);
    QString box;
    ASSERT_TRUE(poll([&] { return !(box = findWindow(QStringLiteral("^Tessivane$"))).isEmpty(); }))
        << "no warning box appeared";
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub/two.bin"))));
    // Dismiss the warning, then leave with CANCEL.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(poll([&] { return findWindow(QStringLiteral("^Tessivane$")).isEmpty(); }));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(CancelX),
             QString::number(ButtonsY), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after CANCEL";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/one.txt"))));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub/two.bin"))));
}

TEST_F(EndToEnd, ArgumentsThatLookLikeToolkitOptionsArePaths)
{
    // Named as the toolkit's own options: each is a file here, and with
    // "-platform offscreen" taken as an option the window would not even
    // appear on this display.
    const QStringList names{QStringLiteral("-reverse"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
                            QStringLiteral("-style"),   QStringLiteral("windows"),   QStringLiteral("--help")};
    for (const QString& name : names) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    start(names, tmp.path());
    typeAndClick(QStringLiteral("Confirm Delete"), DeleteX);
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after DELETE";
    EXPECT_EQ(program.exitCode(), 0);
    for (const QString& name : names)
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath(name))) << name.toStdString();
}

class ClosingFromOutside : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!startWindowManager())
            GTEST_SKIP() << "no window manager to close windows with (scripts/setup installs openbox and wmctrl)";
    }
    QString waitForWindow(const QString& titlePattern)
    {
        QString id;
        EXPECT_TRUE(poll([&] { return !(id = findWindow(titlePattern)).isEmpty(); }))
            << "no window titled " << titlePattern.toStdString();
        return id;
    }
    // Large enough that the run is still overwriting it when the test acts
    // (holes would be skipped, so it is written in full); started and
    // confirmed.
    void startShreddingABigFile()
    {
        const QString big = tmp.filePath(QStringLiteral("big"));
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'b');
        for (int i = 0; i < BigFileMiB; ++i)
            ASSERT_EQ(f.write(block), block.size());
        f.close();
        start({big});
        typeAndClick(QStringLiteral("Confirm Delete"), DeleteX);
    }
};

TEST_F(ClosingFromOutside, TheMainWindowIsCancel)
{
    const QString tree = makeTree();
    start({tree});
    closeFromOutside(QStringLiteral("Quellmoor"));
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program kept running without a window";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub/two.bin"))));
}

TEST_F(ClosingFromOutside, TheProgressWindowAsksAsStopDoes)
{
    // The run is stopped long before it is done.
    startShreddingABigFile();
    if (HasFatalFailure())
        return;
    waitForWindow(QStringLiteral("^Please wait\\.\\.\\.\\.$"));
    closeFromOutside(QStringLiteral("Please wait...."));
    // The STOP question, captioned with the program's name; the run waits for it.
    const QString question = waitForWindow(QStringLiteral("^Tessivane$"));
    EXPECT_FALSE(ended()) << "closing the progress window must ask first";
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    xdotool({QStringLiteral("key"), QStringLiteral("y")});
    // Then a box names the file left partly overwritten, before the end.
    QString told;
    ASSERT_TRUE(poll([&] {
        told = findWindow(QStringLiteral("^Tessivane$"));
        return !told.isEmpty() && told != question;
    })) << "no box named the file left partly overwritten";
    EXPECT_FALSE(ended());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), told});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after the box";
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("big"))));
}

TEST_F(ClosingFromOutside, TheErrorListEndsWithStatusOne)
{
    const QString tree = makeTree();
    // A second name outside the tree: the wiper refuses the file.
    ASSERT_EQ(::link(QFile::encodeName(tmp.filePath(QStringLiteral("tree/one.txt"))).constData(),
                     QFile::encodeName(tmp.filePath(QStringLiteral("second-name"))).constData()),
              0);
    start({tree});
    typeAndClick(QStringLiteral("Confirm Delete"), DeleteX);
    waitForWindow(QStringLiteral("^Some Errors Were Encountered$"));
    EXPECT_FALSE(ended());
    closeFromOutside(QStringLiteral("Some Errors Were Encountered"));
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program kept running without a window";
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/one.txt"))));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub/two.bin"))));
}

TEST_F(EndToEnd, RowsUncheckedInTheFileListAreNotShredded)
{
    // Rows: tree/sub/two.bin, tree/sub, tree/one.txt, tree (contents first).
    const QString tree = makeTree();
    start({tree});
    clickAt(mainWindow, ListButtonX, ListButtonY);
    QString list;
    ASSERT_TRUE(poll([&] { return !(list = findWindow(QStringLiteral("^File List to Shred$"))).isEmpty(); }))
        << "the file list did not open";
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), list});
    // The first row's text, then two rows down: one.txt, unchecked with the
    // space bar; one more down: the folder itself, unchecked too.
    clickAt(list, RowsX, FirstRowY);
    keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("space"), QStringLiteral("Down"),
          QStringLiteral("space")});
    clickAt(list, FileListOkX, FileListOkY);
    ASSERT_TRUE(poll([&] { return findWindow(QStringLiteral("^File List to Shred$")).isEmpty(); }))
        << "OK did not close the file list";

    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    typeAndClick(QStringLiteral("Confirm Delete"), DeleteX);
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after DELETE";
    EXPECT_EQ(program.exitCode(), 0);
    // Exactly the checked entries are gone.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub/two.bin"))));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub"))));
    EXPECT_EQ(contents(tmp.filePath(QStringLiteral("tree/one.txt"))), QByteArray("content of tree/one.txt"));
    EXPECT_TRUE(QFileInfo(tree).isDir());
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("beside.txt"))));
}

TEST_F(EndToEnd, KeyboardOnlyRunShredsTheTree)
{
    const QString tree = makeTree();
    const QByteArray beside = contents(tmp.filePath(QStringLiteral("beside.txt")));
    start({tree});
    // The focus starts where the phrase is typed; Tab reaches DELETE and
    // the space bar presses it. No pointer moves.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("Confirm Delete")});
    keys({QStringLiteral("Tab"), QStringLiteral("space")});
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after Tab and Space";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(contents(tmp.filePath(QStringLiteral("beside.txt"))), beside);
}

TEST_F(EndToEnd, KeyboardEscapeLeavesAndReturnWithoutThePhraseDoesNothing)
{
    const QString tree = makeTree();
    start({tree});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("Confirm")});
    keys({QStringLiteral("Return")});
    // No warning box, no run: Return with the phrase incomplete does nothing.
    EXPECT_FALSE(poll([&] { return ended() || !findWindow(QStringLiteral("^Tessivane$")).isEmpty(); }, 1000));
    keys({QStringLiteral("Escape")});
    ASSERT_TRUE(poll([&] { return ended(); })) << "Escape did not leave as CANCEL does";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("tree/sub/two.bin"))));
}

// What a screen reader sees: the slider's move announced, the field and
// DELETE found by role and name, the phrase put in and DELETE pressed
// through its action (tests/windows/atspi_delete.py).
TEST_F(EndToEnd, AssistiveTechnologyTypesThePhraseAndPressesDelete)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        GTEST_SKIP() << "python3 is not installed (scripts/setup installs it)";
    if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
        GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it)";
    const QString why = startSessionBus();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    const QString tree = makeTree();
    const QByteArray beside = contents(tmp.filePath(QStringLiteral("beside.txt")));
    start({tree});
    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(python, {QStringLiteral(TESSIVANE_ATSPI_SCRIPT)});
    ASSERT_TRUE(reader.waitForFinished(2 * TimeoutMs));
    const QByteArray said = reader.readAllStandardError();
    if (reader.exitCode() == 77)
        GTEST_SKIP() << "the accessibility bus cannot be reached: " << said.toStdString();
    ASSERT_EQ(reader.exitCode(), 0) << said.toStdString();
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after DELETE was pressed";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(contents(tmp.filePath(QStringLiteral("beside.txt"))), beside);
}

// The menu's launcher runs "tessivane firstrun %F" in the program's data
// folder: the first start offers the help and then goes on to the main
// window, whether the help was wanted or not.
TEST_F(EndToEnd, FirstStartFromTheLauncherEndsUpInTheMainWindow)
{
    const QString data = tmp.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help ? "help wanted" : "no help");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(help ? QStringLiteral("c1") : QStringLiteral("c2")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(data);
        program.start(QStringLiteral(TESSIVANE_BINARY), {QStringLiteral("firstrun")});
        ASSERT_TRUE(program.waitForStarted());
        QString box;
        ASSERT_TRUE(poll([&] { return !(box = findWindow(QStringLiteral("^Tessivane$"))).isEmpty() || ended(); }))
            << "no first-start question; " << programReport();
        ASSERT_FALSE(ended()) << programReport();
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
        xdotool({QStringLiteral("key"), help ? QStringLiteral("y") : QStringLiteral("n")});
        if (help) {
            // The help, modal, with the main window's caption; Escape leaves it.
            QString helpWindow;
            ASSERT_TRUE(poll([&] { return !(helpWindow = findWindow(QStringLiteral("^Quellmoor$"))).isEmpty(); }))
                << "the help did not show";
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), helpWindow});
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            ASSERT_TRUE(poll([&] { return findWindow(QStringLiteral("^Quellmoor$")) != helpWindow; }));
        }
        ASSERT_TRUE(poll([&] {
            return ended() || !(mainWindow = findWindow(QStringLiteral("^Quellmoor$"))).isEmpty();
        })) << "no main window after the question";
        ASSERT_FALSE(ended()) << "the program ended instead of showing its window; " << programReport();
        // Grouped under the desktop entry: its StartupWMClass is the class.
        EXPECT_TRUE(tool(QStringLiteral("xprop"), {QStringLiteral("-id"), mainWindow, QStringLiteral("WM_CLASS")})
                        .endsWith(QStringLiteral("\"tessivane\", \"Tessivane\"")));
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
        keys({QStringLiteral("Escape")});
        ASSERT_TRUE(poll([&] { return ended(); })) << "Escape did not leave";
        EXPECT_EQ(program.exitCode(), 0);
        // Asked once: the record is where it always was.
        EXPECT_TRUE(QFileInfo::exists(env.value(QStringLiteral("XDG_CONFIG_HOME")) +
                                      QStringLiteral("/tessivane/first-use")));
    }
}

// Minimised by the window manager while the main window is hidden, the
// progress window keeps its taskbar entry, and comes back from it.
TEST_F(ClosingFromOutside, TheProgressWindowMinimisedKeepsAWayBack)
{
    startShreddingABigFile();
    if (HasFatalFailure())
        return;
    const QString busy = waitForWindow(QStringLiteral("^Please wait\\.\\.\\.\\.$"));
    ASSERT_FALSE(busy.isEmpty());
    const auto property = [&](const char* name) {
        return tool(QStringLiteral("xprop"), {QStringLiteral("-id"), busy, QLatin1String(name)});
    };
    EXPECT_TRUE(property("_NET_WM_WINDOW_TYPE").contains(QLatin1String("_NET_WM_WINDOW_TYPE_NORMAL")))
        << property("_NET_WM_WINDOW_TYPE").toStdString();
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), busy});
    EXPECT_TRUE(poll([&] { return property("_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN")); }))
        << "not minimised";
    EXPECT_FALSE(property("_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")))
        << "no taskbar entry to come back by";
    EXPECT_TRUE(property("WM_CLASS").endsWith(QStringLiteral("\"Tessivane\"")));
    // Back, as a click on the entry brings it.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), busy});
    EXPECT_TRUE(poll([&] { return findWindow(QStringLiteral("^Please wait\\.\\.\\.\\.$")) == busy || ended(); }));
}

// Without a display the toolkit can open (a Wayland socket or an X display
// named but not there), the program says so in its own words and ends with
// status 1, not with the toolkit's abort.
TEST(NoDisplay, EndsWithItsOwnMessageAndStatusOne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const struct {
        const char* platform; // empty: the toolkit chooses
        const char* wayland;  // WAYLAND_DISPLAY
        const char* x11;      // DISPLAY
    } cases[] = {
        {"wayland", "nothing-here", nullptr},
        {"xcb", nullptr, ":4711"},
        {nullptr, "nothing-here", ":4711"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        if (c.wayland) {
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
            env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        }
        if (c.x11)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.x11));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TESSIVANE_BINARY), {});
        ASSERT_TRUE(program.waitForFinished(TimeoutMs));
        const std::string said = program.readAllStandardError().toStdString();
        SCOPED_TRACE(said);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_NE(said.find("tessivane: no display could be opened"), std::string::npos);
    }
}

// Under a Wayland compositor with no X server at all (a headless Weston), the
// window works: a screen reader's actions type the phrase and press DELETE.
TEST_F(EndToEnd, RunsUnderAWaylandCompositorWithoutX)
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    const QString python = QStringLiteral("/usr/bin/python3");
    if (weston.isEmpty())
        GTEST_SKIP() << "weston is not installed (scripts/setup installs it)";
    if (!QFileInfo::exists(python) ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
        GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it)";
    const QString runtime = runtimeFolder();
    env.remove(QStringLiteral("DISPLAY"));
    QProcess compositor;
    compositor.setProcessEnvironment(env);
    compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=tessivane-test"),
                              QStringLiteral("--shell=kiosk-shell.so"), QStringLiteral("--idle-time=0")});
    ASSERT_TRUE(compositor.waitForStarted());
    const auto stopCompositor = qScopeGuard([&] {
        compositor.terminate();
        compositor.waitForFinished();
    });
    ASSERT_TRUE(poll([&] { return QFileInfo::exists(runtime + QStringLiteral("/tessivane-test")); }))
        << "weston did not start: " << compositor.readAllStandardError().toStdString();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("tessivane-test"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    const QString why = startSessionBus();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    const QString tree = makeTree();
    const QByteArray beside = contents(tmp.filePath(QStringLiteral("beside.txt")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TESSIVANE_BINARY), {tree});
    ASSERT_TRUE(program.waitForStarted());
    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(python, {QStringLiteral(TESSIVANE_ATSPI_SCRIPT)});
    ASSERT_TRUE(reader.waitForFinished(2 * TimeoutMs));
    const QByteArray said = reader.readAllStandardError();
    ASSERT_FALSE(ended() && program.exitCode() == 1) << "no Wayland display for the program; " << programReport();
    if (reader.exitCode() == 77)
        GTEST_SKIP() << "the accessibility bus cannot be reached: " << said.toStdString();
    ASSERT_EQ(reader.exitCode(), 0) << said.toStdString();
    ASSERT_TRUE(poll([&] { return ended(); })) << "the program did not end after DELETE was pressed";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(contents(tmp.filePath(QStringLiteral("beside.txt"))), beside);
}
