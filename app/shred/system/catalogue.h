#pragma once

#include <string>

// Marks a message that a header keeps (a constant), for xgettext: it is
// translated where it is used, with Translated().
#define TESSIVANE_MESSAGE(text) text

namespace tessivane {

// The engine's messages and the front end's are gettext's, in the text
// domain "tessivane" of their own, so that they come out translated
// whatever domain the program around them uses.
inline constexpr char kTextDomain[] = "tessivane";

// Makes the messages come out in the language of the user's locale, from
// the catalogues under `localeFolder` (.../share/locale), in UTF-8. The
// program sets its locale first (setlocale).
void UseMessageCatalogues(const std::string& localeFolder);

// `text` in the user's language: for a text marked where it was written and
// translated where it is shown.
const char* Translated(const char* text);

} // namespace tessivane
