#include "platform/engine/core/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace engine {

std::string FloatChars::portableShortest(float value) {
    char buf[48];
    // The fewest significant digits that read back as the same float; then the shorter of fixed and
    // scientific form, as std::to_chars picks it.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) != value && digits < 9) continue;
        std::string scientific = buf;
        // %e gives "1.5e+01": to_chars writes the exponent with at least two digits too.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        std::string general = buf;
        // Fixed form with exactly the digits needed, if it is no longer.
        int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
        std::string fixed;
        if (exponent >= -5 && exponent < 17) {
            int decimals = std::max(0, digits - 1 - exponent);
            std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
            fixed = buf;
        }
        // Scientific without a fraction's trailing zeros, as to_chars writes it.
        std::size_t e = scientific.find('e');
        std::string mantissa = scientific.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        scientific = mantissa + scientific.substr(e);
        if (!fixed.empty() && fixed.size() <= scientific.size()) return fixed;
        (void)general;
        return scientific;
    }
    return "0";
}

std::from_chars_result FloatChars::portableRead(const char* first, const char* last, double& out) {
    // strtod also takes blanks, a sign "+" and hexadecimal, which from_chars does not.
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        // from_chars reads the "0" and stops at the "x".
        out = text[0] == '-' ? -0.0 : 0.0;
        return {first + (digits - text.c_str()) + 1, std::errc()};
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = value;
    return {stop, std::errc()};
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

std::string FloatChars::shortest(float value) { return portableShortest(value); }

std::from_chars_result FloatChars::read(const char* first, const char* last, double& out) {
    return portableRead(first, last, out);
}

#else

std::string FloatChars::shortest(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::from_chars_result FloatChars::read(const char* first, const char* last, double& out) {
    return std::from_chars(first, last, out);
}

#endif

}  // namespace engine
