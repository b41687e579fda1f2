#pragma once

#include <QString>
#include <string_view>

namespace tessivane::windows {

// A path as the windows show it. A file name is a string of bytes: valid
// UTF-8 is shown as it is; a byte that is not part of valid UTF-8 is shown as
// \xHH, control characters as \n, \t, \r or \xHH (and the marks that
// reorder text, as the \xHH of their bytes), and a backslash as \\, so
// that every name reads on one line and two different names never look alike.
// What is shown is for the eye only: the windows keep the exact bytes to find
// the entry again.
QString displayPath(std::string_view bytes);

} // namespace tessivane::windows
