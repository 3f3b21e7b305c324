#pragma once
// Number formats of the menus' labels.

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace menuformat {

// A fixed number of decimals, a half rounded away from zero (12.5 -> "13", 0.05 at one decimal -> "0.1").
// An infinite value reads "Infinity" (a frame rate over a zero frame time).
inline std::string fixedAwayFromZero(double v, int decimals) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    const double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    if (r == 0) r = 0;  // no "-0"
    return fmt::format("{:.{}f}", r, decimals);
}

// A whole number with no decimals, a half rounded away from zero (0.5 -> 1, 12.5 -> 13).
inline std::string wholeAwayFromZero(float v) { return fixedAwayFromZero(v, 0); }

// The nearest whole number, a half going to the even neighbour (0.5 -> 0, 1.5 -> 2, 42.5 -> 42).
inline long long nearestEven(float v) {
    const float f = std::floor(v);
    const float d = v - f;
    long long n = static_cast<long long>(f);
    if (d > 0.5f || (d == 0.5f && n % 2 != 0)) ++n;
    return n;
}

}  // namespace menuformat
