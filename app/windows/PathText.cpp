#include "app/windows/PathText.h"

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"

namespace tessivane::windows {

// The escaped text is valid UTF-8 whatever the bytes were.
QString displayPath(std::string_view bytes) { return QString::fromStdString(EscapeControlCharacters(bytes)); }

} // namespace tessivane::windows
