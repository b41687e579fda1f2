#pragma once
#include "shred/system/escaping.h"

#include <QString>
#include <string_view>

namespace tessivane::windows {

// A path, or a line naming one, as the windows show it: the text that
// EscapeControlCharacters gives on a terminal, as a QString. What is shown is
// for the eye only: the windows keep the exact bytes to find the entry again.
QString displayPath(std::string_view bytes);

} // namespace tessivane::windows
