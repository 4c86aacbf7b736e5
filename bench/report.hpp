#pragma once
// The benchmark's result: one table of figures, each beside its reference, and notes below it.

#include <optional>
#include <string>
#include <vector>

namespace vantor::bench {

struct FigureRow {
    std::string figure;
    std::string measured;
    std::string reference;
    std::string ratio;  // the measured figure as a ratio of the reference, or a count
    std::string goal;
    std::optional<bool> met;  // nothing: no goal, or not measured
};

class Report {
  public:
    void add(FigureRow row) { rows_.push_back(std::move(row)); }
    // A figure whose screen could not be reached: it is listed, marked as not measured.
    void missing(const std::string& figure, const std::string& goal, const std::string& why);
    void note(const std::string& text) { notes_.push_back(text); }

    // The table as Markdown (readable as it is in a terminal), then the notes.
    std::string text() const;
    bool allMet() const;

  private:
    std::vector<FigureRow> rows_;
    std::vector<std::string> notes_;
};

// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals);

// The middle value, or the mean of the two middle ones; `values` must not be empty.
double median(std::vector<double> values);

}  // namespace vantor::bench
