/*
 * Sets up translated text for both halves of the program. For the windows, the toolkit's and the
 * program's translators are loaded for a locale. For the engine, the C library locale and its
 * message catalogue folder are set.
 */
#include "app/windows/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include "shred/system/catalogue.h"

#include <clocale>

namespace tessivane::windows {

bool installTranslations(QCoreApplication& application, const QLocale& locale)
{
    // Each load takes the first of the locale's languages that has a
    // translation; English, the texts' own language, has none to load.
    auto* toolkit = new QTranslator(&application);
    if (toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    else
        delete toolkit;
    auto* own = new QTranslator(&application);
    if (own->load(locale, QStringLiteral("tessivane"), QStringLiteral("_"), QLatin1String(TranslationsFolder))) {
        QCoreApplication::installTranslator(own);
        // Only the program's own translation decides the result; a missing toolkit translation
        // goes unreported.
        return true;
    }
    delete own;
    return false;
}

void useEngineMessages(const QString& programFolder)
{
    std::setlocale(LC_ALL, "");
    // The user's locale is taken for everything except numbers, so C library number formatting and
    // parsing keep the '.' decimal point.
    std::setlocale(LC_NUMERIC, "C");
    const QString folder = QDir::cleanPath(programFolder + QStringLiteral("/" TESSIVANE_LOCALE_FROM_BIN));
    tessivane::UseMessageCatalogues(QFile::encodeName(folder).toStdString());
}

} // namespace tessivane::windows
