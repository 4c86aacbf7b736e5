/*
 * Turns a FatalError that escapes the callback into an on-screen report and a result holding the
 * exit status and standard error text, neither of which is emitted here.
 */
#include "app/run_guarded.hpp"

#include "app/fatal_report.hpp"
#include "app/program.hpp"

namespace vantor {

GuardedRun runGuarded(TextConsole& console, const Texts& texts,
                      const std::function<void()>& program) {
    GuardedRun run;
    // NotInGameFolder derives from FatalError, so its handler must stay first or the general one
    // would catch it.
    try {
        program();
        console.present();  // the screen as the program left it is the one that stays
    } catch (const NotInGameFolder& error) {
        showFatalReport(console, texts.fatalReport, error);
        run.outcome = GuardedRun::Outcome::notInGameFolder;
        // Stored as a plain FatalError, so the outcome has to carry the distinction.
        run.error = error;
        run.exitStatus = 1;
        run.message = texts.commandLine.notInGameFolder.text;
    } catch (const FatalError& error) {
        showFatalReport(console, texts.fatalReport, error);
        run.outcome = GuardedRun::Outcome::fatalError;
        run.error = error;
        run.exitStatus = 1;
        if (!error.stderrLine.empty()) run.message = "vantor: " + error.stderrLine + "\n";
    }
    return run;
}

}  // namespace vantor
