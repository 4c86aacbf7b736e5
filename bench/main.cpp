// vantor-bench: runs the editor on a pseudo-terminal against a generated game folder, as a user
// at an xterm-256color terminal of 80x25 would, and prints one table of figures, each beside a
// reference measured in the same run.
//
//   vantor-bench [--program PATH] [--trivial PATH] [--work FOLDER] [--idle-seconds N]
//                [--runs N] [--only STAGE[,STAGE...]] [--verbose] [--wine PATH/vantor.exe]
//
// The program and the trivial reference program default to the files next to this one, the
// work folder (the generated game) to bench-work beside it. --only runs the stages named
// ("start-up", "selection and main menu", "store editor", "base editor", "soldier editor", "engine
// pass", "memory", "backup"; the engine pass's goal needs the soldier editor's figure of the same
// run);
// --verbose shows the bytes each measured key made the program send, and the screen where a
// step did not get the screen it waited for.
//
// --wine runs the Windows build under wine instead, in a prefix of its own (wine-prefix in the
// work folder, made by wineboot the first time; wine's output in wine.log there), for the figures
// of the engine's saves that can be measured there: the start-up over the engine's saves
// ("start-up") and the automatic pass on an engine save ("engine pass"), each beside the same
// program's DOS figure under wine.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "backup_cost.hpp"
#include "editor_run.hpp"
#include "engine_pass.hpp"
#include "figures.hpp"
#include "game_setup.hpp"
#include "report.hpp"
#include "wine.hpp"

namespace fs = std::filesystem;

namespace vantor::bench {
namespace {

fs::path besideMe(const char* name) {
    std::error_code error;
    const fs::path me = fs::read_symlink("/proc/self/exe", error);
    return me.parent_path() / name;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    o.program = besideMe("vantor");
    o.trivial = besideMe("vantor-bench-trivial");
    o.work = besideMe("bench-work");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--program")
            o.program = fs::absolute(value());
        else if (a == "--trivial")
            o.trivial = fs::absolute(value());
        else if (a == "--work")
            o.work = fs::absolute(value());
        else if (a == "--idle-seconds")
            o.idleSeconds = std::stoi(value());
        else if (a == "--runs")
            o.runs = std::stoi(value());
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--only")
            o.only = value();
        else if (a == "--wine")
            o.program = fs::absolute(value());
        else
            throw std::runtime_error("unknown option " + a);
        if (a == "--wine") {
            o.launcher = wineLoader();
            o.stepTimeout = std::chrono::seconds(30);
        }
    }
    return o;
}

using Stage = std::function<void(const char*, const std::function<void()>&)>;

// Every stage, on the Linux program.
void measureAll(Report& report, const Options& options, const fs::path& game, const Stage& stage) {
    stage("start-up", [&] { measureStartUp(report, options, game); });
    stage("selection and main menu", [&] { measureSelectionAndMenu(report, options, game); });
    stage("store editor", [&] { measureStoreEditor(report, options, game); });
    stage("base editor", [&] { measureBaseEditor(report, options, game); });
    stage("soldier editor", [&] { measureSoldierEditor(report, options, game); });
    stage("engine pass",
          [&] { measureEnginePass(report, options, options.work / "engine", game); });
    stage("memory", [&] { measureMemory(report, options, game); });
    stage("backup", [&] { measureBackupCost(report, options, game); });
    report.note(
        "terminal: xterm-256color, 80x25, driven through a pseudo-terminal; idle CPU over " +
        std::to_string(options.idleSeconds) + " s per screen");
}

int run(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    Report report;
    const fs::path game = options.work / "game";
    const auto stage = [&](const char* name, const std::function<void()>& body) {
        if (!options.only.empty() &&
            ("," + options.only + ",").find(std::string(",") + name + ",") == std::string::npos)
            return;
        std::fprintf(stderr, "vantor-bench: %s\n", name);
        writeBenchGame(game);
        try {
            body();
        } catch (const NotReached& e) {
            report.note(std::string(name) + " stopped: " + e.what());
        }
    };
    if (options.underWine()) {
        if (!fs::exists(options.program))
            throw std::runtime_error(options.program.string() + " is missing");
        fs::create_directories(options.work);
        const WinePrefix wine(options.work / "wine-prefix", options.work / "wine.log");
        stage("start-up", [&] { measureStartUpUnderWine(report, options, wine, game); });
        stage("engine pass", [&] {
            measureEnginePassUnderWine(report, options, wine, options.work / "engine", game);
        });
        report.note("under wine " + options.program.string() +
                    ", in a console of its own (conhost.exe) on a pseudo-terminal of "
                    "xterm-256color, 80x25");
    } else {
        measureAll(report, options, game, stage);
    }

    const std::string unknown = unknownSequenceNames();
    report.note("terminal emulator (libvterm): " + std::to_string(unknownSequences()) +
                " control codes and sequences not understood" +
                (unknown.empty() ? std::string() : " (" + unknown + ")"));
    std::fputs(report.text().c_str(), stdout);
    return 0;  // a goal that is missed shows in the table; only a failed run is an error
}

}  // namespace
}  // namespace vantor::bench

int main(int argc, char** argv) {
    try {
        return vantor::bench::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantor-bench: %s\n", e.what());
        return 2;
    }
}
