#include "shred/system/catalogue.h"

#include <libintl.h>

namespace tessivane {

void UseMessageCatalogues(const std::string& localeFolder)
{
    ::bindtextdomain(kTextDomain, localeFolder.c_str());
    // UTF-8 whatever the locale's character set says: the names shown beside
    // the messages are bytes as they were written, mostly UTF-8.
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
}

const char* Translated(const char* text) { return ::dgettext(kTextDomain, text); }

} // namespace tessivane
