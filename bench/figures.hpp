#pragma once
// The figures of the benchmark, one stage each. Every stage starts the program afresh in the
// game folder and adds its rows to the report; a screen the program does not have yet leaves
// its rows marked as not measured.

#include <filesystem>

#include "editor_run.hpp"
#include "report.hpp"

namespace vantor::bench {

// Start-up and exit beside the trivial program, medians of options.runs runs of each.
void measureStartUp(Report& report, const Options& options, const std::filesystem::path& game);
// Idle CPU at the selection prompt and the main menu; the main menu's redraw after a dialog.
void measureSelectionAndMenu(Report& report, const Options& options,
                             const std::filesystem::path& game);
// Idle CPU in the store list; Down in the store list.
void measureStoreEditor(Report& report, const Options& options, const std::filesystem::path& game);
// Idle CPU in command and edit mode; cursor moves in edit mode.
void measureBaseEditor(Report& report, const Options& options, const std::filesystem::path& game);
// Idle CPU at the soldier screen; Right in the soldier list; the automatic pass.
void measureSoldierEditor(Report& report, const Options& options,
                          const std::filesystem::path& game);
class WinePrefix;

// Under wine (vantor.exe, --wine, in the prefix `wine`): the start-up over the engine's saves
// beside the DOS start-up of the same program, medians of options.runs runs of each.
void measureStartUpUnderWine(Report& report, const Options& options, const WinePrefix& wine,
                             const std::filesystem::path& game);
// Peak memory over a session that opens every screen, beside the trivial program's.
void measureMemory(Report& report, const Options& options, const std::filesystem::path& game);

}  // namespace vantor::bench
