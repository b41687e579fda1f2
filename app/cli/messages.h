#pragma once

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"

#include <iostream>
#include <string>

inline constexpr char kProgram[] = "tessivane-shred";

// One line on standard error: the program's name, then the text escaped as a
// whole (it may quote a path, an argument or a system message).
inline void say(const std::string& text)
{
    std::cerr << kProgram << ": " << tessivane::EscapeControlCharacters(text) << "\n";
}

// Exit statuses, as the help and the manual list them.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitWarned = 4;
