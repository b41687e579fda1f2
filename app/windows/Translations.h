#pragma once

#include <QLocale>

class QCoreApplication;

namespace tessivane::windows {

// Puts the program's own translation for `locale` (built into the program)
// and the toolkit's for its standard buttons and dialogs (where the system
// has them) in front of the application, owned by it. A locale without a
// translation, "C" among them, leaves the English texts. True when the
// program's own translation was found.
bool installTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

// Where the program's translations are kept (a resource folder).
inline constexpr char TranslationsFolder[] = ":/i18n";

} // namespace tessivane::windows
