#pragma once
// Floating-point text both ways, exactly as std::to_chars / std::from_chars give it. The browser build's
// standard library (libc++ 13) has those only for integers; there the C library does the work, held to the
// same results (shortest text that reads back the same; the whole text or nothing).

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class FloatChars {
public:
    // The shortest text that reads back as the same float ("2.5", "0.1", "1e+10").
    static std::string shortest(float value);
    // Reads a double from the front of [first, last) like std::from_chars (no leading blanks, no "+", no
    // hexadecimal): where it stopped and why.
    static std::from_chars_result read(const char* first, const char* last, double& out);

    // The C library's way to the same results, used where the standard library lacks them; tests hold it to
    // std::to_chars / std::from_chars.
    static std::string portableShortest(float value);
    static std::from_chars_result portableRead(const char* first, const char* last, double& out);
};

}  // namespace engine
