// The reference for the start-up figures: a program that prints 25 lines and ends when a line
// is entered, started and ended by the benchmark exactly as the editor is.
#include <iostream>
#include <string>

int main() {
    for (int line = 1; line <= 25; ++line) {
        std::cout << "Zeile " << line << (line < 25 ? "\n" : "");
    }
    std::cout << std::flush;
    std::string entry;
    std::getline(std::cin, entry);
    return 0;
}
