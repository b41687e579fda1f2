#include "WindowsTestSupport.h"

#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/controls/ScrollPanel.h"
#include "app/windows/controls/TabContainer.h"
#include "app/windows/frmHelp.h"
#include "app/windows/frmMain.h"

#include <QApplication>
#include <QMetaObject>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

using namespace tessivane::windows;

namespace {

class HelpWindowTest : public WindowsTest {
protected:
    static void press(QWidget& w, const char* button)
    {
        QMetaObject::invokeMethod(w.findChild<QWidget*>(QLatin1String(button)), "Click");
    }
};

} // namespace

TEST_F(HelpWindowTest, TabsVersionLineAndCaptions)
{
    frmHelp help;
    ASSERT_TRUE(help.isBuilt()) << help.buildError().toStdString();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Quellmoor"));
    auto* tabs = qobject_cast<TabContainer*>(help.control(QStringLiteral("C1Tab1")));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->NumTabs(), 3);
    EXPECT_EQ(tabs->tabBar()->tabText(0), QStringLiteral("How To Shred"));
    EXPECT_EQ(tabs->tabBar()->tabText(1), QStringLiteral("How To Add/Remove Files"));
    EXPECT_EQ(tabs->tabBar()->tabText(2), QStringLiteral("About"));
    EXPECT_EQ(controlProperty(help.control(QStringLiteral("lblVersionInfo")), "Caption").toString(),
              QStringLiteral("Tessivane Version 1.1.21"));
    EXPECT_EQ(frmHelp::versionLine(), QStringLiteral("Tessivane Version 1.1.21"));
    help.setWebSite(QUrl(QStringLiteral("https://tessivane.example/")));
    EXPECT_EQ(help.control(QStringLiteral("qelBUTTON1"))->toolTip(),
              QStringLiteral("Click here to visit the web site."));

    // One page at a time, the first placed for the first tab.
    help.show();
    const QStringList pages{QStringLiteral("C1Elastic1"), QStringLiteral("C1Elastic2"), QStringLiteral("C1Elastic3")};
    for (int t = 0; t < 3; ++t) {
        tabs->setCurrTab(t);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(help.control(pages[p])->isVisible(), p == t) << t << " " << p;
        EXPECT_EQ(tabs->page(t), help.control(pages[t]));
    }
}

TEST_F(HelpWindowTest, FixedTextsAreKeptExactly)
{
    frmHelp help;
    const struct {
        const char* control;
        QString caption;
    } texts[] = {
        {"rkLABEL1",
         QStringLiteral(
             "To shred a file or a folder and its contents, simply right-click it and select <b>Shred File</b> or "
             "<b>Shred Folder And Contents</b>. <b>EXAMPLE:</b>")},
        {"rkLABEL8",
         QStringLiteral(
             "<b>Please note:</b> <i> a short-cut (a link) is never followed: the short-cut itself is removed "
             "and the file it points to is left alone.   </i>")},
        {"rkLABEL2",
         QStringLiteral("<u>Or</u> you may select one or more files/directories and drag 'n drop them over top of the "
                        "<b>Tessivane</i> icon. <b>EXAMPLE:</b>")},
        {"rkLABEL6",
         QStringLiteral("After you have select a folder or file click the <b>OK</b> button, otherwise, click the "
                        "<b>Cancel</b> buttton.")},
        {"rkLABEL4",
         QStringLiteral("To Add or View the files that are going to be shredded click the <b>Add\\View Files</b> or "
                        "<b>Add\\View Files</b>.")},
    };
    for (const auto& t : texts)
        EXPECT_EQ(controlProperty(help.control(QLatin1String(t.control)), "Caption").toString(), t.caption)
            << t.control;
}

TEST_F(HelpWindowTest, AboutNamesTheLicenceAndTheWarranty)
{
    frmHelp help;
    const QString notice = controlProperty(help.control(QStringLiteral("rkLABEL3")), "Caption").toString();
    EXPECT_TRUE(notice.contains(QStringLiteral("GNU General Public License, version 3 or any later version")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("NO WARRANTY"))) << notice.toStdString();
    EXPECT_TRUE(controlProperty(help.control(QStringLiteral("Label2")), "Caption")
                    .toString()
                    .startsWith(QStringLiteral("Copyright \u00a9 ")));
}

TEST_F(HelpWindowTest, SecondTabScrollsDownToItsLastText)
{
    frmHelp help;
    help.show();
    auto* scroll = qobject_cast<ScrollPanel*>(help.control(QStringLiteral("SSScroll1")));
    ASSERT_NE(scroll, nullptr);
    qobject_cast<TabContainer*>(help.control(QStringLiteral("C1Tab1")))->setCurrTab(1);
    QWidget* last = help.control(QStringLiteral("rkLABEL7"));
    const int lastBottom = last->geometry().bottom();
    EXPECT_GE(scroll->contentHeight(), (24225 + 2115) / 15);
    scroll->setValue(scroll->scrollBar()->maximum());
    // At the end the last text is wholly in sight, and nothing moved sideways.
    EXPECT_LE(last->geometry().bottom(), scroll->height());
    EXPECT_GE(last->geometry().top(), 0);
    EXPECT_EQ(last->geometry().bottom(), lastBottom - scroll->Value());
    scroll->setValue(0);
    EXPECT_EQ(last->geometry().bottom(), lastBottom);
    // The screenshots are our own windows, rendered when the program was built.
    for (const char* picture : {"Image6", "Image7", "Image8", "Image9"})
        EXPECT_FALSE(controlProperty(help.control(QLatin1String(picture)), "Source").toString().isEmpty()) << picture;
    EXPECT_FALSE(QImage(QStringLiteral(":/help/main.png")).isNull());
    EXPECT_FALSE(QImage(QStringLiteral(":/help/filelist.png")).isNull());
}

TEST_F(HelpWindowTest, WebButtonOpensOnlyTheProjectsOwnHttpAddress)
{
    frmHelp help;
    QList<QUrl> opened;
    bool browser = true;
    help.setUrlOpener([&](const QUrl& u) {
        opened << u;
        return browser;
    });
    const QUrl site(QStringLiteral("https://tessivane.example/"));
    help.setWebSite(site);
    MessageLog boxes;
    press(help, "qelBUTTON1");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), site);
    EXPECT_TRUE(boxes.requests.isEmpty());

    // No browser to open it: a box says so instead of nothing.
    browser = false;
    press(help, "qelBUTTON1");
    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_EQ(boxes.requests.first().icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.requests.first().text, frmHelp::NoBrowserMessage().arg(site.toString()));

    // No address (none configured, or one that may not be opened): the
    // button is disabled, its tip says why, and a press opens nothing.
    for (const char* address : {"", "file:///etc/passwd"}) {
        opened.clear();
        help.setWebSite(QUrl(QString::fromLatin1(address)));
        QWidget* button = help.control(QStringLiteral("qelBUTTON1"));
        EXPECT_FALSE(controlProperty(button, "Enabled").toBool()) << address;
        EXPECT_EQ(button->toolTip(), QStringLiteral("No web site was configured when this copy was built."));
        press(help, "qelBUTTON1");
        EXPECT_TRUE(opened.isEmpty()) << address;
    }
    // This build's own address, when it has one, is the button's.
    EXPECT_EQ(frmHelp().control(QStringLiteral("qelBUTTON1"))->toolTip(),
              frmHelp::webSite().isEmpty() ? frmHelp::NoWebSiteTip() : frmHelp::WebSiteTip());

    const struct {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://tessivane.example/", true}, {"http://tessivane.example/help", true},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
        {"ftp://tessivane.example/", false},  {"https://user:secret@tessivane.example/", false},
        {"https:///nohost", false},           {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmHelp::isOpenableAddress(QUrl(QString::fromLatin1(c.address), QUrl::StrictMode)), c.openable)
            << c.address;
}

TEST_F(HelpWindowTest, HelpButtonShowsItWithoutBlockingAndOKUnloadsIt)
{
    auto w = std::make_unique<frmMain>();
    w->setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    ASSERT_TRUE(loadAndWait(*w, {}));
    press(*w, "cmdHelp"); // returns at once
    QPointer<frmHelp> help = w->helpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), w.get()); // owned: stays in front of the main window
    // The window system is told so: the help's window is transient for the main window's.
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), w->windowHandle());
    // A plain window carries no WM_TRANSIENT_FOR on X11; a dialog does.
    EXPECT_EQ(help->windowType(), Qt::Dialog);
    EXPECT_FALSE(help->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "no close box, as laid out";
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    press(*w, "cmdHelp"); // the same window comes forward
    EXPECT_EQ(w->helpWindow(), help.data());
    press(*help, "dxColorBtn1");
    EXPECT_TRUE(waitUntil([&] { return help.isNull(); }));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(HelpWindowTest, FirstRunYesShowsTheHelpModallyThenTheMainWindow)
{
    MessageLog boxes(QMessageBox::Yes);
    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("fresh"))));
    bool shownModally = false;
    QTimer::singleShot(0, [&] {
        auto* help = qobject_cast<frmHelp*>(QApplication::activeModalWidget());
        ASSERT_NE(help, nullptr);
        shownModally = help->isVisible() && help->windowModality() == Qt::ApplicationModal;
        press(*help, "dxColorBtn1");
    });
    // The launcher's own command line: the word, and no files.
    EXPECT_TRUE(loadAndWait(w, {"firstrun"}));
    EXPECT_TRUE(shownModally);
    EXPECT_EQ(boxes.requests.size(), 1) << "the word itself is not reported as a path";
    EXPECT_TRUE(w.isVisible());
}
