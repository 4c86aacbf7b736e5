#pragma once
// The Windows build under wine, for `vantor-bench --wine PATH/vantor.exe`: a wine prefix of the
// benchmark's own, a wine server that stays for the whole run, and the processes that work for
// the program there.
//
// Under wine the program's process is the one the benchmark forks: the wine script and the
// loader exec in the same pid, which then runs vantor.exe (its /proc comm). Started on a
// pseudo-terminal, wine gives it a console of its own: conhost.exe, a second process of the
// same session, which reads the terminal's keys and draws the console's cells to it with its
// own sequences. The console calls go through the wine server, one process per prefix.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pty_session.hpp"

namespace vantor::bench {

class WinePrefix {
  public:
    // Sets wine's environment for every program started from now on (the prefix, no debug
    // output, no display, no installers of Mono and Gecko), starts a wine server that stays
    // until this object ends, and runs `wineboot --init` in it: it makes the prefix where it
    // has not been made and starts wine's own processes of it. Wine's own output goes to `log`.
    WinePrefix(const std::filesystem::path& prefix, const std::filesystem::path& log);
    // Ends every process of the prefix and the wine server started here (`wineserver -k`).
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // The wine server's processor time so far, in seconds.
    double serverCpuSeconds() const;

  private:
    void stop();

    std::filesystem::path log_;
    pid_t server_ = -1;
};

// The `wine` program on PATH; throws when there is none.
std::filesystem::path wineLoader();

// Processor time of every thread of process `pid` so far, in seconds (the scheduler's
// nanosecond counts); 0 when it has ended.
double processCpuSeconds(pid_t pid);

// The part of it spent in the kernel, in seconds (the kernel's clock ticks, all threads).
double processSystemSeconds(pid_t pid);

// The process of session `session` other than `session` itself whose command line starts with
// a path ending in `program` (as "conhost.exe"), if one runs.
std::optional<pid_t> sessionProcess(pid_t session, const std::string& program);

// The name the kernel gives process `pid` (/proc/PID/comm), empty when it has ended.
std::string processName(pid_t pid);

// Ends vantor.exe on its terminal: `quitKeys` once the screen is still, then any key for the
// line its console window of its own shows before it closes, then waits for its end. False
// when it has not ended within `timeout` (then it is killed).
bool quitUnderWine(PtySession& session, std::string_view quitKeys,
                   std::chrono::milliseconds timeout);

}  // namespace vantor::bench
