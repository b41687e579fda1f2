// The Qt Designer plugin: loaded as Designer loads it, its five controls
// described, made, saved to a form and read back, the form compiled by uic,
// and the label's property pages in its task menu.

#include "PackagingTestSupport.h"

#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"
#include "host/MessageBoxService.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDomDocument>
#include <QLibraryInfo>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtDesigner/QFormBuilder>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

const QString PluginFolder = QStringLiteral(DESIGNER_PLUGIN_FOLDER);

QDesignerCustomWidgetCollectionInterface* loadCollection(QPluginLoader& loader)
{
    loader.setFileName(QStringLiteral(DESIGNER_PLUGIN));
    return qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
}

QDesignerCustomWidgetInterface* findControl(QDesignerCustomWidgetCollectionInterface* collection, const QString& name)
{
    for (QDesignerCustomWidgetInterface* control : collection->customWidgets())
        if (control->name() == name)
            return control;
    return nullptr;
}

// Properties a form stores, each with a value other than the control's own
// and the line uic writes to set it: every kind a form holds (text, number,
// truth value, a named value, a 16-bit number) on each control.
struct StoredProperty {
    const char* className;
    const char* property;
    QVariant value;
    const char* uicLine;
    // A truth value turned off first, without which the control would not
    // keep the value (an automatic bevel height is worked out anew).
    const char* turnedOff = nullptr;
};

template <typename Enum>
QVariant named(Enum value)
{
    return QVariant::fromValue(value);
}

const std::vector<StoredProperty>& storedProperties()
{
    static const std::vector<StoredProperty> cases = {
        {"qelBUTTON", "Caption", QStringLiteral("Delete"), "->setCaption(QCoreApplication::translate(\"TestForm\", \"Delete\""},
        {"qelBUTTON", "Appearance", named(qelBUTTON::Capsule), "->setAppearance(qelBUTTON::Capsule)"},
        {"qelBUTTON", "Behaviour", named(qelBUTTON::CheckButton), "->setBehaviour(qelBUTTON::CheckButton)"},
        {"qelBUTTON", "CaptionJustify", named(qelBUTTON::BottomRight), "->setCaptionJustify(qelBUTTON::BottomRight)"},
        {"qelBUTTON", "PictureJustify", named(qelBUTTON::TopLeft), "->setPictureJustify(qelBUTTON::TopLeft)"},
        {"qelBUTTON", "MouseKeys", named(qelBUTTON::AllButtons), "->setMouseKeys(qelBUTTON::AllButtons)"},
        {"qelBUTTON", "BevelHeight", 6, "->setBevelHeight(6)", "BevelAutoAdjust"},
        {"qelBUTTON", "MousePointer", named(host::MousePointers::Cross), "->setMousePointer(host::MousePointers::Cross)"},
        {"qelNUMERIC", "Value", 42.5, "->setValue(42.5"},
        {"qelNUMERIC", "ActiveAngle", named(qelNUMERIC::Gradians), "->setActiveAngle(qelNUMERIC::Gradians)"},
        {"qelNUMERIC", "ActiveBase", named(qelNUMERIC::Hexadecimal), "->setActiveBase(qelNUMERIC::Hexadecimal)"},
        {"qelNUMERIC", "ActiveFormat", named(qelNUMERIC::Scientific), "->setActiveFormat(qelNUMERIC::Scientific)"},
        {"qelNUMERIC", "ActiveFunction", named(qelNUMERIC::Inverse), "->setActiveFunction(qelNUMERIC::Inverse)"},
        {"qelNUMERIC", "ActiveTrigonometry", named(qelNUMERIC::Hyperbolic), "->setActiveTrigonometry(qelNUMERIC::Hyperbolic)"},
        {"qelNUMERIC", "Alignment", named(qelNUMERIC::JustifyLeft), "->setAlignment(qelNUMERIC::JustifyLeft)"},
        {"qelNUMERIC", "Appearance", named(qelNUMERIC::Capsule), "->setAppearance(qelNUMERIC::Capsule)"},
        {"qelNUMERIC", "StatusPosition", named(qelNUMERIC::Above), "->setStatusPosition(qelNUMERIC::Above)"},
        {"qelNUMERIC", "BevelHeight", 5, "->setBevelHeight(5)", "BevelAutoAdjust"},
        {"qelWHEEL", "HideNotches", true, "->setHideNotches(true)"},
        {"qelWHEEL", "AllowedInput", named(qelWHEEL::FromDataOnly), "->setAllowedInput(qelWHEEL::FromDataOnly)"},
        {"qelWHEEL", "BiColourUsage", named(qelWHEEL::Always), "->setBiColourUsage(qelWHEEL::Always)"},
        {"qelWHEEL", "ButtonShape", named(qelWHEEL::SquareButtons), "->setButtonShape(qelWHEEL::SquareButtons)"},
        {"qelWHEEL", "FrameShape", named(qelWHEEL::Capsule), "->setFrameShape(qelWHEEL::Capsule)"},
        {"qelWHEEL", "IncrementDirection", named(qelWHEEL::RightToLeft), "->setIncrementDirection(qelWHEEL::RightToLeft)"},
        {"qelWHEEL", "Orientation", named(qelWHEEL::Vertical), "->setOrientation(qelWHEEL::Vertical)"},
        {"qelWHEEL", "BevelHeight", 3, "->setBevelHeight(3)", "BevelAutoAdjust"},
        {"qelWHEEL", "Max", 250, "->setMax(250)"},
        {"qelWHEEL", "Min", -20, "->setMin(-20)"},
        {"qelWHEEL", "Value", 17, "->setValue(17)"},
        {"labelctl::rkLABEL", "Caption", QStringLiteral("<b>bold</b> text"),
         "->setCaption(QCoreApplication::translate(\"TestForm\", \"<b>bold</b> text\""},
        {"labelctl::rkLABEL", "MousePointer", named(host::MousePointers::IBeam), "->setMousePointer(host::MousePointers::IBeam)"},
        {"sliderctl::rkSLIDER", "Max", 50, "->setMax(50)"},
        {"sliderctl::rkSLIDER", "MousePointer", named(host::MousePointers::Custom), "->setMousePointer(host::MousePointers::Custom)"},
    };
    return cases;
}

// The form builder saves no enumerated property (Qt's own neither); Designer
// writes each by its enumeration's scope and its member's name. The form
// gets them written that way, from the controls' own meta-objects.
QByteArray withNamedValues(const QByteArray& saved, const QWidget& form)
{
    QDomDocument dom;
    if (!dom.setContent(saved))
        return saved;
    const QDomNodeList widgets = dom.elementsByTagName(QStringLiteral("widget"));
    for (int i = 0; i < widgets.size(); ++i) {
        QDomElement widget = widgets.at(i).toElement();
        const QWidget* control = form.findChild<QWidget*>(widget.attribute(QStringLiteral("name")));
        if (!control)
            continue;
        const QMetaObject* meta = control->metaObject();
        for (int p = QWidget::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (!property.isEnumType() || !property.isWritable())
                continue;
            const QMetaEnum names = property.enumerator();
            QDomElement element = dom.createElement(QStringLiteral("property"));
            element.setAttribute(QStringLiteral("name"), QLatin1String(property.name()));
            QDomElement value = dom.createElement(QStringLiteral("enum"));
            value.appendChild(dom.createTextNode(QStringLiteral("%1::%2").arg(
                QLatin1String(names.scope()), QLatin1String(names.valueToKey(property.read(control).toInt())))));
            element.appendChild(value);
            widget.appendChild(element);
        }
    }
    return dom.toByteArray(1);
}

// What Designer hands a plugin when it starts: its core, with the manager
// that extensions register with.
class DesignerCore : public QDesignerFormEditorInterface {
public:
    DesignerCore() { setExtensionManager(new QExtensionManager(this)); }
};

} // namespace

TEST(DesignerPluginTest, OffersTheFiveControlsInTheirGroup)
{
    QPluginLoader loader;
    QDesignerCustomWidgetCollectionInterface* collection = loadCollection(loader);
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();

    QStringList names;
    for (QDesignerCustomWidgetInterface* control : collection->customWidgets()) {
        names << control->name();
        SCOPED_TRACE(control->name().toStdString());
        EXPECT_EQ(control->group(), QStringLiteral("Tessivane controls"));
        EXPECT_FALSE(control->toolTip().isEmpty());
        EXPECT_FALSE(control->whatsThis().isEmpty());
        EXPECT_FALSE(control->isContainer());
        EXPECT_FALSE(control->icon().isNull());
        // The icon is drawn: not one colour all over.
        const QImage icon = control->icon().pixmap(32, 32).toImage();
        EXPECT_GT(QSet<QRgb>(reinterpret_cast<const QRgb*>(icon.constBits()),
                             reinterpret_cast<const QRgb*>(icon.constBits()) + icon.width() * icon.height())
                      .size(),
                  2);

        // The widget box's entry names the class, a name and a default size.
        QDomDocument dom;
        ASSERT_TRUE(dom.setContent(control->domXml()));
        const QDomElement widget = dom.documentElement().firstChildElement(QStringLiteral("widget"));
        EXPECT_EQ(widget.attribute(QStringLiteral("class")), control->name());
        EXPECT_FALSE(widget.attribute(QStringLiteral("name")).isEmpty());
        const QDomElement rect = widget.firstChildElement(QStringLiteral("property")).firstChildElement(QStringLiteral("rect"));
        EXPECT_GT(rect.firstChildElement(QStringLiteral("width")).text().toInt(), 0);
        EXPECT_GT(rect.firstChildElement(QStringLiteral("height")).text().toInt(), 0);

        std::unique_ptr<QWidget> made(control->createWidget(nullptr));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), control->name());
    }
    // A new control's defaults travel with it onto the form, so that the
    // form's code, which only constructs the control, sets them too.
    EXPECT_TRUE(findControl(collection, QStringLiteral("sliderctl::rkSLIDER"))
                    ->domXml()
                    .contains(QStringLiteral("<property name=\"Max\"><number>100</number></property>")))
        << findControl(collection, QStringLiteral("sliderctl::rkSLIDER"))->domXml().toStdString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("qelBUTTON"), QStringLiteral("qelNUMERIC"), QStringLiteral("qelWHEEL"),
                                  QStringLiteral("labelctl::rkLABEL"), QStringLiteral("sliderctl::rkSLIDER")}));
    // Each names the header it is declared in, as installed.
    EXPECT_EQ(findControl(collection, QStringLiteral("qelBUTTON"))->includeFile(), QStringLiteral("facetkit/qelBUTTON.h"));
    EXPECT_EQ(findControl(collection, QStringLiteral("labelctl::rkLABEL"))->includeFile(),
              QStringLiteral("labelctl/rkLABEL.h"));
    EXPECT_EQ(findControl(collection, QStringLiteral("sliderctl::rkSLIDER"))->includeFile(),
              QStringLiteral("sliderctl/rkSLIDER.h"));
}

// A form with every control, saved with a property each, read back with the
// same values, and compiled by uic into code that sets them.
TEST(DesignerPluginTest, PropertiesAreStoredInTheFormReadBackAndCompiledByUic)
{
    QPluginLoader loader;
    QDesignerCustomWidgetCollectionInterface* collection = loadCollection(loader);
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();

    QWidget form;
    form.setObjectName(QStringLiteral("TestForm"));
    const auto controlName = [](const StoredProperty& c) {
        return QStringLiteral("control%1").arg(&c - storedProperties().data());
    };
    for (const StoredProperty& c : storedProperties()) {
        QDesignerCustomWidgetInterface* control = findControl(collection, QLatin1String(c.className));
        ASSERT_NE(control, nullptr) << c.className;
        QWidget* widget = control->createWidget(&form);
        widget->setObjectName(controlName(c));
        if (c.turnedOff) {
            ASSERT_TRUE(widget->setProperty(c.turnedOff, false));
        }
        ASSERT_TRUE(widget->setProperty(c.property, c.value)) << c.className << " " << c.property;
        ASSERT_EQ(widget->property(c.property), c.value) << c.className << " " << c.property;
    }

    // A value the controls refuse would show a message box: none may.
    QStringList messages;
    host::setMessageInterceptor([&messages](const host::MessageRequest& request) {
        messages << request.text;
        return QMessageBox::Ok;
    });
    QFormBuilder builder;
    builder.setPluginPath({PluginFolder});
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    builder.save(&saved, &form);
    const QByteArray ui = withNamedValues(saved.data(), form);

    saved.close();
    saved.setData(ui);
    saved.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> loaded(builder.load(&saved));
    host::setMessageInterceptor({});
    ASSERT_NE(loaded, nullptr) << builder.errorString().toStdString();
    EXPECT_EQ(messages, QStringList()) << ui.toStdString();
    for (const StoredProperty& c : storedProperties()) {
        SCOPED_TRACE(std::string(c.className) + " " + c.property);
        QWidget* match = loaded->findChild<QWidget*>(controlName(c), Qt::FindDirectChildrenOnly);
        ASSERT_NE(match, nullptr) << ui.toStdString();
        EXPECT_EQ(QLatin1String(match->metaObject()->className()), QLatin1String(c.className));
        EXPECT_EQ(match->property(c.property), c.value) << ui.toStdString();
    }

    // uic makes code that creates each control and sets its property.
    const QString uic = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/uic");
    if (!QFileInfo::exists(uic))
        GTEST_SKIP() << "uic is not installed (qt6-base-dev-tools)";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile file(tmp.filePath(QStringLiteral("TestForm.ui")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ui);
    file.close();
    const Outcome compiled = runTool(uic, {file.fileName()});
    ASSERT_EQ(compiled.status, 0) << compiled.output.toStdString();
    // (The headers it includes are the ones Designer writes from the plugin;
    // the example's form, built against the installed headers, checks those.)
    for (const char* line : {"new qelBUTTON(", "new labelctl::rkLABEL(", "new sliderctl::rkSLIDER(",
                             "new qelNUMERIC(", "new qelWHEEL("})
        EXPECT_TRUE(compiled.output.contains(line)) << line << "\n" << compiled.output.toStdString();
    for (const StoredProperty& c : storedProperties())
        EXPECT_TRUE(compiled.output.contains(c.uicLine)) << c.uicLine << "\n" << compiled.output.toStdString();
}

// Designer's property editor offers a property by its type: names for a Qt
// enumeration, a spin box for an int; a short it cannot edit at all. Every
// property whose numbers have names is an enumeration, and no property of the
// five controls has a type the editor lacks.
TEST(DesignerPluginTest, EnumeratedPropertiesHaveNamesAndNumbersAreEditable)
{
    QPluginLoader loader;
    QDesignerCustomWidgetCollectionInterface* collection = loadCollection(loader);
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();

    const std::map<QString, QStringList> enumerated = {
        {QStringLiteral("qelBUTTON"),
         {QStringLiteral("Appearance"), QStringLiteral("Behaviour"), QStringLiteral("CaptionJustify"),
          QStringLiteral("MouseKeys"), QStringLiteral("MousePointer"), QStringLiteral("PictureJustify")}},
        {QStringLiteral("qelNUMERIC"),
         {QStringLiteral("ActiveAngle"), QStringLiteral("ActiveBase"), QStringLiteral("ActiveFormat"),
          QStringLiteral("ActiveFunction"), QStringLiteral("ActiveTrigonometry"), QStringLiteral("Alignment"),
          QStringLiteral("Appearance"), QStringLiteral("StatusPosition")}},
        {QStringLiteral("qelWHEEL"),
         {QStringLiteral("AllowedInput"), QStringLiteral("BiColourUsage"), QStringLiteral("ButtonShape"),
          QStringLiteral("FrameShape"), QStringLiteral("IncrementDirection"), QStringLiteral("Orientation")}},
        {QStringLiteral("labelctl::rkLABEL"), {QStringLiteral("MousePointer")}},
        {QStringLiteral("sliderctl::rkSLIDER"), {QStringLiteral("MousePointer")}},
    };
    const QList<int> uneditable = {QMetaType::Short, QMetaType::UShort, QMetaType::Char, QMetaType::SChar,
                                   QMetaType::UChar, QMetaType::Long, QMetaType::ULong};
    for (QDesignerCustomWidgetInterface* control : collection->customWidgets()) {
        SCOPED_TRACE(control->name().toStdString());
        std::unique_ptr<QWidget> made(control->createWidget(nullptr));
        const QMetaObject* meta = made->metaObject();
        QStringList named;
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            EXPECT_FALSE(uneditable.contains(property.metaType().id())) << property.name() << " " << property.typeName();
            if (!property.isEnumType())
                continue;
            named << QLatin1String(property.name());
            // A new control's value has a name to show.
            EXPECT_NE(property.enumerator().valueToKey(property.read(made.get()).toInt()), nullptr) << property.name();
        }
        named.sort();
        EXPECT_EQ(named, enumerated.at(control->name()));
    }
}

TEST(DesignerPluginTest, TheLabelsTaskMenuOpensItsCaptionAndAboutPages)
{
    QPluginLoader loader;
    QDesignerCustomWidgetCollectionInterface* collection = loadCollection(loader);
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();

    DesignerCore core;
    for (QDesignerCustomWidgetInterface* control : collection->customWidgets())
        control->initialize(&core);

    QDesignerCustomWidgetInterface* labelControl = findControl(collection, QStringLiteral("labelctl::rkLABEL"));
    ASSERT_NE(labelControl, nullptr);
    std::unique_ptr<QWidget> label(labelControl->createWidget(nullptr));
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), label.get());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->taskActions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Caption..."), QStringLiteral("About...")}));
    EXPECT_EQ(menu->preferredEditAction(), menu->taskActions().value(0));

    // The other controls have no task menu of theirs.
    std::unique_ptr<QWidget> button(findControl(collection, QStringLiteral("qelBUTTON"))->createWidget(nullptr));
    EXPECT_EQ(qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), button.get()), nullptr);

    // About... opens the pages with About in front.
    QStringList shownTabs;
    int shownIndex = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* tabs = dialog->findChild<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i)
                shownTabs << tabs->tabText(i);
            shownIndex = tabs->currentIndex();
        }
        dialog->reject();
    });
    menu->taskActions().value(1)->trigger();
    EXPECT_EQ(shownTabs, (QStringList{QStringLiteral("Caption"), QStringLiteral("About")}));
    EXPECT_EQ(shownIndex, 1);
}
