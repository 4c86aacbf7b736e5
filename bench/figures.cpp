#include "figures.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game_setup.hpp"
#include "screens.hpp"
#include "support/engine_save_folder.hpp"
#include "wine.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vantor::bench {

namespace {

constexpr double kRefreshSeconds = 1.0 / 60;  // one refresh of a 60 Hz display
// Output with less silence than this between two writes belongs to one frame: a frame may go
// out in several writes microseconds apart, and frames come at most once per refresh.
constexpr auto kFrameGap = 4ms;

// ---- idle CPU ---------------------------------------------------------------------------

void measureIdle(Report& report, EditorRun& run, const Options& options, const std::string& where) {
    PtySession& s = run.session();
    s.waitQuiet(300ms);
    const double cpuBefore = s.cpuSeconds();
    const long wakeupsBefore = s.voluntarySwitches();
    const std::uint64_t bytesBefore = s.totalBytes();
    const Clock::time_point start = Clock::now();
    s.drainFor(std::chrono::seconds(options.idleSeconds));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = s.cpuSeconds() - cpuBefore;
    const long wakeups = s.voluntarySwitches() - wakeupsBefore;
    const double percent = 100.0 * cpu / wall;
    report.add({"idle CPU, " + where,
                fixed(cpu * 1000, 3) + " ms CPU, " + std::to_string(wakeups) + " wake-ups, " +
                    std::to_string(s.totalBytes() - bytesBefore) + " B out",
                fixed(wall, 1) + " s wall", fixed(percent, 4) + " % of a core", "< 0.1 %",
                percent < 0.1});
}

// ---- output per key ---------------------------------------------------------------------

struct KeySeries {
    std::vector<KeyCost> costs;
    void add(const KeyCost& c) { costs.push_back(c); }
    std::uint64_t maxBytes() const {
        std::uint64_t m = 0;
        for (const KeyCost& c : costs) m = std::max(m, c.bytes);
        return m;
    }
    double meanBytes() const {
        double sum = 0;
        for (const KeyCost& c : costs) sum += static_cast<double>(c.bytes);
        return sum / static_cast<double>(costs.size());
    }
    double meanCells() const {
        double sum = 0;
        for (const KeyCost& c : costs) sum += c.changedCells;
        return sum / static_cast<double>(costs.size());
    }
    std::uint64_t repaint() const { return costs.back().repaintBytes; }
};

// `limit` is the goal's bound in bytes (exclusive when `strict`); every key must also stay at
// or under a full repaint.
void addKeyRow(Report& report, const std::string& figure, const KeySeries& series,
               const std::string& goal, double limit, bool strict) {
    const double worst = static_cast<double>(series.maxBytes());
    const double repaint = static_cast<double>(series.repaint());
    const bool withinLimit = strict ? worst < limit : worst <= limit;
    report.add({figure,
                fixed(series.meanBytes(), 1) + " B/key (max " + std::to_string(series.maxBytes()) +
                    ", " + std::to_string(series.costs.size()) + " keys)",
                std::to_string(series.repaint()) + " B full repaint",
                fixed(worst / repaint, 3) + " of a repaint, " + fixed(series.meanCells(), 0) +
                    " cells changed",
                goal, withinLimit && worst <= repaint});
}

// The frames among the output from `from` on: a frame is a burst of writes with less than
// kFrameGap between them; one that goes on for longer than a refresh counts once for every
// refresh it lasts, as output that never pauses may hold a frame in each. Reads that hold
// only BEL bytes are beeps, not frames.
struct Frames {
    int count = 0;
    double shortestGap = 0;   // seconds between the starts of two bursts
    double longestBurst = 0;  // seconds
};

Frames countFrames(const std::vector<OutputChunk>& chunks, std::size_t first,
                   Clock::time_point from) {
    Frames f;
    std::optional<Clock::time_point> burstStart, lastChunk;
    int bursts = 0;
    const auto closeBurst = [&] {
        if (!burstStart) return;
        const double length = std::chrono::duration<double>(*lastChunk - *burstStart).count();
        f.longestBurst = std::max(f.longestBurst, length);
        f.count += 1 + static_cast<int>(length / kRefreshSeconds);
    };
    for (std::size_t i = first; i < chunks.size(); ++i) {
        const OutputChunk& c = chunks[i];
        if (c.at < from || c.onlyBells) continue;
        if (!lastChunk || c.at - *lastChunk >= kFrameGap) {
            closeBurst();
            if (burstStart) {
                const double gap = std::chrono::duration<double>(c.at - *burstStart).count();
                f.shortestGap = bursts == 1 ? gap : std::min(f.shortestGap, gap);
            }
            ++bursts;
            burstStart = c.at;
        }
        lastChunk = c.at;
    }
    closeBurst();
    return f;
}

struct StartStop {
    double start = 0, stop = 0;  // seconds
    long peakKiB = 0;            // the peak resident set size before the keys that end it
};

StartStop startAndStop(const std::vector<std::string>& argv, const fs::path& folder,
                       const ScreenTest& ready, std::string_view quitKeys) {
    PtySession s(argv, folder);
    if (!s.waitFor(ready, 5s))
        throw std::runtime_error(argv[0] + ": the first screen did not appear");
    StartStop r;
    r.start = std::chrono::duration<double>(s.lastOutputAt() - s.startedAt()).count();
    s.waitQuiet(100ms);
    r.peakKiB = s.peakResidentKiB();
    const Clock::time_point keyAt = s.send(quitKeys);
    if (!s.waitExit()) throw std::runtime_error(argv[0] + " did not end");
    r.stop = std::chrono::duration<double>(s.exitedAt() - keyAt).count();
    return r;
}

}  // namespace

// ---- the figures ------------------------------------------------------------------------

void measureSelectionAndMenu(Report& report, const Options& options, const fs::path& game) {
    EditorRun run(options, game);
    measureIdle(report, run, options, "selection prompt");
    run.go("1\r", screens::mainMenu, "the main menu");
    measureIdle(report, run, options, "main menu");

    // The armour dialog, answered with the armour already set: the menu's redraw only has to
    // take the dialog's two lines away.
    KeySeries redraw;
    for (int i = 0; i < 3; ++i) {
        run.go("6", screens::armourPrompt, "the armour dialog");
        run.go(
            "3", [](const EmulatedTerminal& s) { return s.contains("(0-3):3"); }, "the typed 3");
        redraw.add(run.key(keys::kEnter, screens::mainMenuAlone, "the main menu after the dialog"));
    }
    addKeyRow(report, "output, main menu after a dialog", redraw, "<= full repaint",
              static_cast<double>(redraw.repaint()), false);
    run.go(
        keys::kEscape, [](const EmulatedTerminal&) { return true; }, "the end");
    run.session().waitExit();
}

void measureStoreEditor(Report& report, const Options& options, const fs::path& game) {
    EditorRun run(options, game);
    run.go("1\r", screens::mainMenu, "the main menu");
    try {
        run.go("7", screens::storeBaseChoice, "the store editor's base choice");
    } catch (const NotReached& e) {
        report.missing("idle CPU, store list", "< 0.1 %", e.what());
        report.missing("output, Down in the store list", "< 1/5 of a full repaint", e.what());
        return;
    }
    run.go("1\r", screens::storeSelected(1), "the store list");
    measureIdle(report, run, options, "store list");
    KeySeries down;
    for (int item = 2; item <= 13; ++item) {
        down.add(run.key(keys::kDown, screens::storeSelected(item), "the store list after Down"));
    }
    addKeyRow(report, "output, Down in the store list", down, "< 1/5 of a full repaint",
              static_cast<double>(down.repaint()) / 5, true);

    // The program's own full repaint, for comparison with the computed one: a terminal made
    // too small shows a notice; back at 80x25 the program clears it and sends the whole screen.
    PtySession& s = run.session();
    run.settle();
    s.resize(25, 79);
    run.expect([](const EmulatedTerminal& v) { return v.contains("Terminal zu klein"); },
               "the notice of a small terminal");
    run.settle();
    const std::uint64_t bytesBefore = s.totalBytes();
    s.resize(25, 80);
    run.expect(screens::storeSelected(13), "the store list after the resize");
    run.settle();
    const std::uint64_t repaint = s.totalBytes() - bytesBefore;
    report.add({"output, store list repainted after a resize", std::to_string(repaint) + " B",
                std::to_string(down.repaint()) + " B full repaint",
                fixed(static_cast<double>(repaint) / static_cast<double>(down.repaint()), 3) +
                    " of a repaint",
                "-", std::nullopt});
    run.go(keys::kEscape, screens::mainMenu, "the main menu after the store editor");
}

void measureBaseEditor(Report& report, const Options& options, const fs::path& game) {
    EditorRun run(options, game);
    run.go("1\r", screens::mainMenu, "the main menu");
    try {
        run.go("8", screens::baseList, "the base editor's base list");
    } catch (const NotReached& e) {
        report.missing("idle CPU, base editor command mode", "< 0.1 %", e.what());
        report.missing("idle CPU, base editor edit mode", "< 0.1 %", e.what());
        report.missing("output, cursor move in base edit mode", "< 64 B", e.what());
        return;
    }
    run.go("1\r", screens::baseCommandMode, "the base screen");
    measureIdle(report, run, options, "base editor command mode");
    run.go("A", screens::facilityQuestion, "the facility question");
    run.go("5\r", screens::editCursorOn(1), "edit mode");
    measureIdle(report, run, options, "base editor edit mode");
    KeySeries moves;
    for (int cell = 2; cell <= 8; ++cell) {
        moves.add(run.key(keys::kRight, screens::editCursorOn(cell), "the cursor after Right"));
    }
    moves.add(run.key(keys::kDown, screens::editCursorOn(14), "the cursor after Down"));
    moves.add(run.key(keys::kUp, screens::editCursorOn(8), "the cursor after Up"));
    moves.add(run.key(keys::kLeft, screens::editCursorOn(7), "the cursor after Left"));
    addKeyRow(report, "output, cursor move in base edit mode", moves, "< 64 B", 64, true);
    run.go(keys::kEscape, screens::baseCommandMode, "command mode");
    run.go(keys::kEscape, screens::exitReminder, "the reminder on leaving");
    run.go(keys::kSpace, screens::mainMenu, "the main menu after the base editor");
}

void measureSoldierEditor(Report& report, const Options& options, const fs::path& game) {
    EditorRun run(options, game);
    run.go("1\r", screens::mainMenu, "the main menu");
    try {
        run.go("2", screens::soldier(1), "the soldier screen");
    } catch (const NotReached& e) {
        report.missing("idle CPU, soldier screen", "< 0.1 %", e.what());
        report.missing("output, Right in the soldier list", "<= full repaint", e.what());
        report.missing("automatic pass over 250 soldiers", "< 0.25 s CPU", e.what());
        return;
    }
    measureIdle(report, run, options, "soldier screen");
    KeySeries right;
    for (int n = 2; n <= 12; ++n) {
        right.add(run.key(keys::kRight, screens::soldier(n), "the next soldier"));
    }
    addKeyRow(report, "output, Right in the soldier list", right, "<= full repaint",
              static_cast<double>(right.repaint()), false);

    // The automatic pass: from the key to the last soldier's final screen, which follows the
    // beep at the end of the list.
    PtySession& s = run.session();
    run.settle();
    const long bellsBefore = s.screen().bells();
    const std::size_t firstChunk = s.chunks().size();
    const std::uint64_t bytesBefore = s.totalBytes();
    const double cpuBefore = s.cpuSeconds();
    const Clock::time_point keyAt = s.send("Y");
    const auto passOver = [&](const EmulatedTerminal& v) {
        return v.bells() > bellsBefore && screens::soldier(kSoldierCount)(v) &&
               v.textAt(8, 28, "160") && v.textAt(14, 28, "160");
    };
    if (!s.waitFor(passOver, 60s)) {
        report.missing("automatic pass over 250 soldiers", "< 0.25 s CPU",
                       "the final screen did not appear" +
                           (options.verbose ? ":\n" + screenDump(s.screen()) : std::string()));
        return;
    }
    const double cpu = s.cpuSeconds() - cpuBefore;
    run.settle();
    const double wall = std::chrono::duration<double>(s.lastOutputAt() - keyAt).count();
    const Frames frames = countFrames(s.chunks(), firstChunk, keyAt);
    const int refreshes = static_cast<int>(wall / kRefreshSeconds) + 1;
    report.add({"automatic pass, 250 soldiers: CPU", fixed(cpu, 4) + " s CPU",
                fixed(wall, 4) + " s wall", fixed(100 * cpu / std::max(wall, 1e-9), 1) + " % busy",
                "< 0.25 s CPU", cpu < 0.25});
    report.add({"automatic pass: frames sent", std::to_string(frames.count) + " frames",
                std::to_string(refreshes) + " refreshes in " + fixed(wall * 1000, 1) + " ms",
                "shortest gap " + fixed(frames.shortestGap * 1000, 1) + " ms, longest burst " +
                    fixed(frames.longestBurst * 1000, 2) + " ms, " +
                    std::to_string(s.totalBytes() - bytesBefore) + " B",
                "<= 1 per refresh", frames.count <= refreshes});
    run.go(keys::kEscape, screens::mainMenu, "the main menu after the soldier editor");
}

// A session that opens every screen once; its peak resident set size.
void measureMemory(Report& report, const Options& options, const fs::path& game) {
    const auto trivialReady = [](const EmulatedTerminal& s) { return s.contains("Zeile 25"); };
    const long trivialKiB =
        startAndStop({options.trivial.string()}, game, trivialReady, "0\r").peakKiB;
    EditorRun run(options, game);
    std::vector<std::string> skipped;
    run.go("1\r", screens::mainMenu, "the main menu");
    run.go(
        "1",
        [](const EmulatedTerminal& s) { return s.contains("Das Geld wurde auf $500,000,000"); },
        "the money message");
    run.go(keys::kSpace, screens::mainMenuAlone, "the main menu");
    run.go(
        "5", [](const EmulatedTerminal& s) { return s.contains("Die Bauzeiten sind nun"); },
        "the construction message");
    run.go(keys::kSpace, screens::mainMenuAlone, "the main menu");
    run.go(
        "4", [](const EmulatedTerminal& s) { return s.contains("Neuen max. Wert eingeben"); },
        "the maximum-value dialog");
    run.go("150\r", screens::mainMenuAlone, "the main menu");
    run.go("6", screens::armourPrompt, "the armour dialog");
    run.go("2\r", screens::mainMenuAlone, "the main menu");
    try {
        run.go("7", screens::storeBaseChoice, "the store editor");
        run.go(
            "2\r",
            [](const EmulatedTerminal& s) { return s.contains("Lager der Basis: Korallenbank"); },
            "the store list");
        for (int i = 0; i < 40; ++i) run.session().send(keys::kDown);
        run.go(std::string(keys::kRight) + keys::kRight + "5", screens::storeSelected(41),
               "the store list");
        run.go(
            "S",
            [](const EmulatedTerminal& s) { return s.contains("Lagerdaten sind nun gespeichert"); },
            "the save message");
        run.go(keys::kSpace, screens::storeSelected(41), "the store list");
        run.go(keys::kEscape, screens::mainMenu, "the main menu");
    } catch (const NotReached& e) {
        skipped.push_back("store editor");
        if (options.verbose) report.note(e.what());
    }
    try {
        run.go("8", screens::baseList, "the base editor");
        run.go("1\r", screens::baseCommandMode, "the base screen");
        run.go("A", screens::facilityQuestion, "the facility question");
        run.go("5\r", screens::editCursorOn(1), "edit mode");
        run.go(std::string(keys::kRight) + keys::kRight + keys::kRight + keys::kRight,
               screens::editCursorOn(5), "the cursor");
        run.go(keys::kEnter, screens::editCursorOn(5), "edit mode");
        run.go(keys::kEscape, screens::baseCommandMode, "command mode");
        run.go(keys::kEscape, screens::exitReminder, "the reminder");
        run.go(keys::kSpace, screens::mainMenu, "the main menu");
    } catch (const NotReached& e) {
        skipped.push_back("base editor");
        if (options.verbose) report.note(e.what());
    }
    try {
        run.go("2", screens::soldier(1), "the soldier screen");
        run.go(keys::kRight, screens::soldier(2), "the next soldier");
        run.go(
            "Z",
            [](const EmulatedTerminal& s) {
                return screens::soldier(2)(s) && s.textAt(8, 28, "150");
            },
            "the soldier after Z");
        run.go(
            "Y", [&](const EmulatedTerminal& s) { return screens::soldier(kSoldierCount)(s); },
            "the end of the automatic pass");
        run.settle();
        run.go(keys::kEscape, screens::mainMenu, "the main menu");
    } catch (const NotReached& e) {
        skipped.push_back("soldier editor");
        if (options.verbose) report.note(e.what());
    }
    run.go("3", screens::selection, "the selection screen");
    run.go(
        "2\r",
        [](const EmulatedTerminal& s) {
            return s.textAt(3, 5, "Du hast Savedgame Nr.: 2 gewählt");
        },
        "the main menu of savegame 2");
    run.settle();
    const long kib = run.session().peakResidentKiB();
    run.session().send(keys::kEscape);
    if (!run.session().waitExit()) throw std::runtime_error("the program did not end on ESC");
    const std::string figure =
        skipped.empty() ? "peak memory, every screen" : "peak memory, every screen that exists";
    report.add({figure, fixed(static_cast<double>(kib) / 1024.0, 2) + " MiB",
                fixed(static_cast<double>(trivialKiB) / 1024.0, 2) + " MiB trivial program",
                fixed(static_cast<double>(kib) / static_cast<double>(trivialKiB), 2) + "x",
                "< 8 MiB", kib < 8 * 1024});
    for (const std::string& s : skipped)
        report.note("peak memory: the " + s + " could not be opened");
}

namespace {

// A folder of 50 saves of the engine of 5 MB each beside the game folder, written anew.
fs::path engineSaveFolder(const fs::path& game) {
    const test::EngineSaveFolder saves(game.parent_path() / "bench-engine-saves");
    for (int i = 1; i <= 50; ++i) {
        test::EngineSaveSample sample = test::datedEngineSave(
            "Kampagne " + std::to_string(i), 1 + i % 28, i % 60,
            i % 2 == 0 ? test::EngineStyle::classic : test::EngineStyle::extended);
        sample.padToBytes = 5 * 1024 * 1024;
        saves.writeSave("save" + std::to_string(i) + ".sav", sample);
    }
    return saves.path();
}

// The selection over the engine's saves, complete: its tenth row and the question.
bool engineSelection(const EmulatedTerminal& s) {
    return screens::selection(s) && s.textAt(13, 10, " 10 = Kampagne");
}

}  // namespace

void measureStartUp(Report& report, const Options& options, const fs::path& game) {
    const auto trivialReady = [](const EmulatedTerminal& s) { return s.contains("Zeile 25"); };
    const fs::path engineSaves = engineSaveFolder(game);
    std::vector<double> start, stop, trivialStart, trivialStop, engineStart;
    for (int i = 0; i < options.runs; ++i) {
        // In turns, so that a slow moment of the machine falls on all alike.
        for (int k = 0; k < 3; ++k) {
            if ((i + k) % 3 == 2) {
                engineStart.push_back(
                    startAndStop({options.program.string()}, engineSaves, engineSelection, "0\r")
                        .start);
            } else if ((i + k) % 3 == 0) {
                const StartStop r =
                    startAndStop({options.program.string()}, game, screens::selection, "0\r");
                start.push_back(r.start);
                stop.push_back(r.stop);
            } else {
                const StartStop r =
                    startAndStop({options.trivial.string()}, game, trivialReady, "0\r");
                trivialStart.push_back(r.start);
                trivialStop.push_back(r.stop);
            }
        }
    }
    const auto row = [&](const std::string& figure, double value, double reference) {
        const double ratio = value / reference;
        report.add({figure, fixed(value * 1000, 2) + " ms",
                    fixed(reference * 1000, 2) + " ms trivial program", fixed(ratio, 2) + "x",
                    "<= 3x", ratio <= 3});
    };
    row("start-up: exec to selection screen", median(start), median(trivialStart));
    row("exit: \"0\" to the end of the process", median(stop), median(trivialStop));
    const double engineRatio = median(engineStart) / median(start);
    report.add({"start-up: exec to the selection over 50 engine saves of 5 MB",
                fixed(median(engineStart) * 1000, 2) + " ms",
                fixed(median(start) * 1000, 2) + " ms DOS start-up", fixed(engineRatio, 2) + "x",
                "<= 2x", engineRatio <= 2});
    report.note("start-up and exit: medians of " + std::to_string(options.runs) +
                " runs of each program, taken in turns");
}

namespace {

struct WineStart {
    double wall = 0;     // seconds from the fork to the complete screen
    double program = 0;  // the program's processor time to then, in seconds
    double console = 0;  // conhost.exe's
    double server = 0;   // the wine server's, from the fork
};

// One start of vantor.exe under wine in `folder` to the screen `ready`, and its end ("0", then
// the key its console window asks for before it closes).
WineStart startUnderWine(const Options& options, const WinePrefix& wine, const fs::path& folder,
                         const ScreenTest& ready) {
    const double serverBefore = wine.serverCpuSeconds();
    PtySession s(options.command(), folder);
    if (!s.waitFor(ready, options.stepTimeout))
        throw NotReached("the first screen of vantor.exe did not appear" +
                         (options.verbose ? ":\n" + screenDump(s.screen()) : std::string()));
    WineStart r;
    r.wall = std::chrono::duration<double>(s.lastOutputAt() - s.startedAt()).count();
    r.program = processCpuSeconds(s.pid());
    const std::optional<pid_t> console = sessionProcess(s.pid(), "conhost.exe");
    if (console) r.console = processCpuSeconds(*console);
    r.server = wine.serverCpuSeconds() - serverBefore;
    // The pid forked is the program's: the wine script and wine's loader exec in it.
    if (processName(s.pid()) != "vantor.exe")
        throw std::runtime_error("the process started is " + processName(s.pid()) +
                                 ", not vantor.exe");
    countUnknownSequences(s.screen());
    if (!quitUnderWine(s, "0\r", options.stepTimeout))
        throw std::runtime_error("vantor.exe did not end on 0 at the selection");
    return r;
}

}  // namespace

void measureStartUpUnderWine(Report& report, const Options& options, const WinePrefix& wine,
                             const fs::path& game) {
    const fs::path engineSaves = engineSaveFolder(game);
    std::vector<double> dos, engine, dosProgram, engineProgram, dosConsole, engineConsole,
        dosServer, engineServer;
    for (int i = 0; i < options.runs; ++i) {
        // In turns, so that a slow moment of the machine falls on both alike.
        for (int k = 0; k < 2; ++k) {
            if ((i + k) % 2 == 1) {
                const WineStart r = startUnderWine(options, wine, engineSaves, engineSelection);
                engine.push_back(r.wall);
                engineProgram.push_back(r.program);
                engineConsole.push_back(r.console);
                engineServer.push_back(r.server);
            } else {
                const WineStart r = startUnderWine(options, wine, game, screens::selection);
                dos.push_back(r.wall);
                dosProgram.push_back(r.program);
                dosConsole.push_back(r.console);
                dosServer.push_back(r.server);
            }
        }
    }
    const double ratio = median(engine) / median(dos);
    report.add(
        {"start-up: exec to the selection over 50 engine saves of 5 MB (Windows, "
         "measured under wine)",
         fixed(median(engine) * 1000, 2) + " ms",
         fixed(median(dos) * 1000, 2) + " ms DOS start-up under wine",
         fixed(ratio, 2) + "x (" + (median(engine) >= median(dos) ? "+" : "") +
             fixed((median(engine) - median(dos)) * 1000, 2) + " ms)",
         "<= 2x", ratio <= 2});
    report.note("start-up under wine: medians of " + std::to_string(options.runs) +
                " runs of each, taken in turns; wall time from the fork of wine to the last byte "
                "of the complete screen, which conhost.exe draws, so wine's start of the process "
                "and of its console is in both; processor time to then: vantor.exe " +
                fixed(median(engineProgram) * 1000, 1) + " ms over the engine's saves, " +
                fixed(median(dosProgram) * 1000, 1) + " ms over the DOS game; conhost.exe " +
                fixed(median(engineConsole) * 1000, 1) + " and " +
                fixed(median(dosConsole) * 1000, 1) +
                " ms; the wine server, which opens every "
                "file for the program, " +
                fixed(median(engineServer) * 1000, 1) + " and " +
                fixed(median(dosServer) * 1000, 1) + " ms");
}

}  // namespace vantor::bench
