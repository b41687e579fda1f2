#pragma once

// The marks of a message a person reads, for xgettext and for the C
// library's gettext: _() translates a text where it is used, N_() marks a
// text that is translated later (where it is shown), P_() picks a count's
// form. The engine's messages live in their own text domain, so that they
// come out translated whatever domain the program around them uses. Only
// .cpp files include this header: `_` is a short name to take from every
// file that includes it.

#include <libintl.h>

#define TESSIVANE_TEXT_DOMAIN "tessivane"
#define _(text) ::dgettext(TESSIVANE_TEXT_DOMAIN, text)
#define N_(text) text
#define P_(one, many, n) ::dngettext(TESSIVANE_TEXT_DOMAIN, one, many, static_cast<unsigned long>(n))

#include <string>

namespace tessivane {

// Makes the messages come out in the language of the user's locale, from
// the catalogues under `localeFolder` (…/share/locale), in UTF-8. The
// program sets its locale first (setlocale).
void UseMessageCatalogues(const std::string& localeFolder);

} // namespace tessivane
