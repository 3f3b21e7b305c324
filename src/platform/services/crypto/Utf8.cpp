/*
 * Walks the text one sequence at a time: the lead byte sets the length and the range allowed for
 * the second byte, which is enough to exclude overlong forms, surrogates and values that are too
 * large. Empty text is valid.
 */
#include "platform/services/crypto/Utf8.h"

#include <cstdint>

namespace services::crypto {

bool Utf8::isValid(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80;  // allowed range of the second byte
        unsigned char high = 0xbf;
        if (b >= 0xc2 && b <= 0xdf) {
            length = 2;
        } else if (b >= 0xe0 && b <= 0xef) {
            length = 3;
            // E0 9F BF, for example, would encode U+07FF, which fits in two bytes.
            if (b == 0xe0) {
                low = 0xa0;  // overlong below U+0800
            } else if (b == 0xed) {
                high = 0x9f;  // U+D800..U+DFFF are surrogates
            }
        } else if (b >= 0xf0 && b <= 0xf4) {
            length = 4;
            if (b == 0xf0) {
                low = 0x90;  // overlong below U+10000
            } else if (b == 0xf4) {
                high = 0x8f;  // above U+10FFFF
            }
        } else {
            return false;  // continuation byte, overlong lead C0/C1, or F5..FF
        }
        // Must come before the reads below, which would otherwise run past the end of a truncated
        // sequence.
        if (n - i < length) {
            return false;
        }
        if (p[i + 1] < low || p[i + 1] > high) {
            return false;
        }
        // Bytes after the second need only the continuation form 10xxxxxx.
        for (std::size_t k = 2; k < length; ++k) {
            if ((p[i + k] & 0xc0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace services::crypto
