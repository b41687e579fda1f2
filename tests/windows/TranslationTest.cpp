// The windows in another language: every text of every layout has a German
// translation, a German locale gives German windows (and the German phrase
// to type, which the check then takes exactly), and "C" keeps English.
#include "WindowsTestSupport.h"

#include "app/model/ShredJob.h"
#include "app/windows/FirstUseRecord.h"
#include "app/windows/HostedAccess.h"
#include "app/windows/Translations.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmBusy.h"
#include "app/windows/frmMain.h"
#include "facetkit/qelBUTTON.h"
#include "host/FormLayout.h"
#include "labelctl/Markup.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontMetrics>
#include <QMetaObject>
#include <QTranslator>

using namespace tessivane::windows;

namespace {

// Names, not words: the same in every language.
const QStringList Untranslated{QStringLiteral("Quellmoor")};

// Translators installed by a test are taken away again after it.
class TranslationTest : public WindowsTest {
protected:
    void TearDown() override
    {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            delete t;
    }
    QString caption(const FormWindow& w, const char* control) const
    {
        return controlProperty(w.control(QLatin1String(control)), "Caption").toString();
    }
};

} // namespace

TEST_F(TranslationTest, EveryLayoutTextHasAGermanTranslation)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("tessivane_de"), QLatin1String(TranslationsFolder)));
    int texts = 0;
    QDirIterator layouts(QStringLiteral(":/layouts"));
    while (layouts.hasNext()) {
        const auto layout = host::FormLayout::load(layouts.next());
        ASSERT_TRUE(layout.has_value());
        const QByteArray form = layout->name.toUtf8();
        QStringList shown{layout->caption};
        for (const host::ControlLayout& c : layout->controls)
            for (const char* name : {"Caption", "ToolTipText"})
                shown << c.properties.read(QLatin1String(name), QString());
        for (const QString& text : shown) {
            if (text.isEmpty() || Untranslated.contains(text))
                continue;
            ++texts;
            EXPECT_FALSE(german.translate(form.constData(), text.toUtf8().constData()).isEmpty())
                << form.constData() << ": " << text.toStdString();
        }
    }
    EXPECT_GT(texts, 40);
}

TEST_F(TranslationTest, AGermanLocaleGivesGermanWindowsAndTheGermanPhrase)
{
    ASSERT_TRUE(installTranslations(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany)));
    const std::string file = makeFile(QStringLiteral("f"), 10);
    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    int endedWith = -1;
    onEnd(w, [&](int status) { endedWith = status; });
    ASSERT_TRUE(loadAndWait(w, {file}));
    EXPECT_EQ(caption(w, "btnDelete"), QStringLiteral("LÖSCHEN"));
    EXPECT_EQ(caption(w, "btnCancel"), QStringLiteral("ABBRECHEN"));
    EXPECT_EQ(caption(w, "qelBUTTON1"), QStringLiteral("1 Datei(en) ansehen"));
    EXPECT_EQ(caption(w, "lblShredTimes"), QStringLiteral("<b>8</b> Durchgänge pro Datei."));
    // The label names the phrase the check takes.
    EXPECT_EQ(frmMain::ConfirmPhrase(), QStringLiteral("Löschen bestätigen"));
    EXPECT_TRUE(labelctl::plainText(caption(w, "rkLABEL1")).contains(frmMain::ConfirmPhrase()));

    // The English phrase is not the German window's: a warning, nothing runs.
    {
        MessageLog boxes;
        setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm Delete"));
        QMetaObject::invokeMethod(w.control(QStringLiteral("btnDelete")), "Click");
        ASSERT_EQ(boxes.requests.size(), 1);
        EXPECT_TRUE(boxes.requests[0].text.startsWith(QStringLiteral("Sie haben 'Confirm Delete' eingegeben.")))
            << boxes.requests[0].text.toStdString();
        EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("'Löschen bestätigen'")));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    }
    // The German one, exactly, runs.
    QString counter;
    w.setRunObserver([&](frmBusy& busy) {
        QObject::connect(busy.job(), &tessivane::model::ShredJob::fileTurn, &busy, [&] {
            counter = controlProperty(busy.control(QStringLiteral("lblAllFiles")), "Caption").toString();
        });
    });
    QStringList notices;
    w.setEndNotifier([&](const QString& text) { notices << text; });
    setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Löschen bestätigen"));
    QMetaObject::invokeMethod(w.control(QStringLiteral("btnDelete")), "Click");
    ASSERT_TRUE(waitUntil([&] { return endedWith != -1; }, 60000));
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(counter, QStringLiteral("Datei 1 von 1"));
    EXPECT_EQ(notices, QStringList{QStringLiteral("1 Datei geschreddert")});
}

TEST_F(TranslationTest, EveryWindowIsGermanUnderAGermanLocaleAndEnglishUnderC)
{
    struct Case {
        const char* window;
        const char* control;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {"frmMain", "btnFreeSpace", "WIPE FREE SPACE...", "FREIEN PLATZ ÜBERSCHREIBEN..."},
        {"frmBusy", "dxColorBtn1", "STOP", "STOPP"},
        {"frmFileList", "qelBUTTON1", "Add Files", "Hinzufügen"},
        {"frmFileSelect", "btnCancel", "Cancel", "Abbrechen"},
        {"frmErrorList", "btnClose", "Close", "Schließen"},
        {"frmFreeSpace", "btnChoose", "CHOOSE...", "WÄHLEN..."},
        {"frmHelp", "qelBUTTON1", "Visit the Tessivane web site", "Website von Tessivane besuchen"},
    };
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "de_DE" : "C");
        EXPECT_EQ(installTranslations(*QCoreApplication::instance(),
                                      german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c()),
                  german);
        for (const Case& c : cases) {
            std::unique_ptr<QWidget> w(createWindowWithoutStartup(QLatin1String(c.window)));
            ASSERT_NE(w, nullptr) << c.window;
            auto* form = qobject_cast<FormWindow*>(w.get());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(caption(*form, c.control), QString::fromUtf8(german ? c.german : c.english)) << c.window;
        }
    }
}

// The German captions are longer than the English ones: every button's
// caption still fits inside its bevels, on every window.
TEST_F(TranslationTest, GermanButtonCaptionsFitTheirButtons)
{
    ASSERT_TRUE(installTranslations(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany)));
    int buttons = 0;
    for (const char* name :
         {"frmMain", "frmBusy", "frmFileList", "frmFileSelect", "frmErrorList", "frmFreeSpace", "frmHelp"}) {
        std::unique_ptr<QWidget> w(createWindowWithoutStartup(QLatin1String(name)));
        ASSERT_NE(w, nullptr) << name;
        for (const qelBUTTON* button : w->findChildren<qelBUTTON*>()) {
            const QString text = controlProperty(button, "Caption").toString().remove(QLatin1Char('&'));
            const int room = button->width() - 2 * controlProperty(button, "BevelHeight").toInt();
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(text), room)
                << name << "." << button->objectName().toStdString() << ": " << text.toStdString();
            ++buttons;
        }
    }
    EXPECT_GT(buttons, 15);
    // Made longer by the run: the list button with a count of two figures.
    frmMain w;
    QWidget* list = w.control(QStringLiteral("qelBUTTON1"));
    const QString caption = QCoreApplication::translate("tessivane::windows::frmMain", "View the %1 File(s)").arg(99);
    EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(caption),
              list->width() - 2 * controlProperty(list, "BevelHeight").toInt())
        << caption.toStdString();
}
