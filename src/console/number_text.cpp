#include "console/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vantor {

namespace {

// The significant digits of a positive finite value (at most 7, no trailing zeros) and the
// power of ten of the first one.
struct Significant {
    std::string digits;
    int exponent = 0;
};

Significant significantDigits(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Significant s;
    for (char c : text.substr(0, e)) {
        if (c != '.') s.digits.push_back(c);
    }
    while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    s.exponent);
    return s;
}

std::string twoDigitExponent(int exponent) {
    std::string out = exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    return out + std::to_string(magnitude);
}

}  // namespace

std::string numberText(double value) {
    if (std::isnan(value)) value = 0;
    std::string out = value < 0 ? "-" : " ";
    const double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) return out + "Inf";
    if (magnitude == std::floor(magnitude) && magnitude < 1e7) {
        return out + std::to_string(static_cast<long>(magnitude));
    }
    const Significant s = significantDigits(magnitude);
    const int count = static_cast<int>(s.digits.size());
    if (s.exponent >= 7 || s.exponent < -7) {
        out += s.digits.substr(0, 1);
        if (count > 1) out.append(".").append(s.digits, 1);
        return out + twoDigitExponent(s.exponent);
    }
    if (s.exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-s.exponent - 1), '0');
        return out + s.digits;
    }
    const int whole = s.exponent + 1;
    if (count <= whole) {
        return out + s.digits + std::string(static_cast<std::size_t>(whole - count), '0');
    }
    return out + s.digits.substr(0, static_cast<std::size_t>(whole)) + "." +
           s.digits.substr(static_cast<std::size_t>(whole));
}

double parseNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const auto isDigit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    std::string clean;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    for (; isDigit(i); ++i, anyDigit = true) clean.push_back(text[i]);
    if (i < text.size() && text[i] == '.') {
        clean.push_back('.');
        for (++i; isDigit(i); ++i, anyDigit = true) clean.push_back(text[i]);
    }
    if (!anyDigit) return 0;
    const std::size_t mantissaEnd = clean.size();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent.push_back(text[j++]);
        if (isDigit(j)) {
            for (; isDigit(j); ++j) exponent.push_back(text[j]);
            clean += exponent;
        }
    }
    double value = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec != std::errc::result_out_of_range) return value;
    // Too large or too small for a double: tell which by where the first non-zero digit stands.
    const std::string_view mantissa(clean.data(), mantissaEnd);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    long long power = firstDigit < point ? static_cast<long long>(point - firstDigit)
                                         : -static_cast<long long>(firstDigit - point) + 1;
    if (clean.size() > mantissaEnd) {
        const std::string_view exponent(clean.data() + mantissaEnd + 1,
                                        clean.size() - mantissaEnd - 1);
        const bool negative = exponent.front() == '-';
        const std::size_t digitsAt = exponent.find_first_of("0123456789");
        long long magnitude = 0;
        for (char c : exponent.substr(digitsAt))
            magnitude = std::min(magnitude * 10 + (c - '0'), 1000000LL);
        power += negative ? -magnitude : magnitude;
    }
    if (power <= 0) return 0;
    const double infinity = std::numeric_limits<double>::infinity();
    return clean.front() == '-' ? -infinity : infinity;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace vantor
