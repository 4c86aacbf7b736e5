#include "report.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vantor::bench {

namespace {

// Columns are padded by characters, not bytes, so that UTF-8 texts line up.
std::size_t width(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string metText(const std::optional<bool>& met) {
    if (!met) return "-";
    return *met ? "yes" : "NO";
}

}  // namespace

void Report::missing(const std::string& figure, const std::string& goal, const std::string& why) {
    add({figure, "not measured", "-", "-", goal, std::nullopt});
    note(figure + ": not measured, " + why);
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Report::text() const {
    const std::array<std::string, 6> header = {"figure",      "measured", "reference",
                                               "ratio/count", "goal",     "met?"};
    std::vector<std::array<std::string, 6>> lines;
    lines.push_back(header);
    for (const FigureRow& r : rows_) {
        lines.push_back({r.figure, r.measured, r.reference, r.ratio, r.goal, metText(r.met)});
    }
    std::array<std::size_t, 6> widths{};
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], width(line[i]));
    }
    std::string out;
    const auto emit = [&](const std::array<std::string, 6>& line) {
        out += "|";
        for (std::size_t i = 0; i < line.size(); ++i) {
            out += " " + line[i] + std::string(widths[i] - width(line[i]), ' ') + " |";
        }
        out += "\n";
    };
    emit(lines.front());
    out += "|";
    for (std::size_t w : widths) out += std::string(w + 2, '-') + "|";
    out += "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) emit(lines[i]);
    if (!notes_.empty()) {
        out += "\n";
        for (const std::string& n : notes_) out += "- " + n + "\n";
    }
    return out;
}

bool Report::allMet() const {
    return std::all_of(rows_.begin(), rows_.end(),
                       [](const FigureRow& r) { return r.met.value_or(true); });
}

}  // namespace vantor::bench
