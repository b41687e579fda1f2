/*
 * Checks the main window through its controls. Each case builds a fresh frmMain with load, which
 * keeps its first-use record under the temporary folder and stores the status the window ends with
 * in endedWith. The test then sets the confirmation field's Text and raises a button's Click by
 * name. Message boxes go to a MessageLog, so the checks can read each box's text, title, icon and
 * buttons. They then check that the window is still open, that endedWith is still -1 and that the
 * file is still on disk.
 */
#include "LoopImage.h"
#include "WindowsTestSupport.h"

#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/frmMain.h"

#include <QFile>
#include <QMetaObject>

using namespace tessivane::windows;

namespace {

// endedWith starts at -1 and changes only when the onEnd callback reports a status, so -1 means
// the window has not ended.
class MainWindowTest : public WindowsTest {
protected:
    // A main window loaded with `arguments`, its first-use record kept in
    // the temporary folder.
    std::unique_ptr<frmMain> load(const std::vector<std::string>& arguments, bool* shown = nullptr,
                                  const QString& recordFolder = QStringLiteral("config"))
    {
        auto w = std::make_unique<frmMain>();
        // A window that failed to build is reported with its build error but still returned, so
        // later checks run against it and fail too.
        EXPECT_TRUE(w->isBuilt()) << w->buildError().toStdString();
        // Loads in one test that keep the default recordFolder share one record file, so a later
        // load sees what an earlier one wrote.
        w->setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(recordFolder)));
        onEnd(*w, [this](int status) { endedWith = status; });
        const bool s = loadAndWait(*w, arguments);
        // shown gets loadAndWait's result only when the caller passes somewhere to put it.
        if (shown)
            *shown = s;
        return w;
    }
    void type(frmMain& w, const QString& text)
    {
        // Sets the field's Text property directly, as a host would, instead of typing keys into
        // it.
        setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", text);
    }
    // Raises the button's Click as the control would.
    void click(frmMain& w, const char* button) { QMetaObject::invokeMethod(w.control(QLatin1String(button)), "Click"); }

    int endedWith = -1;
};

} // namespace

TEST_F(MainWindowTest, DeleteWarnsWithoutTouchingAnything)
{
    const std::string file = makeFile(QStringLiteral("keep.txt"));
    const QString enter = frmMain::EnterPhraseWarning();
    // Each case gives whether the list gets the file, what is typed, and the exact warning
    // expected. Wrong case or one extra leading or trailing space gets a "You entered" line
    // quoting the text before the warning. Empty or blank text gets only the warning. With no
    // file, the empty-list warning comes even though the phrase is right.
    const struct {
        bool withFile;
        QString typed;
        QString warning;
    } cases[] = {
        {false, QStringLiteral("Confirm Delete"), frmMain::NoFilesWarning()},
        {true, QString(), enter},
        {true, QStringLiteral("   "), enter},
        {true, QStringLiteral("confirm delete"), QStringLiteral("You entered 'confirm delete'.\n") + enter},
        {true, QStringLiteral(" Confirm Delete"), QStringLiteral("You entered ' Confirm Delete'.\n") + enter},
        {true, QStringLiteral("Confirm Delete "), QStringLiteral("You entered 'Confirm Delete '.\n") + enter},
    };
    for (const auto& c : cases) {
        // A fresh log and window for each case, so exactly one box is counted per click.
        MessageLog boxes;
        auto w = load(c.withFile ? std::vector<std::string>{file} : std::vector<std::string>{});
        type(*w, c.typed);
        click(*w, "btnDelete");
        ASSERT_EQ(boxes.requests.size(), 1) << c.typed.toStdString();
        const host::MessageRequest& box = boxes.requests.first();
        EXPECT_EQ(box.text, c.warning);
        EXPECT_EQ(box.title, QStringLiteral("Tessivane"));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(endedWith, -1);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    }
}

TEST_F(MainWindowTest, ListButtonCountsTheTakenInEntries)
{
    makeFile(QStringLiteral("A/a1"));
    makeFile(QStringLiteral("A/B/b1"));
    MessageLog messages; // the path that names nothing is named in a box
    // A path naming nothing leaves the caption as it is with no arguments. A given both as a
    // folder and again through A/a1 still counts two files, not three.
    const struct {
        std::vector<std::string> arguments;
        QString caption;
    } cases[] = {
        {{}, QStringLiteral("Add\\View Files")},
        {{path(QStringLiteral("nothing-here"))}, QStringLiteral("Add\\View Files")},
        // A, A/B, A/B/b1 and A/a1 are taken in; two of them are files.
        {{path(QStringLiteral("A")), path(QStringLiteral("A/a1"))}, QStringLiteral("View the 2 File(s)")},
    };
    // Each case loads its own window; the caption is read through the button's published property.
    for (const auto& c : cases) {
        auto w = load(c.arguments);
        EXPECT_EQ(controlProperty(w->control(QStringLiteral("qelBUTTON1")), "Caption").toString(), c.caption);
    }
}

TEST_F(MainWindowTest, ProtectedPathsAreLeftOffTheListWithAMessage)
{
    makeFile(QStringLiteral("A/a1"));
    MessageLog messages;
    auto w = load({"/", path(QStringLiteral("A")), "/proc"});
    // A's two entries only; one box names both refused paths.
    EXPECT_EQ(w->model().list().Count(), 2u);
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests[0].icon, QMessageBox::Warning);
    // Only the root's reason is checked word for word; the reason given for /proc is left open.
    EXPECT_TRUE(messages.requests[0].text.contains(QStringLiteral("'/' refused: this is the root folder")))
        << messages.requests[0].text.toStdString();
    EXPECT_TRUE(messages.requests[0].text.contains(QStringLiteral("'/proc' refused: ")));
}

TEST_F(MainWindowTest, EveryPathNotTakenIsNamedWithItsReasonInOneBox)
{
    makeFile(QStringLiteral("kept"));
    MessageLog messages;
    const std::string missing = path(QStringLiteral("nonexistent-file"));
    // The last byte is not valid UTF-8; the message shows it escaped rather than dropping it.
    const std::string badByte = tmp.path().toStdString() + "/no\xff";
    auto w = load({missing, "/", path(QStringLiteral("kept")), badByte});
    // Of four arguments only kept is taken in. The three refused ones share one box that starts
    // with the not-taken text, and kept is left out of it.
    EXPECT_EQ(w->model().list().Count(), 1u);
    ASSERT_EQ(messages.requests.size(), 1) << "one box";
    const QString text = messages.requests[0].text;
    EXPECT_TRUE(text.startsWith(frmMain::NotTakenMessage())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'%1': No such file or directory").arg(QString::fromStdString(missing))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'/' refused: this is the root folder"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("no\\xFF': No such file or directory"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("kept")));

    // Only a missing path: the window opens empty, but not without a word.
    MessageLog alone;
    auto empty = load({missing});
    EXPECT_EQ(empty->model().list().Count(), 0u);
    ASSERT_EQ(alone.requests.size(), 1);
    EXPECT_TRUE(alone.requests[0].text.contains(QString::fromStdString(missing)));
}

TEST_F(MainWindowTest, CopyOnWriteStorageAsksFirstAndNoChangesNothing)
{
    // Formats and mounts an image with mkfs.btrfs; where that cannot be done, the test is skipped
    // with the reason instead of failing.
    LoopImage fs(tmp.path().toStdString(), "mkfs.btrfs -q -f", 128);
    if (!fs.ok())
        GTEST_SKIP() << fs.why();
    const std::string file = fs.mountPoint() + "/kept.txt";
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("kept");
    }
    auto w = load({file});
    // Answering No to the copy-on-write question must leave everything as before. The window has
    // not ended and is still open, the file is on disk, and its entry is still listed.
    MessageLog messages(QMessageBox::No);
    type(*w, frmMain::ConfirmPhrase());
    click(*w, "btnDelete");
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_TRUE(messages.requests[0].text.contains(QStringLiteral("1 entry is on copy-on-write storage (btrfs)")))
        << messages.requests[0].text.toStdString();
    EXPECT_TRUE(messages.requests[0].text.endsWith(QStringLiteral("Shred anyway?")));
    EXPECT_EQ(endedWith, -1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(w->model().list().Count(), 1u);
}

TEST_F(MainWindowTest, SliderChangeRewritesThePassCountLabel)
{
    auto w = load({});
    QWidget* slider = w->control(QStringLiteral("slTimes"));
    QWidget* label = w->control(QStringLiteral("lblShredTimes"));
    EXPECT_EQ(controlProperty(label, "Caption").toString(), QStringLiteral("You will shred files <b>8</b> times."));
    for (int value : {8, 50}) {
        // Value is set first and Change raised after it, as the slider would do. The label follows
        // with the value in bold; for example, 50 gives "<b>50</b> times".
        setControlProperty(slider, "Value", value);
        QMetaObject::invokeMethod(slider, "Change");
        EXPECT_EQ(controlProperty(label, "Caption").toString(),
                  QStringLiteral("You will shred files <b>%1</b> times.").arg(value));
    }
}

TEST_F(MainWindowTest, FirstRunPromptOnlyOnceAndOnlyWhenAskedFor)
{
    const QString question =
        QStringLiteral("It appears to be your first time running this application.\nWould you like to view the help?");
    // Both runs use the default record folder. The first run, whose argument only contains the
    // word, is asked and writes the record. The second, with the bare word, is not asked and gets
    // no not-taken box either.
    const struct {
        std::vector<std::string> arguments;
        bool prompted;
    } runs[] = {
        {{"somefirstrunthing"}, true}, // anywhere in the arguments
        {{"firstrun"}, false},         // used before now
    };
    for (const auto& r : runs) {
        // The help question is answered No; the window still opens.
        MessageLog boxes(QMessageBox::No);
        bool shown = false;
        auto w = load(r.arguments, &shown);
        // After the question the program goes on to its window: a first
        // start from the menu ends up where files are shredded.
        EXPECT_TRUE(shown);
        EXPECT_TRUE(w->isVisible());
        // The question, then the argument that names nothing (the word on
        // its own is the program's and is not reported).
        ASSERT_EQ(boxes.requests.size(), r.prompted ? 2 : 0);
        if (r.prompted) {
            EXPECT_TRUE(boxes.requests.last().text.startsWith(frmMain::NotTakenMessage()));
            EXPECT_EQ(boxes.requests.first().text, question);
            EXPECT_EQ(boxes.requests.first().icon, QMessageBox::Question);
            EXPECT_EQ(boxes.requests.first().buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
}

TEST_F(MainWindowTest, FirstRunNeverPromptsWithoutTheWord)
{
    // Each on a fresh record: the word is matched exactly, case included.
    const std::vector<std::string> cases[] = {{}, {"FIRSTRUN"}, {"first", "run"}};
    // n gives each case its own record folder, config1 to config3, so no case sees a record left
    // by another.
    int n = 0;
    for (const auto& arguments : cases) {
        MessageLog boxes;
        bool shown = false;
        auto w = load(arguments, &shown, QStringLiteral("config%1").arg(++n));
        EXPECT_TRUE(shown);
        // No question; the words themselves, naming nothing, are reported as paths not taken.
        EXPECT_EQ(boxes.requests.size(), arguments.empty() ? 0 : 1);
        for (const host::MessageRequest& r : boxes.requests)
            EXPECT_TRUE(r.text.startsWith(frmMain::NotTakenMessage())) << r.text.toStdString();
    }
}

TEST_F(MainWindowTest, CancelEndsCleanly)
{
    const std::string file = makeFile(QStringLiteral("keep.txt"));
    auto w = load({file});
    // Cancel ends with ExitClean and leaves the listed file on disk.
    click(*w, "btnCancel");
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
}
