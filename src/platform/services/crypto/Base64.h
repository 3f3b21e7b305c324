#pragma once
// Standard Base64 (RFC 4648 alphabet with '+' and '/', '=' padding), strict on decoding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services::crypto {

class Base64 {
public:
    // Padded, on one line.
    static std::string encode(std::span<const std::uint8_t> bytes);

    // Spaces, tabs, carriage returns and line feeds are ignored anywhere (a stored document may end with a line
    // feed or be wrapped). Gives none for any other character outside the alphabet, for '=' anywhere but as
    // the last one or two characters, and for a length that is not a multiple of four once white space is
    // removed.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace services::crypto
