#include "shell/engine_selection.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "codepage/cp437.hpp"
#include "console/keys.hpp"
#include "console/number_text.hpp"
#include "engine/engine_savegame.hpp"
#include "fatal/fatal_error.hpp"
#include "savegame/file_in_use.hpp"
#include "shell/selection_screen.hpp"

namespace vantor {

namespace {

// The room of a title: from column 16 to one blank before the frame. A readable save's date
// stands at its right end (columns 46 to 55), a blank before it.
constexpr std::size_t kTitleWidth = 40;
constexpr std::size_t kDateWidth = 10;  // 12.03.2040
constexpr std::size_t kTitleBeforeDate = kTitleWidth - kDateWidth - 1;

std::string_view markOf(const Texts::EngineSelection& words, EngineSaveMark mark) {
    switch (mark) {
        case EngineSaveMark::geoscapeAutosave:
        case EngineSaveMark::battleAutosave:
            return words.autosave.text;
        case EngineSaveMark::quicksave:
            return words.quicksave.text;
        case EngineSaveMark::none:
            break;
    }
    return {};
}

// The text cut to `width` columns, in the console's code page.
std::string cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

// Why `fileName` is refused, in rows 18 and 19, then the wait for SPACE in row 21.
void showRefusal(TextConsole& console, const Texts& texts, const std::string& fileName,
                 EngineRefusal refusal, bool readFailed) {
    const Texts::EngineSelection& words = texts.engineSelection;
    const auto lines = engineRefusalLines(words, refusal);
    if (lines.second != nullptr) {
        console.printLineAt(18, 8, lines.first->text);
        console.printLineAt(19, 8, lines.second->text);
    } else {
        const TextAround& line = words.unreadableFile;
        console.printLineAt(
            18, 8,
            std::string(line.before.text) +
                cut(cp437::fromUtf8(fileName), static_cast<std::size_t>(line.valueWidth)) +
                std::string(line.after.text));
        console.printLineAt(19, 8, (readFailed ? words.readFailed : *lines.first).text);
    }
    console.printLineAt(21, 8, words.nothingChanged.text);
    console.awaitSpace();
}

// The game's date as the row shows it: 12.03.2040.
std::string dateText(const EngineTime& time) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", time.day % 100, time.month % 100,
                  time.year % 10000);
    return cut(text, kDateWidth);
}

}  // namespace

std::string engineSaveTitle(const Texts& texts, const EngineCatalogEntry& entry) {
    const Texts::EngineSelection& words = texts.engineSelection;
    std::string marks;
    const auto addMark = [&](std::string_view mark) {
        if (mark.empty()) return;
        marks += ' ';
        marks += mark;
    };
    if (entry.isUnreadable()) {
        addMark(words.unreadable.text);
        return cut(cp437::fromUtf8(entry.fileName), kTitleWidth - marks.size()) + marks;
    }
    addMark(markOf(words, entry.mark));
    if (entry.header.battle) {
        addMark(words.battle.text);
    } else if (!entry.header.thisGame) {
        addMark(words.otherGame.text);
    }
    // A save named in the game's own way has an empty title: its file name tells it.
    const std::string& name = entry.header.name.empty() ? entry.fileName : entry.header.name;
    std::string title = cut(cp437::fromUtf8(name), kTitleBeforeDate - marks.size()) + marks;
    title.resize(kTitleBeforeDate + 1, ' ');
    return title + dateText(entry.header.time);
}

void drawEngineSelection(TextConsole& console, const Texts& texts,
                         const std::vector<EngineCatalogEntry>& saves, std::size_t page) {
    std::vector<std::string> titles;
    const std::size_t first = page * kSavesPerPage;
    for (std::size_t i = first; i < std::min(saves.size(), first + kSavesPerPage); ++i) {
        titles.push_back(engineSaveTitle(texts, saves[i]));
    }
    drawSelectionFrame(console, texts, titles);
    const Texts::EngineSelection& words = texts.engineSelection;
    if (saves.empty()) console.printLineAt(4, 10, words.noSaves.text);
    const std::size_t pages = pageCountOf(saves.size());
    if (pages > 1) {
        console.printLineAt(15, 9,
                            std::string(words.page.before.text) + std::to_string(page + 1) + "/" +
                                std::to_string(pages) + std::string(words.page.after.text));
    }
    console.moveCursor(16, 8);
}

EngineChoice chooseEngineSave(TextConsole& console, const Texts& texts, SaveFolder& folder,
                              const std::vector<EngineCatalogEntry>& saves, std::size_t& page) {
    const std::size_t pages = pageCountOf(saves.size());
    page = std::min(page, pages - 1);
    const std::string pageKeys =
        keys::extended(keys::kPageUp).substr(1) + keys::extended(keys::kPageDown).substr(1);
    for (;;) {
        drawEngineSelection(console, texts, saves, page);
        const TextConsole::TextOrKey entry =
            console.readTextOrKey(texts.selection.prompt.text, false, pageKeys);
        if (keys::isExtended(entry.endKey, keys::kPageDown)) {
            if (page + 1 < pages)
                ++page;
            else
                console.beep();
            continue;
        }
        if (keys::isExtended(entry.endKey, keys::kPageUp)) {
            if (page > 0)
                --page;
            else
                console.beep();
            continue;
        }
        if (entry.text == "0") return {};
        const double number = roundHalfEven(parseNumber(entry.text));
        const std::size_t first = page * kSavesPerPage;
        if (number < 1 || number > double(kSavesPerPage) ||
            first + static_cast<std::size_t>(number) > saves.size()) {
            console.beep();
            continue;
        }
        const EngineCatalogEntry& chosen = saves[first + static_cast<std::size_t>(number) - 1];
        if (chosen.refusal() != EngineRefusal::none) {
            showRefusal(console, texts, chosen.fileName, chosen.refusal(), chosen.readFailed);
            continue;
        }
        EngineSavegameOpen opened;
        try {
            opened = openEngineSavegame(folder, chosen.fileName);
        } catch (const FileInUse& busy) {
            // A restore by another copy of the program holds it now: the list stays.
            console.printLineAt(18, 8,
                                cut(cp437::fromUtf8(busy.fileName), kTitleWidth) +
                                    std::string(texts.otherProgram.fileInUse.text));
            console.awaitSpace();
            continue;
        } catch (const FatalError&) {
            // Gone since the list was read, or no plain file of one name now (a link put in its
            // place is never followed): refused as a file that cannot be read, and the list
            // stays for another choice.
            showRefusal(console, texts, chosen.fileName, EngineRefusal::notAnEngineSave, true);
            continue;
        }
        if (opened.refusal != EngineRefusal::none || !opened.savegame) {
            showRefusal(console, texts, chosen.fileName, opened.refusal, false);
            continue;
        }
        return {std::move(opened.savegame), entry.text};
    }
}

}  // namespace vantor
