// The windows in another language: every text of every layout has a German
// translation, a German locale gives German windows (and the German phrase
// to type, which the check then takes exactly), and "C" keeps English.
#include "WindowsTestSupport.h"

#include "app/model/ShredJob.h"
#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/Translations.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmBusy.h"
#include "app/windows/frmErrorList.h"
#include "app/windows/frmMain.h"
#include "facetkit/qelBUTTON.h"
#include "host/FormLayout.h"
#include "labelctl/Markup.h"
#include "shred/report/runrecord.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontMetrics>
#include <QMetaObject>
#include <QScopeGuard>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <unistd.h>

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

// The engine's own words in the windows (the error list's lines and their
// reasons) come from its message catalogue: German under a German locale,
// once the windows' start has bound it, and English again under C.
TEST_F(TranslationTest, TheEngineSpeaksGermanInTheErrorListUnderAGermanLocale)
{
    const char* names[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::pair<const char*, QByteArray>> before;
    for (const char* name : names)
        if (qEnvironmentVariableIsSet(name))
            before.emplace_back(name, qgetenv(name));
    const auto restore = qScopeGuard([&] {
        for (const char* name : names)
            qunsetenv(name);
        for (const auto& [name, value] : before)
            qputenv(name, value);
        useEngineMessages(QCoreApplication::applicationDirPath());
    });
    for (const char* name : names)
        qunsetenv(name);
    // Where the system has no German locale: the language list over a
    // UTF-8 locale it always has.
    if (locale_t de = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
        ::freelocale(de);
        qputenv("LANG", "de_DE.UTF-8");
    } else {
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("LANGUAGE", "de");
    }
    useEngineMessages(QCoreApplication::applicationDirPath());
    // The numbers the engine writes (the erasure report's JSON) keep their
    // decimal point, where the German locale has a comma.
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5");

    // A chosen file with a second name outside the selection: the run
    // leaves it alone and says why.
    const std::string file = makeFile(QStringLiteral("f"), 10);
    tessivane::ErrorLog shown;
    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    w.setErrorListPresenter([&](const tessivane::ErrorLog& log) { shown = log; });
    ASSERT_EQ(::link(file.c_str(), path(QStringLiteral("other")).c_str()), 0);
    int endedWith = -1;
    onEnd(w, [&](int status) { endedWith = status; });
    ASSERT_TRUE(loadAndWait(w, {file}));
    setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm Delete"));
    QMetaObject::invokeMethod(w.control(QStringLiteral("btnDelete")), "Click");
    ASSERT_TRUE(waitUntil([&] { return endedWith != -1; }, 60000)) << "the run did not end";
    ASSERT_EQ(shown.size(), 1u);

    frmErrorList list;
    list.Fill(shown);
    QString row;
    QMetaObject::invokeMethod(list.control(QStringLiteral("List1")), "List", Q_RETURN_ARG(QString, row), Q_ARG(int, 0));
    EXPECT_TRUE(row.startsWith(QStringLiteral("Fehler beim Löschen der Datei '"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("abgelehnt: die Datei hat 2 harte Verknüpfungen"))) << row.toStdString();

    // Under C the same line is English.
    qunsetenv("LANG");
    qunsetenv("LANGUAGE");
    qputenv("LC_ALL", "C");
    useEngineMessages(QCoreApplication::applicationDirPath());
    list.Fill(shown);
    EXPECT_TRUE(tessivane::LogMessage(shown.front()).starts_with("Error attempting to delete file '"));
}
