#include "game_setup.hpp"

#include <cstdio>
#include <vector>

#include "support/game_folder.hpp"

namespace vantor::bench {

std::string soldierName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "Rekrut %03d", n);
    return name;
}

void writeBenchGame(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    const test::GameFolder game(folder);
    test::writeDemoGame(game);

    // 250 records of 70 bytes (17,500 bytes), the file ending after the last soldier. The
    // values differ from soldier to soldier, so paging changes the numbers as in a real game;
    // every tenth soldier is dead.
    std::vector<test::SoldierSample> soldiers;
    for (int n = 1; n <= kSoldierCount; ++n) {
        test::SoldierSample s;
        s.kind = n % 10 == 0 ? test::SoldierSample::Kind::dead : test::SoldierSample::Kind::alive;
        s.name = soldierName(n);
        s.rank = static_cast<std::uint8_t>(n % 6);
        s.armour = static_cast<std::uint8_t>(n % 4);
        s.courage = static_cast<std::uint8_t>(10 + n % 60);
        s.woundRecovery = static_cast<std::uint8_t>(n % 5);
        s.timeUnits = static_cast<std::uint8_t>(40 + n % 30);
        s.health = static_cast<std::uint8_t>(30 + n % 25);
        s.stamina = static_cast<std::uint8_t>(50 + n % 40);
        s.throwingAccuracy = static_cast<std::uint8_t>(45 + n % 35);
        s.firingAccuracy = static_cast<std::uint8_t>(40 + n % 50);
        s.strength = static_cast<std::uint8_t>(20 + n % 30);
        s.reactions = static_cast<std::uint8_t>(30 + n % 40);
        s.msSkill = static_cast<std::uint8_t>(10 + n % 30);
        s.msStrength = static_cast<std::uint8_t>(20 + n % 30);
        s.msTraining = static_cast<std::uint8_t>(n % 7 == 0 ? 1 : 0);
        soldiers.push_back(s);
    }
    game.write(1, "SOLDIER.DAT", test::soldierFileBytes(soldiers));
}

}  // namespace vantor::bench
