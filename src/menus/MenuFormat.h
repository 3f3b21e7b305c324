#pragma once
// Number formats of the menus' labels.

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace menuformat {

// A whole number with no decimals, a half rounded away from zero (0.5 -> 1, 12.5 -> 13).
inline std::string wholeAwayFromZero(float v) {
    const float r = std::round(v);
    return fmt::format("{}", static_cast<long long>(r));
}

// The nearest whole number, a half going to the even neighbour (0.5 -> 0, 1.5 -> 2, 42.5 -> 42).
inline long long nearestEven(float v) {
    const float f = std::floor(v);
    const float d = v - f;
    long long n = static_cast<long long>(f);
    if (d > 0.5f || (d == 0.5f && n % 2 != 0)) ++n;
    return n;
}

}  // namespace menuformat
