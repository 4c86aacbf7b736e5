#include "console/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantor {
namespace {

TEST(NumberText, FormatsLikeTheScreens) {
    // clang-format off
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0"},           {1, " 1"},           {160, " 160"},       {-1, "-1"},
        {0.5, " .5"},        {-0.5, "-.5"},       {2.5, " 2.5"},       {99.5, " 99.5"},
        {1234567, " 1234567"}, {9999999, " 9999999"}, {1.0 / 3, " .3333333"},
        {2.0000001, " 2"},   {123.456, " 123.456"}, {65535, " 65535"}, {12345678, " 1.234568E+07"},
        {1e7, " 1E+07"},     {0.001, " .001"},    {1e-8, " 1E-08"},    {-0.0, " 0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(numberText(c.value), c.text);
    }
}

TEST(ParseNumber, ReadsTheFrontOfTheTextAndNeverFails) {
    // clang-format off
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},        {"12abc", 12},     {"  7", 7},       {"-3", -3},      {"+4", 4},
        {"2.5", 2.5},      {".5", 0.5},       {"1e3", 1000},    {"1D2", 100},    {"1e", 1},
        {"1e+", 1},        {"2.5e-1", 0.25},  {"", 0},          {"abc", 0},      {"-", 0},
        {".", 0},          {" 1 2", 1},       {"3,4", 3},       {"0.0000", 0},   {"1e-400", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(parseNumber(c.text), c.value);
    }
    EXPECT_TRUE(std::isinf(parseNumber("1e999")));
    EXPECT_LT(parseNumber("-1e999"), 0);
    EXPECT_EQ(parseNumber("0." + std::string(400, '0') + "1"), 0);  // too small to hold
    EXPECT_TRUE(std::isinf(parseNumber(std::string(400, '9'))));    // too large to hold
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double rounded;
    } cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0},    {1.5, 2},   {-2.5, -2}, {-0.4, 0},
                 {2.4, 2}, {2.6, 3}, {99.5, 100}, {98.5, 98}, {160, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundHalfEven(c.value), c.rounded);
    }
    EXPECT_TRUE(std::isinf(roundHalfEven(INFINITY)));
}

}  // namespace
}  // namespace vantor
