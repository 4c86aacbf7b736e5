#pragma once
// TerminalSession: the terminal in curses mode for the lifetime of one object. Every way out
// goes through the same restore: the destructor (normal return, exception, fatal error report),
// SIGINT, SIGTERM and SIGHUP, and std::terminate. After the restore the last screen the program
// showed is printed again on the terminal's normal screen, so it stays readable once the program
// has ended.

#include "console/screen.hpp"

namespace vantor {

class TerminalSession {
  public:
    // Sets the locale (a UTF-8 one), takes over SIGINT, SIGTERM and SIGHUP and puts the terminal
    // into curses mode: no echo, keys one at a time, cursor and page keys decoded. Throws
    // std::runtime_error when standard input or output is no terminal or the terminal type is
    // unknown. Only one session may exist at a time.
    TerminalSession();
    // restore(), then the signal handlers that were there before.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Leaves curses mode and prints the kept screen again. Later calls do nothing.
    void restore() noexcept;

    // True until the terminal is restored; nothing may draw on it afterwards.
    bool active() const noexcept;

    // Keeps a copy of the screen the program shows: the one printed again by the restore.
    void keepScreen(const Screen& screen) noexcept;

    // True once after the program was continued from a stop (Ctrl-Z, then fg): curses has
    // redrawn the terminal from its own windows meanwhile, so the screen must be drawn again.
    bool takeResumed() noexcept;

    // Ends the program as a hang-up of the terminal does: restore, then status 128 + SIGHUP.
    [[noreturn]] void endOnHangup() noexcept;
};

}  // namespace vantor
