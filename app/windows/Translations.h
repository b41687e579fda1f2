#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace tessivane::windows {

// Puts the program's own translation for `locale` (built into the program)
// and the toolkit's for its standard buttons and dialogs (where the system
// has them) in front of the application, owned by it. A locale without a
// translation, "C" among them, leaves the English texts. True when the
// program's own translation was found.
bool installTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

// The engine's own messages (the reasons in the error list, the lines of a
// stopped run) in the language of the C library's locale, from the message
// catalogues installed beside the program; numbers that the engine writes
// (the erasure report) keep a decimal point whatever the locale. Run once
// the application exists: it sets the C library's locale from the
// environment.
void useEngineMessages(const QString& programFolder);

// Where the program's translations are kept (a resource folder).
inline constexpr char TranslationsFolder[] = ":/i18n";

} // namespace tessivane::windows
