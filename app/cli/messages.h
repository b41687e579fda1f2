#pragma once

#include "shred/run/exitstatus.h"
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

// Exit statuses, as the help and the manual list them; a run's own are the
// windows' too.
inline constexpr int kExitClean = tessivane::ExitStatus::Clean;
inline constexpr int kExitFailed = tessivane::ExitStatus::Failed;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitWarned = tessivane::ExitStatus::Warned;
