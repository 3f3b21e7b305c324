/*
 * Converts bytes to Base64 text and back. Encoding packs three bytes into a 24-bit word and writes
 * its four 6-bit groups, with separate branches for a tail of one or two bytes. Decoding looks
 * characters up in a table derived from the encoder's own alphabet, so the two directions cannot
 * drift apart. It checks the whole text first and only then rebuilds bytes, so a rejected text
 * yields no partial output.
 */
#include "platform/services/crypto/Base64.h"

#include <array>

namespace services::crypto {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The three markers lie above 63, so they cannot be mistaken for a 6-bit value.
constexpr std::uint8_t kInvalid = 0xff;
constexpr std::uint8_t kSpace = 0xfe;
constexpr std::uint8_t kPad = 0xfd;

constexpr std::array<std::uint8_t, 256> buildDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    table[' '] = kSpace;
    table['\t'] = kSpace;
    table['\r'] = kSpace;
    table['\n'] = kSpace;
    table['='] = kPad;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = buildDecodeTable();

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The 8 bits spill into a second character whose low four bits are zero: 0x4d gives the
        // indexes 19 and 16, so "TQ==".
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    // First pass: collect the significant characters' values and validate, so the output can be sized exactly.
    std::vector<std::uint8_t> values;
    values.reserve(text.size());
    std::size_t padding = 0;
    for (const char ch : text) {
        // The cast matters where char is signed: a byte above 0x7f would otherwise be a negative
        // index.
        const std::uint8_t v = kDecode[static_cast<unsigned char>(ch)];
        if (v == kSpace) {
            continue;
        }
        if (v == kInvalid) {
            return std::nullopt;
        }
        if (v == kPad) {
            ++padding;
        } else if (padding != 0) {
            return std::nullopt;  // an alphabet character after '='
        }
        // Padding markers are stored as well, so the multiple-of-four check below counts them.
        values.push_back(v);
    }
    if (values.size() % 4 != 0 || padding > 2) {
        return std::nullopt;
    }
    // With padding, values holds '=' markers only in its last one or two places (checked above).
    const std::size_t quads = values.size() / 4;
    // Empty or all-blank text reaches this point with no quads and gives an empty vector, not
    // none.
    std::vector<std::uint8_t> out;
    out.reserve(quads * 3);
    for (std::size_t q = 0; q < quads; ++q) {
        const std::uint8_t* v = values.data() + 4 * q;
        const bool last = q + 1 == quads;
        const std::size_t pads = last ? padding : 0;
        const std::uint32_t a = v[0];
        const std::uint32_t b = v[1];
        // A marker is replaced by zero so that its bits do not run into the bytes kept. For "TQ=="
        // the word is 19 << 18 | 16 << 12 = 0x4d0000, and only its top byte is written.
        const std::uint32_t c = pads >= 2 ? 0 : v[2];
        const std::uint32_t d = pads >= 1 ? 0 : v[3];
        const std::uint32_t word = (a << 18) | (b << 12) | (c << 6) | d;
        out.push_back(static_cast<std::uint8_t>(word >> 16));
        if (pads < 2) {
            out.push_back(static_cast<std::uint8_t>(word >> 8));
        }
        if (pads < 1) {
            out.push_back(static_cast<std::uint8_t>(word));
        }
    }
    return out;
}

}  // namespace services::crypto
