// The Qt Designer plugin: loaded as Designer loads it, its five controls
// described, made, saved to a form and read back, the form compiled by uic,
// and the label's property pages in its task menu.

#include "PackagingTestSupport.h"

#include "host/MessageBoxService.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDomDocument>
#include <QLibraryInfo>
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

// One property per control that a form stores, with a value other than the
// control's own.
struct StoredProperty {
    const char* className;
    const char* property;
    QVariant value;
};

const std::vector<StoredProperty>& storedProperties()
{
    static const std::vector<StoredProperty> cases = {
        {"qelBUTTON", "Caption", QStringLiteral("Delete")},
        {"qelNUMERIC", "Value", 42.5},
        {"qelWHEEL", "HideNotches", true},
        {"labelctl::rkLABEL", "Caption", QStringLiteral("<b>bold</b> text")},
        {"sliderctl::rkSLIDER", "Max", 50},
    };
    return cases;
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
    for (const StoredProperty& c : storedProperties()) {
        QDesignerCustomWidgetInterface* control = findControl(collection, QLatin1String(c.className));
        ASSERT_NE(control, nullptr) << c.className;
        QWidget* widget = control->createWidget(&form);
        widget->setObjectName(QStringLiteral("control%1").arg(form.children().size()));
        ASSERT_TRUE(widget->setProperty(c.property, c.value)) << c.className;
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
    const QByteArray ui = saved.data();

    saved.close();
    saved.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> loaded(builder.load(&saved));
    host::setMessageInterceptor({});
    ASSERT_NE(loaded, nullptr) << builder.errorString().toStdString();
    EXPECT_EQ(messages, QStringList()) << ui.toStdString();
    for (const StoredProperty& c : storedProperties()) {
        SCOPED_TRACE(c.className);
        QWidget* match = nullptr;
        for (QWidget* child : loaded->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (QLatin1String(child->metaObject()->className()) == QLatin1String(c.className))
                match = child;
        ASSERT_NE(match, nullptr) << ui.toStdString();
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
                             "new qelNUMERIC(", "new qelWHEEL(", "->setMax(50)", "->setValue(42.5",
                             "->setHideNotches(true)", "->setCaption(QCoreApplication::translate(\"TestForm\", \"Delete\"",
                             "->setCaption(QCoreApplication::translate(\"TestForm\", \"<b>bold</b> text\""})
        EXPECT_TRUE(compiled.output.contains(line)) << line << "\n" << compiled.output.toStdString();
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
