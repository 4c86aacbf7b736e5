#include "console/posix/terminal_description.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

// The types that claim the xterm family fall back to its description, every other to ANSI.
TEST(TerminalDescription, ATypeWithoutAnEntryFallsBackToItsFamily) {
    for (const char* xterm : {"xterm-kitty", "xterm-ghostty", "alacritty", "foot", "wezterm",
                              "xterm", "xterm-direct", "st-256color", "foo-kitty"}) {
        EXPECT_STREQ(fallbackFamilyOf(xterm), "xterm") << xterm;
    }
    for (const char* ansi : {"xtermish", "kitty", "ghostty", "footclient", "alacritty-direct",
                             "vt340", "cons25", "256color"}) {
        EXPECT_STREQ(fallbackFamilyOf(ansi), "ANSI") << ansi;
    }
}

}  // namespace
}  // namespace vantor
