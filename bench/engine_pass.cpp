#include "engine_pass.hpp"

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_edits.hpp"
#include "engine/engine_save.hpp"
#include "engine_sample.hpp"
#include "game_setup.hpp"
#include "screens.hpp"
#include "wine.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vantor::bench {

namespace {

constexpr int kSoldiers = 250;  // in the engine save as in the DOS game
constexpr int kRuns = 5;
constexpr char kFigure[] = "automatic pass, engine save: CPU per soldier";
// The pass's one write is read back before it is made and held to the save as read (a parse
// of the whole save), which the DOS pass has no counterpart of: the goal allows that check
// beside twice the DOS pass.
constexpr char kGoal[] = "<= 2x DOS + the check";

// The processor time in seconds of the write check of `splices` on `save`, made in a child
// with the memory of a fresh process as the program's write has it: every large block on pages
// of its own (the heap's free pages given back first), so that the check pays for the pages it
// touches. The child's faults and the check itself are timed, not the fork.
double checkCpuSeconds(const EngineSave& save, const std::vector<EngineSplice>& splices) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the check's child");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        const auto now = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        };
        const double start = now();
        const bool held = engineEditedSave(save, splices).has_value();
        const double seconds = held ? now() - start : -1.0;
        const bool sent = ::write(channel[1], &seconds, sizeof seconds) == sizeof seconds;
        std::_Exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    double seconds = -1.0;
    const bool read = child > 0 && ::read(channel[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    if (!read || seconds < 0) throw std::runtime_error("the sample pass fails its check");
    return seconds;
}

bool soldierEditor(const EmulatedTerminal& s) {
    return s.textAt(1, 1, "-= SOLDATEN-EDITOR =-") && s.contains("(Y)Alles automatisch ändern");
}

struct Pass {
    double cpu = 0;   // seconds, from the key to the final screen
    double wall = 0;  // seconds, to the last output
    // Under wine only, in seconds:
    double open = 0;     // the program's, from "1" and Enter to the complete main menu
    double system = 0;   // the program's in the kernel, of `cpu`
    double console = 0;  // conhost.exe's, from the key to the pass's last output
    double server = 0;   // the wine server's, as long
};

// One session in `folder` (prepared afresh by the caller): the soldier editor, "Y", and the
// pass's final screen, which follows the beep at the end of the list. Under wine (`wine`), the
// program's open of the savegame is timed too, and the session ends as a user ends it.
Pass onePass(const Options& options, const fs::path& folder, const WinePrefix* wine = nullptr) {
    EditorRun run(options, folder);
    PtySession& s = run.session();
    Pass pass;
    // Under wine the program's process may have threads of wine's beside its own.
    const auto cpu = [&] { return wine ? processCpuSeconds(s.pid()) : s.cpuSeconds(); };
    if (wine) run.settle();
    const double beforeOpen = wine ? cpu() : 0;
    run.go("1\r", screens::mainMenu, "the main menu");
    if (wine) {
        run.settle();
        pass.open = cpu() - beforeOpen;
    }
    run.go("2", soldierEditor, "the soldier screen");
    run.settle();
    pid_t console = -1;
    if (wine) {
        const std::optional<pid_t> found = sessionProcess(s.pid(), "conhost.exe");
        if (!found) throw std::runtime_error("vantor.exe runs without conhost.exe");
        console = *found;
    }
    const double consoleBefore = wine ? processCpuSeconds(console) : 0;
    const double serverBefore = wine ? wine->serverCpuSeconds() : 0;
    const long bellsBefore = s.screen().bells();
    const double systemBefore = wine ? processSystemSeconds(s.pid()) : 0;
    const double cpuBefore = cpu();
    const Clock::time_point keyAt = s.send("Y");
    run.expect(
        [&](const EmulatedTerminal& v) {
            return v.bells() > bellsBefore && soldierEditor(v) && v.textAt(8, 28, "160") &&
                   v.textAt(14, 28, "160");
        },
        "the pass's final screen", 60s);
    pass.cpu = cpu() - cpuBefore;
    if (wine) pass.system = processSystemSeconds(s.pid()) - systemBefore;
    run.settle();
    pass.wall = std::chrono::duration<double>(s.lastOutputAt() - keyAt).count();
    if (wine) {
        pass.console = processCpuSeconds(console) - consoleBefore;
        pass.server = wine->serverCpuSeconds() - serverBefore;
        run.go(keys::kEscape, screens::mainMenu, "the main menu after the soldier editor");
        if (!quitUnderWine(s, keys::kEscape, options.stepTimeout))
            throw NotReached("vantor.exe did not end on ESC in the main menu");
    }
    return pass;
}

}  // namespace

void measureEnginePass(Report& report, const Options& options, const fs::path& folder,
                       const fs::path& game) {
    const std::string bytes = engineSampleSave(test::EngineStyle::classic);
    const EngineSaveOpen read = EngineSave::open(bytes);
    if (!read.save) throw std::runtime_error("the sample save is refused");
    const std::vector<EngineSplice> splices = automaticPassSplices(*read.save);
    std::vector<double> engine, dos, check, engineWall;
    for (int i = 0; i < kRuns; ++i) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "campaign.sav", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const Pass onEngine = onePass(options, folder);
        engine.push_back(onEngine.cpu / kSoldiers);
        engineWall.push_back(onEngine.wall);
        writeBenchGame(game);
        dos.push_back(onePass(options, game).cpu / kSoldiers);
        // The write check of the same pass alone, in turns with the sessions.
        check.push_back(checkCpuSeconds(*read.save, splices) / kSoldiers);
    }
    fs::remove_all(folder);
    const double goal = 2 * median(dos) + median(check);
    const double ratio = median(engine) / std::max(goal, 1e-12);
    report.add(
        {kFigure,
         fixed(median(engine) * 1000, 4) + " ms (" + fixed(median(engine) * kSoldiers, 4) + " s)",
         "DOS " + fixed(median(dos) * 1000, 4) + ", check " + fixed(median(check) * 1000, 4) +
             " ms",
         fixed(ratio, 2) + " of the goal, medians of " + std::to_string(kRuns) + ", " +
             fixed(median(engineWall), 3) + " s wall",
         kGoal, ratio <= 1.0});
}

// Under wine the write check is not timed alone: it is the program's code, built for Windows,
// and this benchmark's copy of it (checkCpuSeconds) would give a Linux figure, not one of the
// program under wine. Its stand-in is the program's own open of the same save in the same
// session: the 5 MB save read and parsed once, as the check parses the written save once
// (beside applying the splices and a compare of the two trees, a few per cent of a parse). On
// Linux the open of this save took 0.85 of the check alone (47 against 55 ms), so that the goal
// is, if anything, the stricter for it.
namespace {

// The medians of the passes on one kind of savegame under wine, per soldier where not said.
struct WinePasses {
    std::vector<double> cpu, open, wall, helpers, system;
    void add(const Pass& pass) {
        cpu.push_back(pass.cpu / kSoldiers);
        open.push_back(pass.open / kSoldiers);
        wall.push_back(pass.wall);
        helpers.push_back((pass.console + pass.server) / kSoldiers);
        system.push_back(pass.system / std::max(pass.cpu, 1e-9));  // a share
    }
};

}  // namespace

void measureEnginePassUnderWine(Report& report, const Options& options, const WinePrefix& wine,
                                const fs::path& folder, const fs::path& game) {
    const std::string bytes = engineSampleSave(test::EngineStyle::classic);
    WinePasses engine, dos;
    for (int i = 0; i < kRuns; ++i) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "campaign.sav", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        engine.add(onePass(options, folder, &wine));
        writeBenchGame(game);
        dos.add(onePass(options, game, &wine));
    }
    fs::remove_all(folder);
    const double goal = 2 * median(dos.cpu) + median(engine.open);
    const double ratio = median(engine.cpu) / std::max(goal, 1e-12);
    report.add({std::string(kFigure) + " (Windows, measured under wine)",
                fixed(median(engine.cpu) * 1000, 4) + " ms (" +
                    fixed(median(engine.cpu) * kSoldiers, 4) + " s)",
                "DOS " + fixed(median(dos.cpu) * 1000, 4) + ", open " +
                    fixed(median(engine.open) * 1000, 4) + " ms",
                fixed(ratio, 2) + " of the goal, medians of " + std::to_string(kRuns) + ", " +
                    fixed(median(engine.wall), 3) + " s wall (DOS " + fixed(median(dos.wall), 3) +
                    ")",
                "<= 2x DOS + the open", ratio <= 1.0});
    const auto percent = [](double share) { return fixed(100 * share, 0) + " %"; };
    report.note(
        "engine pass under wine: the processor time of vantor.exe's process (all its threads; "
        "the wine script and wine's loader exec in the pid forked) from \"Y\" to the pass's "
        "final screen, per soldier; " +
        percent(median(engine.system)) + " of it in the kernel (DOS pass " +
        percent(median(dos.system)) +
        ": it writes every soldier as it goes, and under wine every file call is a round trip "
        "to the wine server). Not in it: conhost.exe, which draws the console to the terminal, "
        "and the wine server, which carries every console and file call; beside it, to the "
        "pass's last output, they spent " +
        fixed(median(engine.helpers) * 1000, 4) + " ms per soldier on the engine save's pass, " +
        fixed(median(dos.helpers) * 1000, 4) +
        " ms on the DOS pass. The write check cannot be timed alone under wine (the "
        "benchmark's copy of it is Linux code); in its place the goal has the program's open of "
        "the same save in the same session (\"1\" and Enter to the main menu: the save read and "
        "parsed once, as the check parses the written save once; the DOS game's open took " +
        fixed(median(dos.open) * 1000, 4) + " ms per soldier)");
}

}  // namespace vantor::bench
