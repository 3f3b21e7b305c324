#pragma once
// Bytes as lower-case hexadecimal and back, as test vectors write them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

std::string toHex(std::span<const std::uint8_t> bytes);
// Two digits a byte; a trailing odd digit is ignored.
std::vector<std::uint8_t> fromHex(std::string_view hex);

}  // namespace testsupport
