/*
 * Adds one line with the failure's code and step number to the console, then presents it.
 */
#include "app/fatal_report.hpp"

#include "console/number_text.hpp"

namespace vantor {

void showFatalReport(TextConsole& console, const Texts::FatalReport& texts,
                     const FatalError& error) {
    console.setColours(7, 0);
    console.newLine();
    // The table's words become std::string first, so that + can join them with the numbers.
    console.printText(std::string(texts.error.text) + numberText(error.code) +
                      std::string(texts.atStep.text) + numberText(error.sourceLine));
    console.present();
}

}  // namespace vantor
