// Writes the demo game folder at the path given: `vantor-demo-folder build/demo`.
#include <cstdio>
#include <filesystem>

#include "support/game_folder.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-demo-folder FOLDER\n");
        return 2;
    }
    std::filesystem::remove_all(argv[1]);
    vantor::test::writeDemoGame(vantor::test::GameFolder(argv[1]));
    return 0;
}
