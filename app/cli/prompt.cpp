#include "prompt.h"

#include "shred/system/i18n.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Ctrl-C (or a hang-up, or a kill) while the prompt waits: the prompt's line
// is ended first, so that the shell's next prompt starts on a line of its
// own; then the signal ends the program as it would have.
constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The line, in the user's language, made before the handler can run: a
// handler may only write what is ready.
std::string g_notConfirmedLine;

extern "C" void endPromptLine(int signal)
{
    (void)!::write(STDERR_FILENO, g_notConfirmedLine.data(), g_notConfirmedLine.size());
    ::raise(signal); // the default action, given back by SA_RESETHAND
}

// Installs endPromptLine for the prompt's signals, except those ignored at
// start (nohup); gives the earlier actions back when destroyed.
class PromptSignals {
public:
    PromptSignals()
    {
        g_notConfirmedLine = std::string("\ntessivane-shred: ") + _("not confirmed; nothing was changed") + "\n";
        struct sigaction action {};
        action.sa_handler = endPromptLine;
        action.sa_flags = SA_RESETHAND;
        for (std::size_t i = 0; i < std::size(kPromptSignals); ++i) {
            m_installed[i] = ::sigaction(kPromptSignals[i], nullptr, &m_previous[i]) == 0 &&
                             m_previous[i].sa_handler != SIG_IGN &&
                             ::sigaction(kPromptSignals[i], &action, nullptr) == 0;
        }
    }
    ~PromptSignals()
    {
        for (std::size_t i = 0; i < std::size(kPromptSignals); ++i)
            if (m_installed[i])
                ::sigaction(kPromptSignals[i], &m_previous[i], nullptr);
    }
    PromptSignals(const PromptSignals&) = delete;
    PromptSignals& operator=(const PromptSignals&) = delete;

private:
    struct sigaction m_previous[std::size(kPromptSignals)]{};
    bool m_installed[std::size(kPromptSignals)] = {};
};

} // namespace

std::optional<std::string> askOnTerminal(const std::string& question)
{
    // Caught before the question shows: a Ctrl-C as soon as it is seen
    // still ends its line.
    const PromptSignals signals;
    std::cerr << question << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        std::cerr << "\n"; // Ctrl-D left the cursor on the prompt's line
        return std::nullopt;
    }
    return answer;
}
