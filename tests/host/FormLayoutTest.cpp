/*
 * Checks that a JSON form layout builds each control under its container, with its geometry
 * converted from twips and its properties loaded through readProperties rather than setters.
 * Capturing the built form must give back the same layout and JSON. An unknown class or container
 * must fail the build, name the culprit in the error and leave no widgets.
 */
#include "host/ControlRegistry.h"
#include "host/FormLayout.h"
#include "host/HostedControl.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace host;

namespace {

// A minimal hosted control: one caption that its setter trims, which loading
// must not do.
class CaptionBox : public HostedControl {
    Q_OBJECT
public:
    using HostedControl::HostedControl;
    QString caption;
    // How many times readProperties ran; building must call it once.
    int reads = 0;
    void setCaption(const QString& c)
    {
        // Trimming here shows whether a value came through the setter.
        caption = c.trimmed();
        notifyPropertyChanged(QStringLiteral("Caption"));
    }
    void readProperties(const PropertyBag& bag) override
    {
        ++reads;
        // Takes the stored string as it is, without setCaption, so the blanks survive.
        caption = bag.read(QStringLiteral("Caption"), objectName());
    }
    void writeProperties(PropertyBag& bag) const override
    {
        bag.write(QStringLiteral("Caption"), caption, objectName());
    }
};

// Positions and sizes are in twips, 15 to a pixel; box sits inside pnl and stores a caption with
// leading and trailing blanks.
const char* kLayout = R"({
  "name": "frmTest", "caption": "Test", "width": 3000, "height": 1500,
  "properties": [{"name": "BackColor", "type": "colour", "value": "0x00FFFFFF"}],
  "controls": [
    {"class": "Test.Panel", "name": "pnl", "left": 60, "top": 60, "width": 1500, "height": 900, "properties": []},
    {"class": "Test.CaptionBox", "name": "box", "container": "pnl", "left": 15, "top": -120, "width": 4455, "height": 375,
     "properties": [{"name": "Caption", "type": "string", "value": "  keep blanks  "}]}
  ]
})";

void registerTestClasses()
{
    ControlRegistry::add(QStringLiteral("Test.Panel"), [](QWidget* p) { return new QWidget(p); });
    ControlRegistry::add(QStringLiteral("Test.CaptionBox"), [](QWidget* p) { return new CaptionBox(p); });
}

// The test layout, parsed, and built on a window.
class FormLayoutBuilt : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        layout = FormLayout::fromJson(kLayout);
        ASSERT_TRUE(layout.has_value());
        controls = buildForm(*layout, &window);
        ASSERT_TRUE(controls.has_value());
    }
    std::optional<FormLayout> layout;
    QWidget window;
    std::optional<ControlMap> controls;
};

} // namespace

TEST_F(FormLayoutBuilt, BuildsControlsInTheirContainersFromTheirBags)
{
    auto* box = qobject_cast<CaptionBox*>(controls->value(QStringLiteral("box")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), controls->value(QStringLiteral("pnl")));
    EXPECT_EQ(box->containerName(), QStringLiteral("pnl"));
    EXPECT_EQ(box->caption, QStringLiteral("  keep blanks  ")) << "loading does not run the setter";
    EXPECT_EQ(box->reads, 1);
    // At 15 twips a pixel: left 15 gives 1, top -120 gives -8, width 4455 gives 297 and height 375
    // gives 25; the negative top is kept.
    EXPECT_EQ(box->geometry(), QRect(1, -8, 297, 25));
}

TEST_F(FormLayoutBuilt, LoadedThenSavedIsIdentical)
{
    // Capturing reads the controls back; the result must equal the parsed layout as a value and as
    // JSON, and its JSON must parse to the same layout.
    const FormLayout saved = captureForm(*layout, *controls);
    EXPECT_EQ(saved, *layout);
    EXPECT_EQ(saved.toJson(), layout->toJson());
    const auto reread = FormLayout::fromJson(saved.toJson());
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(*reread, *layout);
}

TEST(FormLayout, UnknownClassOrMissingContainerIsAnError)
{
    registerTestClasses();
    QString error;
    auto layout = FormLayout::fromJson(kLayout);
    layout->controls[0].classId = QStringLiteral("Nope.Thing");
    QWidget window;
    // An unknown class fails the whole build, names the class in the error and leaves no child
    // widget on the window.
    EXPECT_FALSE(buildForm(*layout, &window, true, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("Nope.Thing")));
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty()) << "a failed build leaves nothing behind";

    layout = FormLayout::fromJson(kLayout);
    // The same check for a container that no control has; the window, still empty, is reused.
    layout->controls[1].container = QStringLiteral("ghost");
    EXPECT_FALSE(buildForm(*layout, &window, true, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("ghost")));
}

#include "FormLayoutTest.moc"
