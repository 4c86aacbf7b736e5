#pragma once
// PlatformTerminal: the real terminal of the system the program was built for, set up for the
// program on construction and restored on destruction: the POSIX terminal (terminfo and
// its own key reader), or the Win32 console on Windows. main() makes one for the run and gives
// terminal() to its TextConsole, handing it the words of the notice of a terminal too small for
// the screen. Construction throws std::runtime_error where there is no terminal to run in.

#include <string_view>
#include <utility>

#include "console/terminal.hpp"

#ifdef _WIN32
#include "console/win32/win32_terminal_session.hpp"
#else
#include "console/posix/posix_terminal.hpp"
#endif

namespace vantor {

#ifdef _WIN32

class PlatformTerminal {
  public:
    // The Win32 console keeps its size for the program, so it has no notice to word.
    explicit PlatformTerminal(const TerminalNoticeTexts&) {}
    Terminal& terminal() { return session_.terminal(); }
    // The console reads Ctrl+C as a key, so no signal ends a run: every end prints the lines
    // itself.
    void setClosingText(std::string_view) noexcept {}

  private:
    win32::Win32TerminalSession session_;
};

#else

class PlatformTerminal {
  public:
    explicit PlatformTerminal(TerminalNoticeTexts notice) {
        terminal_.setNoticeTexts(std::move(notice));
    }
    Terminal& terminal() { return terminal_; }
    // The lines printed after the restore when a signal ends the run; a normal end prints them
    // itself.
    void setClosingText(std::string_view text) noexcept { terminal_.setClosingText(text); }

  private:
    PosixTerminal terminal_;
};

#endif

}  // namespace vantor
