#include "soldiers/auto_pass.hpp"

#include "soldier_fixture.hpp"

namespace vantor::test {
namespace {

TEST(AutomaticPass, MaximisesEverySoldierUpToTheEndOfTheListOnce) {
    const std::string front =
        soldierFileBytes({emptySlot(), alive("Anna"), dead("Bert"), emptySlot(), alive("Carl")});
    for (const auto& [what, end] : endsOfTheList()) {
        SCOPED_TRACE(what);
        SoldierSession t;
        t.settings = EditorSettings{77, 2};
        t.writeFile(front + end);
        t.right(2);   // the pass starts at the front from any soldier
        t.type("y");  // then no key comes: the pass runs and the editor waits
        EXPECT_FALSE(t.run());
        std::string expected = t.original;
        for (std::size_t record : {1u, 2u, 4u}) setMaximised(expected, record, 77, 2);
        EXPECT_EQ(t.file(), expected);
        EXPECT_FALSE(t.autoPassActive);
        EXPECT_EQ(t.h.keys.beeps(), 1);
        // The last soldier stays on the screen, and that screen was sent to the terminal.
        const Screen& shown = t.h.keys.shown();
        EXPECT_EQ(textAt(shown, 2, 13, 4), "Carl");
        EXPECT_EQ(textAt(shown, 8, 28, 3), "77 ");
        EXPECT_EQ(textAt(shown, 5, 28, 7), "Admiral");
    }
}

TEST(AutomaticPass, APassLeftWithEscGoesOnFromTheFirstSoldierAtTheNextEntry) {
    SoldierSession t;
    t.settings = EditorSettings{99.5, 1};
    t.writeSoldiers({alive("Anna"), dead("Bert"), alive("Carl")});
    t.type("Y");
    t.h.keys.idle(1);  // one turn of the pass: Anna
    t.escape();
    ASSERT_TRUE(t.run());
    EXPECT_TRUE(t.autoPassActive);
    std::string onlyAnna = t.original;
    setMaximised(onlyAnna, 0, 100, 1);
    EXPECT_EQ(t.file(), onlyAnna);

    // Put Anna back as she was: the next entry maximises her again, with no key pressed.
    t.h.game.write(kSlot, "SOLDIER.DAT", t.original);
    EXPECT_FALSE(t.run());
    std::string all = t.original;
    for (std::size_t record : {0u, 1u, 2u}) setMaximised(all, record, 100, 1);
    EXPECT_EQ(t.file(), all);
    EXPECT_FALSE(t.autoPassActive);
    EXPECT_EQ(t.shownName(), "Carl");
}

TEST(AutomaticPass, AnArrowDuringThePassMovesItOn) {
    SoldierSession t;
    t.settings = EditorSettings{50, 0};
    t.writeSoldiers({alive("Anna"), alive("Bert"), alive("Carl")});
    t.type("y");
    t.right();  // handled before the pass goes on: Anna is passed over
    EXPECT_FALSE(t.run());
    std::string expected = t.original;
    for (std::size_t record : {1u, 2u}) setMaximised(expected, record, 50, 0);
    EXPECT_EQ(t.file(), expected);
    EXPECT_FALSE(t.autoPassActive);
}

TEST(AutomaticPass, NothingIsWrittenWithoutASoldier) {
    SoldierSession t;
    t.autoPassActive = true;
    t.writeSoldiers({emptySlot(), endMarker(), alive("Anna")});
    t.type(" ");
    ASSERT_TRUE(t.run());
    EXPECT_EQ(t.file(), t.original);
    EXPECT_FALSE(t.autoPassActive);
}

}  // namespace
}  // namespace vantor::test
