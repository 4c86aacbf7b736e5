#include "app/fatal_report.hpp"

#include "console/number_text.hpp"

namespace vantor {

void showFatalReport(TextConsole& console, const FatalError& error) {
    console.setColours(7, 0);
    console.newLine();
    console.printText("Error" + numberText(error.code) + " at pgm-ctr:" + numberText(error.sourceLine));
    console.present();
}

}  // namespace vantor
