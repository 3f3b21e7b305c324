// Fuzzes the decipher of the publisher's documents with arbitrary text. Beyond "no crash, no out-of-bounds
// access" (the sanitizers watch that), it checks that whatever Decrypt accepts is UTF-8 and enciphers back, with
// the same salt and vector, to exactly the bytes it came from.

#include "platform/services/crypto/Base64.h"
#include "platform/services/crypto/Utf8.h"
#include "publisher/sdk/StringCipher.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// First input byte selects a pass phrase, so the fuzzer can also reach the paths behind a right key (it finds
// valid padding under a fixed key quickly, and the seed corpus holds real vectors for the fixtures' phrase).
const char* const kPassPhrases[] = {"Zq7Lm2Xp9Rt4Vb8N", "WrongPass0000330", "", "0123456789abcdef"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string pass = kPassPhrases[data[0] % (sizeof(kPassPhrases) / sizeof(kPassPhrases[0]))];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string plain;
    const auto failure = PlomaraAdSdk::StringCipher::TryDecrypt(text, pass, plain);
    const std::string viaDecrypt = PlomaraAdSdk::StringCipher::Decrypt(text, pass);
    if (viaDecrypt != plain) {
        std::abort();
    }
    if (failure != PlomaraAdSdk::StringCipher::Failure::None) {
        if (!plain.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!services::crypto::Utf8::isValid(plain)) {
        std::abort();
    }
    const auto decoded = services::crypto::Base64::decode(text);
    if (!decoded || decoded->size() < 64) {
        std::abort();
    }
    const std::vector<std::uint8_t> salt(decoded->begin(), decoded->begin() + 32);
    const std::vector<std::uint8_t> iv(decoded->begin() + 32, decoded->begin() + 64);
    const auto again = services::crypto::Base64::decode(PlomaraAdSdk::StringCipher::Encrypt(plain, pass, salt, iv));
    if (!again || *again != *decoded) {
        std::abort();
    }
    return 0;
}
