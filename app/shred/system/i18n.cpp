#include "shred/system/i18n.h"

namespace tessivane {

void UseMessageCatalogues(const std::string& localeFolder)
{
    ::bindtextdomain(TESSIVANE_TEXT_DOMAIN, localeFolder.c_str());
    // UTF-8 whatever the locale's character set: names are shown as bytes
    // beside the messages, and a terminal that shows them shows these.
    ::bind_textdomain_codeset(TESSIVANE_TEXT_DOMAIN, "UTF-8");
}

} // namespace tessivane
