#pragma once

#include <string>
#include <string_view>

namespace tessivane {

// A path, or a line naming one, as a person is shown it: on a terminal, in a
// window, in a message. A name is a string of bytes; valid UTF-8 in any script
// is kept as it is. Control characters are written as \n, \t, \r or \xHH; a
// byte that is not part of valid UTF-8 as \xHH; the C1 controls, the line and
// paragraph separators, the bidirectional marks, embeddings, overrides and
// isolates, and the invisible soft hyphen, zero-width space and zero-width
// no-break space as the \xHH of each of their bytes; and a backslash as \\. So a
// name can neither break the line, nor steer a terminal, nor reorder what is
// shown, and two different names never look alike. The result is valid UTF-8.
std::string EscapeControlCharacters(std::string_view text);

// The two-character escape that both a shown path and a JSON string use for a
// line feed, tab, carriage return or backslash: \n, \t, \r, \\. Empty for
// any other character.
std::string_view ShortEscape(char c);

} // namespace tessivane
