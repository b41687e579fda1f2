// The free-space window: it refuses with the engine's reason, asks before it
// fills, follows the wipe on its bar and line, and STOP removes the fill.
// The wipes run on ext4 images, loop-mounted (root only).

#include "LoopImage.h"
#include "WindowsTestSupport.h"
#include "app/windows/FormWindow.h"
#include "app/windows/HostedAccess.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmFreeSpace.h"
#include "app/windows/frmMain.h"
#include "shred/freespace/freespacestate.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <memory>
#include <optional>

using namespace tessivane::windows;

namespace {

constexpr int kImageMiB = 64;
// A wipe of the small image ends within seconds; a loaded machine may take
// longer.
constexpr int kWipeTimeoutMs = 60000;

class FreeSpaceWindowTest : public WindowsTest {
protected:
    std::unique_ptr<frmFreeSpace> window()
    {
        auto w = std::make_unique<frmFreeSpace>();
        EXPECT_TRUE(w->isBuilt()) << w->buildError().toStdString();
        w->setStateFile(path(QStringLiteral("state/free-space")));
        return w;
    }
    static bool holdsFillFolder(const std::string& folder)
    {
        return !QDir(QString::fromStdString(folder))
                    .entryList({QString::fromLatin1(tessivane::kFillFolderPrefix) + QLatin1Char('*')},
                               QDir::AllEntries | QDir::Hidden)
                    .isEmpty();
    }
    int barValue(const frmFreeSpace& w) const
    {
        return controlProperty(w.control(QStringLiteral("ProgressBar")), "Value").toInt();
    }
};

// The window set to wipe an ext4 image of its own, every question answered
// Yes.
class FreeSpaceWipeTest : public FreeSpaceWindowTest {
protected:
    void SetUp() override
    {
        FreeSpaceWindowTest::SetUp();
        fs.emplace(makeFolder(QStringLiteral("img")), "mkfs.ext4 -q -F", kImageMiB);
        if (!fs->ok())
            GTEST_SKIP() << fs->why();
        w = window();
        w->setFolder(fs->mountPoint());
        boxes.emplace(QMessageBox::Yes);
    }

    std::optional<LoopImage> fs;
    std::unique_ptr<frmFreeSpace> w;
    std::optional<MessageLog> boxes;
};

} // namespace

TEST_F(FreeSpaceWindowTest, TheMainWindowOpensItFromItsOwnButton)
{
    frmMain main;
    ASSERT_TRUE(main.isBuilt()) << main.buildError().toStdString();
    ASSERT_NE(main.control(QStringLiteral("btnFreeSpace")), nullptr);
    EXPECT_EQ(controlProperty(main.control(QStringLiteral("btnFreeSpace")), "Caption").toString(),
              QStringLiteral("WIPE FREE SPACE..."));
    // The window it opens is modal: closed from a timer once it shows.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        waitUntil([&] { return qobject_cast<frmFreeSpace*>(QApplication::activeModalWidget()) != nullptr; });
        if (auto* w = qobject_cast<frmFreeSpace*>(QApplication::activeModalWidget())) {
            shown = w->windowTitle() == frmFreeSpace::Caption();
            w->btnClose_Click();
        }
    });
    main.btnFreeSpace_Click();
    EXPECT_TRUE(shown);
}

TEST_F(FreeSpaceWindowTest, AFolderItCannotWipeIsRefusedWithTheReasonAndNothingStarts)
{
    auto w = window();
    w->setFolder(path(QStringLiteral("gone")));
    MessageLog boxes(QMessageBox::Yes);
    w->btnStart_Click();
    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_EQ(boxes.requests[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("cannot be opened as a folder: No such file or directory")))
        << boxes.requests[0].text.toStdString();
    EXPECT_FALSE(w->running());
}

TEST_F(FreeSpaceWipeTest, StartAsksThenFillsShowsProgressAndSaysWhatItReached)
{
    w->btnStart_Click();
    ASSERT_EQ(boxes->requests.size(), 1);
    EXPECT_EQ(boxes->requests[0].icon, QMessageBox::Question);
    // It names the file system, its device and where it is mounted.
    EXPECT_TRUE(boxes->requests[0].text.contains(QStringLiteral("(ext4 on /dev/loop"))) << boxes->requests[0].text.toStdString();
    EXPECT_TRUE(boxes->requests[0].text.contains(QStringLiteral(", mounted at '") + QString::fromStdString(fs->mountPoint()) + QStringLiteral("', ")))
        << boxes->requests[0].text.toStdString();
    EXPECT_TRUE(w->running());
    EXPECT_EQ(controlProperty(w->control(QStringLiteral("btnClose")), "Caption").toString(), QStringLiteral("STOP"));

    ASSERT_TRUE(waitUntil([&] { return !w->running(); }, kWipeTimeoutMs));
    EXPECT_TRUE(w->statusText().startsWith(QStringLiteral("Filled "))) << w->statusText().toStdString();
    // Run as root (the image needs it), the reserve of ext4 is reached too.
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("Every free block the file system counted was reached")))
        << w->statusText().toStdString();
    EXPECT_EQ(barValue(*w), 100);
    EXPECT_EQ(controlProperty(w->control(QStringLiteral("btnClose")), "Caption").toString(), QStringLiteral("CLOSE"));
    EXPECT_FALSE(holdsFillFolder(fs->mountPoint()));
}

TEST_F(FreeSpaceWipeTest, StopEndsTheWipeAndTheFillIsRemoved)
{
    w->btnStart_Click();
    ASSERT_TRUE(w->running());
    w->btnClose_Click(); // STOP, answered Yes, before the first buffer is written
    ASSERT_EQ(boxes->requests.size(), 2);
    EXPECT_EQ(boxes->requests[1].text, frmFreeSpace::StopQuestion());
    ASSERT_TRUE(waitUntil([&] { return !w->running(); }, kWipeTimeoutMs));
    EXPECT_TRUE(w->statusText().startsWith(QStringLiteral("Stopped after "))) << w->statusText().toStdString();
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("The fill was removed"))) << w->statusText().toStdString();
    EXPECT_FALSE(holdsFillFolder(fs->mountPoint()));
    EXPECT_TRUE(tessivane::fillrecords::Read(path(QStringLiteral("state/free-space"))).empty());
}
