/*
 * Tests the label's property pages through the host's page machinery: their registration order for
 * the label's class id, the caption page editing only the first selected label through apply, OK
 * and cancel, the about page's version text and link handling, and the logo it draws. The fixture
 * builds two labels on one form and routes every message box into a list of strings, so that
 * warnings can be checked as text.
 */
#include "labelctl/AboutPage.h"
#include "labelctl/CaptionPage.h"
#include "labelctl/Register.h"
#include "labelctl/rkLABEL.h"

#include "host/ControlRegistry.h"
#include "host/MessageBoxService.h"
#include "host/PropertyPages.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using labelctl::AboutPage;
using labelctl::CaptionPage;
using labelctl::rkLABEL;

namespace {

class LabelPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test registers the classes first; the registration test looks the pages up by the
        // label's class id.
        labelctl::registerClasses();
        form = std::make_unique<QWidget>();
        first = new rkLABEL(form.get());
        first->setCaption(QStringLiteral("<b>First</b>"));
        second = new rkLABEL(form.get());
        second->setCaption(QStringLiteral("Second"));
        // Each message is recorded as title, text and icon number joined by bars, and answered
        // with Ok; the about test compares against exactly this form.
        host::setMessageInterceptor([this](const host::MessageRequest& r) {
            messages << QStringLiteral("%1|%2|%3").arg(r.title, r.text).arg(int(r.icon));
            return QMessageBox::Ok;
        });
    }
    // The interceptor captures this fixture, so it is cleared before the fixture goes away and
    // later tests cannot write into a destroyed list.
    void TearDown() override { host::setMessageInterceptor({}); }

    // The form is the Qt parent of both labels, so the raw pointers below stay valid for as long
    // as the form lives.
    std::unique_ptr<QWidget> form;
    rkLABEL* first = nullptr;
    rkLABEL* second = nullptr;
    QStringList messages;
};

} // namespace

TEST_F(LabelPages, RegisteredInOrderForTheLabel)
{
    std::vector<host::PropertyPage*> pages = host::createPropertyPages(QString::fromLatin1(labelctl::LabelClassId));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->title(), QStringLiteral("Caption"));
    EXPECT_EQ(pages[1]->title(), QStringLiteral("About"));
    // The pages come back as raw pointers that the caller owns, so the test deletes each one.
    for (auto* p : pages)
        delete p;
}

TEST_F(LabelPages, CaptionPageEditsTheFirstSelectedLabel)
{
    // Both labels are selected, but the page fills from the first one only, and the second label's
    // caption must stay untouched by apply.
    host::PropertyPageDialog dialog({new CaptionPage, new AboutPage}, {first, second});
    auto* page = static_cast<CaptionPage*>(dialog.pages()[0]);
    EXPECT_EQ(page->txtCaption()->toPlainText(), QStringLiteral("<b>First</b>"));
    EXPECT_FALSE(page->changed());
    EXPECT_FALSE(dialog.applyButton()->isEnabled());

    // The blanks around the text are dropped on apply, as the caption checked after the click
    // shows.
    page->txtCaption()->setPlainText(QStringLiteral("  <b>x</b>  "));
    EXPECT_TRUE(page->changed());
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    EXPECT_EQ(first->Caption(), QStringLiteral("<b>First</b>")); // nothing before apply

    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    EXPECT_EQ(first->Caption(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(second->Caption(), QStringLiteral("Second"));
    EXPECT_FALSE(page->changed());
    EXPECT_FALSE(dialog.applyButton()->isEnabled());

    // Line breaks typed reach the caption as characters.
    page->txtCaption()->setPlainText(QStringLiteral("a\nb"));
    dialog.applyAll();
    EXPECT_EQ(first->Caption(), QStringLiteral("a\nb"));

    // A new selection refills the box and leaves the flag clear.
    dialog.setSelection({second, first});
    EXPECT_EQ(page->txtCaption()->toPlainText(), QStringLiteral("Second"));
    EXPECT_FALSE(page->changed());

    // Cancel leaves the label as it is.
    page->txtCaption()->setPlainText(QStringLiteral("dropped"));
    dialog.reject();
    EXPECT_EQ(second->Caption(), QStringLiteral("Second"));
}

TEST_F(LabelPages, OkAppliesAndAnEmptySelectionIsHarmless)
{
    host::PropertyPageDialog dialog({new CaptionPage}, {first});
    auto* page = static_cast<CaptionPage*>(dialog.pages()[0]);
    page->txtCaption()->setPlainText(QStringLiteral("Done"));
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(first->Caption(), QStringLiteral("Done"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // With no labels the box starts empty, and applyAll has nowhere to write; the test passes by
    // not crashing.
    host::PropertyPageDialog none({new CaptionPage}, {});
    auto* empty = static_cast<CaptionPage*>(none.pages()[0]);
    EXPECT_TRUE(empty->txtCaption()->toPlainText().isEmpty());
    empty->txtCaption()->setPlainText(QStringLiteral("nowhere"));
    none.applyAll();
}

TEST_F(LabelPages, AboutShowsTheBuildsVersionAndOpensOnlyWebAddresses)
{
    AboutPage page;
    EXPECT_TRUE(page.lblVERSION()->text().startsWith(QStringLiteral("Version: ")));
    // The version must differ from this fixed text and have three dot-separated parts.
    EXPECT_NE(page.lblVERSION()->text(), QStringLiteral("Version: 1.0.0"));
    EXPECT_EQ(AboutPage::versionText().count(QLatin1Char('.')), 2);
    EXPECT_EQ(page.lblLABEL(1)->text(), QStringLiteral("Developed by:"));
    EXPECT_EQ(page.lblLINK()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(page.lblLINK()->font().underline());

    QList<QUrl> opened;
    bool succeeds = true;
    // The opener stands in for the desktop call: it records each address and returns succeeds, so
    // the test can also make opening fail.
    page.setOpener([&](const QUrl& url) {
        opened << url;
        return succeeds;
    });
    const struct {
        const char* link;
        bool handedOn;
        bool warned;
    } cases[] = {
        {"https://tessivane.example/", true, false},
        {"http://example.org/a?b=c", true, false},
        {"", false, false},
        {"/usr/bin/xterm", false, true},
        {"file:///etc/passwd", false, true},
        {"javascript:alert(1)", false, true},
        {"https://", false, true},
    };
    // Only http and https addresses with a host reach the opener. An empty link does nothing, and
    // any other link, a scheme-only one included, gives one warning that carries the link.
    for (const auto& c : cases) {
        opened.clear();
        messages.clear();
        page.lblLINK()->setText(QString::fromLatin1(c.link));
        QTest::mouseClick(page.lblLINK(), Qt::LeftButton);
        EXPECT_EQ(opened.size(), c.handedOn ? 1 : 0) << c.link;
        EXPECT_EQ(messages.size(), c.warned ? 1 : 0) << c.link;
        if (c.warned) {
            EXPECT_EQ(messages.value(0), QStringLiteral("Warning|Error jumping to:%1|%2")
                                             .arg(QString::fromLatin1(c.link))
                                             .arg(int(QMessageBox::Warning)));
        }
    }
    // The desktop failing to open a web address warns once.
    succeeds = false;
    // With succeeds false, a web address still reaches the opener, and the failed open adds
    // exactly one warning.
    messages.clear();
    page.lblLINK()->setText(QStringLiteral("https://tessivane.example/"));
    QTest::mouseClick(page.lblLINK(), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1);
}

TEST(LabelLogo, IsDrawnHere)
{
    // The logo comes back at the size asked for, with a transparent corner and a nearly opaque
    // point in its lower half.
    const QImage logo = AboutPage::logo(48);
    ASSERT_EQ(logo.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(logo.pixel(30, 38)), 200);
}
