// The windows' own controls on their property tables: each property read
// from a bag shows in its property and is written back as it was read; a
// bag without it gives the default; a plain setter tells the host only when
// the value changes.

#include "BagCases.h"
#include "WindowsTestSupport.h"

#include "app/windows/FormWindow.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/controls/ListBox.h"
#include "app/windows/controls/TextBox.h"
#include "app/windows/WindowFactory.h"
#include "facetkit/qelBUTTON.h"
#include "host/ControlRegistry.h"
#include "host/SystemColours.h"

#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <memory>

namespace {

using host::Colour;

// One registered class id with its cases. Each BagCase names a property, the value a bag holds for
// it, and the value expected when a bag lacks it, or nullopt where that value comes from elsewhere
// (the ambient font, the control's name).
struct ControlCases {
    const char* classId;
    std::vector<BagCase> cases;
};

// back, fore and font are shared by the list, text and check-list boxes, which default to the
// window colours. The panel and label default to the button face and button text instead, so they
// spell out their own colour cases.
std::vector<ControlCases> tables()
{
    // A font unlike the ambient one, so a font read back from a bag can be told apart from the
    // default.
    const QFont serif(QStringLiteral("Liberation Serif"), 12);
    // A non-null two-pixel picture, so the stored Picture differs from the empty default
    // Picture{}.
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const BagCase back{"BackColor", Colour{0x00FFC0C0u}, Colour{host::SysColour::Window}};
    const BagCase fore{"ForeColor", Colour{0x000000FFu}, Colour{host::SysColour::WindowText}};
    const BagCase font{"Font", serif, std::nullopt}; // the ambient font
    return {
        {"Tessivane.Panel",
         {{"BackColor", Colour{0x00FFC0C0u}, Colour{host::SysColour::ButtonFace}},
          {"ForeColor", Colour{0x000000FFu}, Colour{host::SysColour::ButtonText}},
          font}},
        {"Tessivane.Label",
         {{"Caption", QStringLiteral("File 1 of 3"), std::nullopt}, // the control's name
          {"Alignment", std::int16_t(2), std::int16_t(0)},
          {"BackStyle", std::int16_t(0), std::int16_t(1)},
          {"WordWrap", true, false},
          {"BackColor", Colour{0x00FFC0C0u}, Colour{host::SysColour::ButtonFace}},
          {"ForeColor", Colour{0x000000FFu}, Colour{host::SysColour::ButtonText}},
          font}},
        {"Tessivane.ListBox", {back, fore, font}},
        {"Tessivane.TextBox",
         {{"MultiLine", true, false},
          {"Locked", true, false},
          {"BorderStyle", std::int16_t(0), std::int16_t(1)},
          back,
          fore,
          font,
          {"Enabled", false, true},
          {"Text", QStringLiteral("typed"), QString()}}},
        {"Tessivane.Tab",
         {{"BackColor", Colour{0x00FFFFFFu}, Colour{host::SysColour::ButtonFace}},
          font,
          {"CurrTab", std::int16_t(1), std::int16_t(0)},
          {"Caption", QStringLiteral("One|Two|Three"), QString()}}},
        {"Tessivane.Elastic",
         {{"BackColor", Colour{0x00E0E0E0u}, Colour{host::SysColour::ButtonFace}},
          {"Align", std::int16_t(5), std::int16_t(0)}}},
        {"Tessivane.ScrollPanel", {{"BackColor", Colour{0x00E0E0E0u}, Colour{host::SysColour::ButtonFace}}}},
        {"Tessivane.AnimatedPicture",
         {{"BackColor", Colour{0x00FFFFFFu}, Colour{host::SysColour::Window}},
          {"FileName", QStringLiteral("gears.gif"), QString()}}},
        {"Tessivane.PictureBox",
         {{"Picture", host::Picture{dot}, host::Picture{}},
          {"Source", QStringLiteral(":/art/icon.png"), QString()},
          {"Stretch", true, false}}},
        {"Tessivane.Shape",
         {{"BorderColor", Colour{0x00808080u}, Colour{host::SysColour::WindowText}},
          {"BorderWidth", std::int16_t(6), std::int16_t(1)}}},
        {"Tessivane.Line",
         {{"BorderColor", Colour{0x00808080u}, Colour{host::SysColour::WindowText}},
          {"BorderWidth", std::int16_t(2), std::int16_t(1)}}},
        {"Tessivane.CheckListBox", {back, fore, font}},
    };
}

class ControlsBagTest : public WindowsTest {};

} // namespace

TEST_F(ControlsBagTest, RoundTripDefaultsAndNotifications)
{
    QWidget form;
    for (const ControlCases& t : tables()) {
        SCOPED_TRACE(t.classId);
        // made owns the control and deletes it at the end of each pass; a QObject removes itself
        // from its parent when deleted, so form does not delete it a second time.
        std::unique_ptr<QWidget> made(host::ControlRegistry::create(QLatin1String(t.classId), &form));
        auto* control = qobject_cast<host::HostedControl*>(made.get());
        ASSERT_NE(control, nullptr);
        // Gives each control a name before the cases run, since a label's Caption default is its
        // name.
        control->setObjectName(QStringLiteral("lblName"));
        expectRoundTrip(*control, t.cases);
        expectMissingDefaults(*control, t.cases);

        // Setting each case's value notifies once; setting it again, not at
        // all. Last case first: a tab is chosen once the captions make it.
        QSignalSpy told(control, &host::HostedControl::propertyChanged);
        QStringList expected;
        for (auto c = t.cases.rbegin(); c != t.cases.rend(); ++c) {
            const QMetaObject* mo = control->metaObject();
            // Properties without a setter are fixed at load time and cannot be set, so they are
            // left out of expected as well.
            if (!mo->property(mo->indexOfProperty(c->name)).isWritable())
                continue; // fixed when the control is loaded
            // shownAs turns the value as stored in a bag into the type the property reports, so
            // setProperty gets a value it accepts.
            const QVariant v = shownAs(c->stored, control->property(c->name).metaType());
            ASSERT_TRUE(control->setProperty(c->name, v)) << c->name;
            // The second, identical set must emit nothing, so expected gets exactly one name for
            // each writable case.
            ASSERT_TRUE(control->setProperty(c->name, v)) << c->name;
            expected << QLatin1String(c->name);
        }
        QStringList names;
        for (const QList<QVariant>& call : told)
            names << call.at(0).toString();
        // The lists must match in order and length, so a repeated signal, a missing one or one for
        // another property fails the control.
        EXPECT_EQ(names, expected);
    }
    // A border narrower than a pixel, set or stored, is one pixel wide.
    std::unique_ptr<QWidget> line(host::ControlRegistry::create(QStringLiteral("Tessivane.Line"), &form));
    host::PropertyBag thin;
    // A bag holding 0 where the default is 1; reading it must still give a one-pixel border.
    thin.write(QStringLiteral("BorderWidth"), std::int16_t(0), std::int16_t(1));
    static_cast<host::HostedControl*>(line.get())->readProperties(thin);
    EXPECT_EQ(line->property("BorderWidth").toInt(), 1);
    // A negative width set directly is raised to 1 in the same way.
    line->setProperty("BorderWidth", short(-3));
    EXPECT_EQ(line->property("BorderWidth").toInt(), 1);

    // A new label's caption is its name.
    std::unique_ptr<QWidget> label(host::ControlRegistry::create(QStringLiteral("Tessivane.Label"), &form));
    label->setObjectName(QStringLiteral("lblVersionInfo"));
    // initProperties sets up a brand-new control. The label takes its Caption from its object
    // name, so the name has to be set first.
    static_cast<host::HostedControl*>(label.get())->initProperties();
    EXPECT_EQ(label->property("Caption").toString(), QStringLiteral("lblVersionInfo"));
}

TEST_F(ControlsBagTest, EveryWindowFindsItsControlsOfTheirClassesWhenBuilt)
{
    // Each window is built without its startup step; on failure the message carries buildError,
    // which names what went wrong.
    for (const char* name : {"frmMain", "frmBusy", "frmErrorList", "frmFileList", "frmFileSelect", "frmHelp"}) {
        std::unique_ptr<QWidget> w(createWindowWithoutStartup(QLatin1String(name)));
        auto* form = qobject_cast<tessivane::windows::FormWindow*>(w.get());
        ASSERT_NE(form, nullptr) << name;
        EXPECT_TRUE(form->isBuilt()) << name << ": " << form->buildError().toStdString();
    }
    // A name the layout does not have, or a control of another class under
    // a name, fails the window at once and says which.
    tessivane::windows::FormWindow busy(QStringLiteral("frmBusy"));
    ASSERT_TRUE(busy.isBuilt());
    // A control of the right class comes back as the same pointer control() returns, and the
    // window stays built.
    EXPECT_EQ(busy.require<qelBUTTON>(QStringLiteral("dxColorBtn1")), busy.control(QStringLiteral("dxColorBtn1")));
    EXPECT_TRUE(busy.isBuilt());
    // txtFile exists but is not a button, and btnMissing does not exist. Both give nullptr and
    // mark the window unbuilt. The error text collects both names, so a failed lookup does not
    // stop the ones after it from being reported.
    EXPECT_EQ(busy.require<qelBUTTON>(QStringLiteral("txtFile")), nullptr);
    EXPECT_EQ(busy.require<qelBUTTON>(QStringLiteral("btnMissing")), nullptr);
    EXPECT_FALSE(busy.isBuilt());
    EXPECT_TRUE(busy.buildError().contains(QStringLiteral("txtFile")));
    EXPECT_TRUE(busy.buildError().contains(QStringLiteral("btnMissing")));
}

// The boxes draw through the list or edit field inside them: the colours and
// the font set on the box, or read from a bag, reach it and show there.
TEST_F(ControlsBagTest, TheLookReachesTheFieldInside)
{
    using namespace tessivane::windows;
    const QColor back(0x20, 0x40, 0x60);
    const QColor fore(0xF0, 0xE0, 0x10);
    const QFont serif(QStringLiteral("Liberation Serif"), 14);
    struct Box {
        const char* name;
        // make creates the box on a parent; inside returns the list view or edit field within it,
        // whose palette and font are checked.
        std::function<host::HostedControl*(QWidget*)> make;
        std::function<QWidget*(host::HostedControl*)> inside;
    };
    const std::vector<Box> boxes{
        {"ListBox", [](QWidget* p) { return new ListBox(p); },
         [](host::HostedControl* c) -> QWidget* { return static_cast<ListBox*>(c)->list(); }},
        {"CheckListBox", [](QWidget* p) { return new CheckListBox(p); },
         [](host::HostedControl* c) -> QWidget* { return static_cast<CheckListBox*>(c)->view(); }},
        {"TextBox", [](QWidget* p) { return new TextBox(p); },
         [](host::HostedControl* c) { return static_cast<TextBox*>(c)->editor(); }},
    };
    for (const Box& b : boxes) {
        // Each box is tried twice: once with its properties set directly and once with them read
        // from a bag. Both paths must reach the inner field.
        for (const bool fromBag : {false, true}) {
            SCOPED_TRACE(std::string(b.name) + (fromBag ? " read from a bag" : " set"));
            QWidget form;
            host::HostedControl* box = b.make(&form);
            box->resize(120, 60);
            if (fromBag) {
                host::PropertyBag bag;
                bag.write(QStringLiteral("BackColor"), Colour{host::fromQColor(back)}, Colour{0});
                bag.write(QStringLiteral("ForeColor"), Colour{host::fromQColor(fore)}, Colour{0});
                bag.write(QStringLiteral("Font"), serif, QFont());
                box->readProperties(bag);
            } else {
                // Colours are set in the host's own colour form, converted from QColor.
                box->setProperty("BackColor", host::fromQColor(back));
                box->setProperty("ForeColor", host::fromQColor(fore));
                box->setProperty("Font", serif);
            }
            QWidget* inside = b.inside(box);
            // Base is the field's fill and Text its ink, so the box's BackColor and ForeColor must
            // land in those roles.
            EXPECT_EQ(inside->palette().color(QPalette::Base), back);
            EXPECT_EQ(inside->palette().color(QPalette::Text), fore);
            EXPECT_EQ(inside->font().family(), serif.family());
            EXPECT_EQ(inside->font().pointSize(), serif.pointSize());
            // Past the frame, the field is filled with the background.
            const QImage shown = box->grab().toImage();
            // For the 120 by 60 box this samples (60, 54), inside the frame near the bottom, where
            // no text is drawn, so only the fill shows.
            EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 6), back);
        }
    }
}
