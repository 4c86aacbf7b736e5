#pragma once
// Numbers as the screens print and read them.

#include <string>
#include <string_view>

namespace vantor {

// A sign position (blank or "-") then the value: whole numbers of up to 7 digits as plain
// digits, others with up to 7 significant digits, no 0 before the point and no trailing zeros
// (one half is " .5"). Numbers of 10^7 and more, or below 10^-7, use an exponent: " 1.5E+07".
std::string numberText(double value);

// Reads a number from the front of `text`: leading blanks skipped, then an optional sign,
// digits, a point and fraction, an exponent (E or D); stops at the first character that does
// not fit. Text without digits gives 0. Never fails; a number too large to hold is infinite.
double parseNumber(std::string_view text);

// The nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4). Infinite
// values stay infinite, so callers test a range before they convert.
double roundHalfEven(double value);

}  // namespace vantor
