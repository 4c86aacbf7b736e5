// vantor-bench: runs the editor on a pseudo-terminal against a generated game folder, as a user
// at an xterm-256color terminal of 80x25 would, and prints one table of figures, each beside a
// reference measured in the same run.
//
//   vantor-bench [--program PATH] [--trivial PATH] [--work FOLDER] [--idle-seconds N]
//                [--runs N] [--only STAGE[,STAGE...]] [--verbose]
//
// The program and the trivial reference program default to the files next to this one, the
// work folder (the generated game) to bench-work beside it. --only runs the stages named
// ("start-up", "selection and main menu", "store editor", "base editor", "soldier editor", "engine
// pass", "memory", "backup"; the engine pass's goal needs the soldier editor's figure of the same
// run);
// --verbose shows the bytes each measured key made the program send, and the screen where a
// step did not get the screen it waited for.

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
        else
            throw std::runtime_error("unknown option " + a);
    }
    return o;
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
