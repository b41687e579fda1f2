// Every registered control as assistive technology reads it: role, name,
// value, state and actions through QAccessible, read again after a change.
// (The toolkit delivers change events only while a screen reader listens:
// the end-to-end test hears them on the accessibility bus.)

#include "WindowsTestSupport.h"

#include "app/controls/listbox/McListBox.h"
#include "HostedAccess.h"
#include "facetkit/qelBUTTON.h"
#include "host/ControlRegistry.h"
#include "host/HostedControl.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <tuple>
#include <memory>

using namespace tessivane::windows;

namespace {

// Fixture that gives each test a fresh 400 x 300 form to parent controls, on top of WindowsTest's
// own set-up. Resetting the form in TearDown deletes it together with any control still parented
// to it.
class AccessibilityTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        form = std::make_unique<QWidget>();
        form->resize(400, 300);
    }
    void TearDown() override { form.reset(); }
    // Creates a control through the registry as a child of the form, gives a hosted control its
    // default properties, and places it at a fixed 200 x 60 geometry. A null result is reported as
    // a test failure.
    QWidget* make(const QString& classId)
    {
        QWidget* w = host::ControlRegistry::create(classId, form.get());
        EXPECT_NE(w, nullptr) << classId.toStdString();
        if (auto* hosted = qobject_cast<host::HostedControl*>(w))
            hosted->initProperties();
        w->setObjectName(QStringLiteral("control"));
        w->setGeometry(10, 10, 200, 60);
        return w;
    }
    static void set(QWidget& w, const char* name, const QVariant& v) { setControlProperty(&w, name, v); }

    std::unique_ptr<QWidget> form;
};

// One expected reading per registered class. setUp puts the control into a known state, and the
// following fields are what QAccessible must report. When change is set, it must alter the name,
// the value or the child count.
struct Case {
    const char* classId;
    std::function<void(QWidget&)> setUp; // before reading
    QAccessible::Role role;
    QString name;
    QVariant value; // invalid: no value interface
    QVariant minimum;
    QVariant maximum;
    QStringList actions;                  // offered among others
    std::function<void(QWidget&)> change; // then the name or the value reads otherwise
};

// Name of the standard press action, used by the button case and the button test.
const QString Press = QAccessibleActionInterface::pressAction();

std::vector<Case> cases()
{
    using A = QAccessible;
    // Cases that need no set-up use this no-op; they leave change empty, so the change check is
    // skipped for them.
    auto none = [](QWidget&) {};
    return {
        {"Facetkit.qelBUTTON",
         [](QWidget& w) { setControlProperty(&w, "Caption", QStringLiteral("&DELETE")); },
         A::Button,
         QStringLiteral("DELETE"),
         {},
         {},
         {},
         {Press},
         [](QWidget& w) { setControlProperty(&w, "Caption", QStringLiteral("STOP")); }},
        {"Facetkit.qelNUMERIC",
         [](QWidget& w) { setControlProperty(&w, "Value", 42.0); },
         A::StaticText,
         QStringLiteral("42"),
         42.0,
         {},
         {},
         {},
         [](QWidget& w) { setControlProperty(&w, "Value", 7.0); }},
        {"Facetkit.qelWHEEL",
         [](QWidget& w) {
             // Value is set first and then Max; the value interface must then report 3 within
             // 0..10.
             setControlProperty(&w, "Value", short(3));
             setControlProperty(&w, "Max", short(10));
         },
         A::SpinBox,
         QString(),
         3,
         0,
         10,
         {},
         [](QWidget& w) { setControlProperty(&w, "Value", short(4)); }},
        {"rkLABELCTL.rkLABEL",
         [](QWidget& w) {
             // Markup is stripped from the accessible name and <cr> becomes a line break, so the
             // expected name is the caption's plain text.
             setControlProperty(&w, "Caption", QStringLiteral("<b>WARNING:</b> never <u>ever</u><cr>again"));
         },
         A::StaticText,
         QStringLiteral("WARNING: never ever\nagain"),
         {},
         {},
         {},
         {},
         [](QWidget& w) { setControlProperty(&w, "Caption", QStringLiteral("You will shred files <b>9</b> times.")); }},
        {"rkSLIDERCTL.rkSLIDER",
         [](QWidget& w) {
             // Max goes before Min, because the slider's Min setter keeps Min under the current
             // Max.
             setControlProperty(&w, "Max", 50);
             setControlProperty(&w, "Min", 8);
             setControlProperty(&w, "Value", 8);
             // The slider's name comes from the widget's accessibleName, not from a caption.
             w.setAccessibleName(QStringLiteral("Number of passes"));
         },
         A::Slider,
         QStringLiteral("Number of passes"),
         8,
         8,
         50,
         {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()},
         [](QWidget& w) {
             // The change goes through the accessible increase action itself, so the value must
             // move by that action alone.
             QAccessible::queryAccessibleInterface(&w)->actionInterface()->doAction(
                 QAccessibleActionInterface::increaseAction());
         }},
        {"Tessivane.AdvProgressBar",
         [](QWidget& w) {
             setControlProperty(&w, "Max", 100);
             setControlProperty(&w, "Value", 40);
         },
         A::ProgressBar,
         QString(),
         40,
         0,
         100,
         {},
         [](QWidget& w) { setControlProperty(&w, "Value", 60); }},
        {"Tessivane.McListBox",
         [](QWidget& w) {
             // Two rows with the second one selected. The change adds a third row, which shows up
             // as a changed child count.
             auto& list = static_cast<appcontrols::McListBox&>(w);
             list.AddItem(QStringLiteral("alpha"));
             list.AddItem(QStringLiteral("beta"));
             list.Refresh();
             list.setListIndex(1);
         },
         A::List,
         QString(),
         {},
         {},
         {},
         {},
         [](QWidget& w) {
             // Refresh follows AddItem here just as in the set-up; the child count is read only
             // after it.
             static_cast<appcontrols::McListBox&>(w).AddItem(QStringLiteral("gamma"));
             static_cast<appcontrols::McListBox&>(w).Refresh();
         }},
        {"Tessivane.McImageList", none, A::Graphic, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.Label",
         [](QWidget& w) { setControlProperty(&w, "Caption", QStringLiteral("File 1 of 3")); },
         A::StaticText,
         QStringLiteral("File 1 of 3"),
         {},
         {},
         {},
         {},
         [](QWidget& w) { setControlProperty(&w, "Caption", QStringLiteral("File 2 of 3")); }},
        {"Tessivane.TextBox", none, A::Pane, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.PictureBox", none, A::Graphic, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.AnimatedPicture", none, A::Animation, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.Shape", none, A::Graphic, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.Line", none, A::Separator, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.Panel", none, A::Pane, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.Elastic", none, A::Pane, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.ScrollPanel", none, A::Pane, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.Tab", none, A::Pane, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.ListBox", none, A::Pane, QString(), {}, {}, {}, {}, {}},
        {"Tessivane.CheckListBox", none, A::Pane, QString(), {}, {}, {}, {}, {}},
    };
}

} // namespace

TEST_F(AccessibilityTest, EveryRegisteredControlHasARoleANameItsValueAndActions)
{
    QStringList covered;
    MessageLog boxes;
    // Each case builds a fresh control, checks it and deletes it before the next case runs.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.classId);
        covered << QLatin1String(c.classId);
        QWidget* w = make(QLatin1String(c.classId));
        ASSERT_NE(w, nullptr);
        c.setUp(*w);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        QAccessibleValueInterface* value = iface->valueInterface();
        // A value interface must exist exactly when the case gives a value.
        ASSERT_EQ(value != nullptr, c.value.isValid());
        if (value) {
            EXPECT_EQ(value->currentValue(), c.value);
            EXPECT_EQ(value->minimumValue(), c.minimum);
            EXPECT_EQ(value->maximumValue(), c.maximum);
            // The Value text must match the value's own string form, for example 8 for the slider.
            EXPECT_EQ(iface->text(QAccessible::Value), c.value.toString());
        }
        for (const QString& action : c.actions) {
            ASSERT_NE(iface->actionInterface(), nullptr);
            EXPECT_TRUE(iface->actionInterface()->actionNames().contains(action)) << action.toStdString();
        }
        if (c.change) {
            // Reads the name, the current value and the child count together; the change passes if
            // any one of them differs.
            const auto reading = [&] {
                return std::tuple(iface->text(QAccessible::Name), value ? value->currentValue() : QVariant(),
                                  iface->childCount());
            };
            const auto before = reading();
            c.change(*w);
            EXPECT_NE(reading(), before) << "the change does not show";
        }
        // Any message-box request raised while setting up or changing a control counts as a
        // failure. The log is cleared for each control, so every failure appears under that
        // control's trace.
        for (const host::MessageRequest& r : boxes.requests)
            ADD_FAILURE() << "message: " << r.text.toStdString();
        boxes.requests.clear();
        delete w;
    }
    // A control class added without its interface fails here.
    QStringList registered = host::ControlRegistry::classIds();
    // covered is sorted before the comparison, so the cases may be listed in any order. classIds()
    // is compared as it is returned.
    covered.sort();
    EXPECT_EQ(covered, registered);
}

TEST_F(AccessibilityTest, ButtonPressActionClicksAndItsStatesFollowTheButton)
{
    auto* b = static_cast<qelBUTTON*>(make(QStringLiteral("Facetkit.qelBUTTON")));
    QSignalSpy clicks(b, &qelBUTTON::Click);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
    // The press action must emit Click exactly once.
    iface->actionInterface()->doAction(Press);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(iface->state().checkable);

    // Its own Enabled, not the widget's: disabled, yet still focusable; the
    // press then does nothing.
    b->setEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_TRUE(iface->state().focusable);
    iface->actionInterface()->doAction(Press);
    EXPECT_EQ(clicks.count(), 1);

    // A check button is checkable, and the press toggles it.
    b->setEnabled(true);
    b->setBehaviour(qelBUTTON::eStyle::CheckButton);
    iface->actionInterface()->doAction(Press);
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_TRUE(iface->state().checked);
    // The toggling press also counts as a click.
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(AccessibilityTest, ListRowsAreChildrenWithTheirTextAndSelection)
{
    auto* list = static_cast<appcontrols::McListBox*>(make(QStringLiteral("Tessivane.McListBox")));
    for (const char* row : {"alpha", "beta", "gamma"})
        list->AddItem(QLatin1String(row));
    list->Refresh();
    list->setListIndex(1);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    // Each row is an accessible child, in list order.
    ASSERT_EQ(iface->childCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = iface->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(row), i);
        EXPECT_EQ(row->state().selected, i == 1) << i;
        names << row->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // The same row keeps its interface (a reader keeps its place).
    EXPECT_EQ(iface->child(2), iface->child(2));
    // Moving the current row by the keys moves the selection and the focus
    // to that row.
    form->show();
    // The form must be shown for the list to take focus, and the check waits because focus arrives
    // through the event loop.
    list->setFocus();
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 2);
    // The focused child is the same interface as row 2, and the selection moves with it, off row
    // 1.
    EXPECT_EQ(iface->focusChild(), iface->child(2));
    EXPECT_TRUE(iface->child(2)->state().focused);
    EXPECT_TRUE(iface->child(2)->state().selected);
    EXPECT_FALSE(iface->child(1)->state().selected);
}

// A reader's place (a row's interface) follows its row when an opened
// folder's rows come above it, and when they go again. (The rows are
// announced as they come only while a screen reader listens.)
TEST_F(AccessibilityTest, ARowsInterfaceFollowsItsRowAsAFoldersRowsComeAndGo)
{
    // The scratch folder is made under the current directory. Its sub folder and two files become
    // the rows the home row opens to.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/rows-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    // The files are created as two.txt and then one.txt, so the expected order below (sub,
    // one.txt, two.txt) does not follow creation order.
    for (const char* name : {"two.txt", "one.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The scratch folder is the home folder: the tree's first row.
    const QByteArray home = qgetenv("HOME");
    // HOME is changed only while the list is created and switched to mode 5, then restored, so
    // later code sees the real home.
    qputenv("HOME", QFile::encodeName(dir.path()));
    auto* list = static_cast<appcontrols::McListBox*>(make(QStringLiteral("Tessivane.McListBox")));
    list->setGeometry(10, 10, 300, 280);
    list->setMode(5);
    qputenv("HOME", home);
    ASSERT_EQ(list->List(0), dir.path());
    ASSERT_GT(list->ListCount(), 1);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    // Row 1's interface is taken before the folder opens, so it can be followed as rows are
    // inserted above it.
    QAccessibleInterface* next = iface->child(1);
    const QString nextName = next->text(QAccessible::Name);
    list->setListIndex(0);
    QTest::keyClick(list, Qt::Key_Right);
    // The rows are checked only once readingFolders turns false, waiting up to 10 seconds for
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->readingFolders(); }, 10000));
    QStringList names;
    for (int i = 1; i <= 3; ++i)
        names << iface->child(i)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("sub"), QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
    EXPECT_EQ(iface->indexOfChild(next), 4) << "the row below moved down with its row";
    EXPECT_EQ(next->text(QAccessible::Name), nextName);
    // Asking for child 4 gives back the same interface object, not a new one.
    EXPECT_EQ(iface->child(4), next);

    // Left closes the folder again, and row 1 is expected back straight away, without a wait.
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(iface->indexOfChild(next), 1) << "the row below is back in its place";
    EXPECT_EQ(next->text(QAccessible::Name), nextName);
    EXPECT_EQ(iface->child(1), next);
}
