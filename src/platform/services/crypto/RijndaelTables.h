#pragma once
// Lookup tables of Rijndael, computed at compile time from the field arithmetic so that no hand-copied constant
// can be wrong. Words are big-endian: byte 0 of a state column is the most significant byte.
//
// te[k][x] is the S-box output of x times the MixColumns column {02,01,01,03}, rotated right by 8k bits;
// td[k][x] is the inverse S-box output of x times the InvMixColumns column {0e,09,0d,0b}, rotated likewise.

#include <array>
#include <cstdint>

namespace services::crypto {

struct RijndaelTables {
    // Each table is aligned to a cache line so that touching every line of it is a fixed number of loads.
    alignas(64) std::array<std::array<std::uint32_t, 256>, 4> te;
    alignas(64) std::array<std::array<std::uint32_t, 256>, 4> td;
    alignas(64) std::array<std::uint8_t, 256> sbox;
    alignas(64) std::array<std::uint8_t, 256> inverseSbox;

    static const RijndaelTables& get();
};

}  // namespace services::crypto
