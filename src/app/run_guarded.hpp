#pragma once
// The program's one top-level error handler, used by main, the fault tests and the fuzzer alike.

#include <functional>
#include <optional>
#include <string>

#include "console/text_console.hpp"
#include "fatal/fatal_error.hpp"
#include "tables/texts.hpp"

namespace vantor {

struct GuardedRun {
    enum class Outcome { done, fatalError, notInGameFolder };

    Outcome outcome = Outcome::done;
    std::optional<FatalError> error;  // the error that ended the run, as reported
    int exitStatus = 0;               // the program's exit status: 0 when done, else 1
    std::string message;              // lines for standard error once the terminal is restored
};

// Runs `program`, which draws on `console`. A clean end presents the screen as the program left
// it; a FatalError ends the run with the fatal error report under the screen, in the words of
// `texts`. Anything else (a test script's end of keys among it) passes through unreported.
GuardedRun runGuarded(TextConsole& console, const Texts& texts,
                      const std::function<void()>& program);

}  // namespace vantor
