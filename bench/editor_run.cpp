#include "editor_run.hpp"

#include <cstdio>
#include <optional>
#include <set>

#include "screens.hpp"

namespace vantor::bench {

using namespace std::chrono_literals;

namespace {
long gUnknownSequences = 0;
std::set<std::string> gUnknownNames;
}  // namespace

long unknownSequences() {
    return gUnknownSequences;
}

std::string unknownSequenceNames() {
    std::string names;
    for (const std::string& name : gUnknownNames) names += (names.empty() ? "" : ", ") + name;
    return names;
}

std::string screenDump(const EmulatedTerminal& s) {
    std::string out;
    for (int r = 1; r <= s.rows(); ++r) out += "    |" + s.rowText(r) + "\n";
    return out;
}

std::string printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B) {
            out += "\\e";
        } else if (b < 0x20) {
            out += '^';
            out += static_cast<char>(b + 64);
        } else {
            out += c;
        }
    }
    return out;
}

std::uint64_t fullRepaintBytes(const EmulatedTerminal& screen) {
    std::uint64_t bytes = 3;  // ESC [ H
    std::optional<TerminalCell> pen;
    const auto colourBytes = [](int colour, bool background) -> std::uint64_t {
        if (colour < 0) return 5;                    // ESC [ 3 9 m
        if (colour < 8) return 5;                    // ESC [ 3 n m
        if (colour < 16) return background ? 6 : 5;  // ESC [ 9 n m, ESC [ 1 0 n m
        return 7 + std::to_string(colour).size();    // ESC [ 3 8 ; 5 ; n m
    };
    for (int r = 1; r <= screen.rows(); ++r) {
        for (int c = 1; c <= screen.columns(); ++c) {
            const TerminalCell cell = screen.at(r, c);
            if (!pen || pen->foreground != cell.foreground || pen->background != cell.background ||
                pen->attributes != cell.attributes) {
                if (!pen || pen->attributes != cell.attributes) {
                    bytes +=
                        3 + 2 * static_cast<std::uint64_t>(__builtin_popcount(cell.attributes));
                }
                bytes += colourBytes(cell.foreground, false) + colourBytes(cell.background, true);
                pen = cell;
            }
            const char32_t g = cell.glyph;
            bytes += g < 0x80 ? 1 : g < 0x800 ? 2 : g < 0x10000 ? 3 : 4;
        }
    }
    return bytes;
}

std::vector<std::string> Options::command() const {
    if (!underWine()) return {program.string()};
    return {launcher.string(), program.string()};
}

EditorRun::EditorRun(const Options& options, const std::filesystem::path& game)
    : options_(options), session_(options.command(), game) {
    expect(screens::selection, "the selection screen");
}

void countUnknownSequences(const EmulatedTerminal& screen) {
    gUnknownSequences += screen.unknownSequences();
    gUnknownNames.insert(screen.unknownNames().begin(), screen.unknownNames().end());
}

EditorRun::~EditorRun() {
    countUnknownSequences(session_.screen());
}

KeyCost EditorRun::key(std::string_view key, const ScreenTest& after, const std::string& name) {
    settle();
    const TerminalPicture before = screen().picture();
    const std::uint64_t bytesBefore = session_.totalBytes();
    session_.send(key);
    expect(after, name);
    settle();
    if (options_.verbose) {
        std::fprintf(stderr, "  %s: %s\n", name.c_str(),
                     printable(std::string_view(session_.output()).substr(bytesBefore)).c_str());
    }
    return {session_.totalBytes() - bytesBefore,
            EmulatedTerminal::changedCells(before, screen().picture()), fullRepaintBytes(screen())};
}

}  // namespace vantor::bench
