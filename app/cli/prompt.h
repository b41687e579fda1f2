#pragma once

#include <optional>
#include <string>

// Shows the question on standard error and reads one line of answer from
// standard input. Nothing when input ended (Ctrl-D; the question's line is
// ended first). Ctrl-C, a hang-up or a kill while the question waits end the
// question's line, say that nothing was changed, and then end the program as
// the signal would have.
std::optional<std::string> askOnTerminal(const std::string& question);
