#pragma once

// The marks of a message a person reads, for xgettext and gettext: _()
// translates a text where it is used, N_() marks one that is translated
// where it is shown, P_() picks the form of a count's text. Included by .cpp
// files only: `_` is too short a name to hand to every file that includes
// a header.

#include "shred/system/catalogue.h"

#include <libintl.h>

#define _(text) ::dgettext(::tessivane::kTextDomain, text)
#define N_(text) text
#define P_(one, many, n) ::dngettext(::tessivane::kTextDomain, one, many, static_cast<unsigned long>(n))
