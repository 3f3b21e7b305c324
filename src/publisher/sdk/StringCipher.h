#pragma once
// The publisher's enciphered text form: Base64 of salt (32 bytes) + initialisation vector (32 bytes) + cipher
// text. The key is PBKDF2-HMAC-SHA1 of the pass phrase over the salt; the cipher is Rijndael with a 256-bit
// block and key in CBC mode with PKCS #7 padding; the plain text is UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PlomaraAdSdk {

class StringCipher {
public:
    static constexpr int Keysize = 256;                // bits, of the key and of the block
    static constexpr int DerivationIterations = 1000;

    // Why a decipher failed; the publisher's cipher tool reports it, the game only sees "".
    enum class Failure { None, NotBase64, TooShort, BadCipherLength, BadPadding, NotUtf8, Internal };

    // The deciphered text, or "" on any failure (not Base64, shorter than salt + vector, cipher text empty or
    // not whole blocks, bad padding, not UTF-8 — the last two mostly mean a wrong pass phrase).
    static std::string Decrypt(std::string cipherText, std::string passPhrase);

    // As Decrypt, but tells an empty plain text from a failure. plainText is cleared on failure.
    static Failure TryDecrypt(std::string_view cipherText, std::string_view passPhrase, std::string& plainText);

    // Enciphers with a fresh random salt and vector. Gives "" if plainText is not UTF-8 (it could not be
    // deciphered back) or the random source fails.
    static std::string Encrypt(std::string plainText, std::string passPhrase);

    // Enciphers with the given salt and vector (32 bytes each, else ""): for known-answer tests and for
    // reproducible output of the publisher's tool. Never reuse a salt and vector for two texts.
    static std::string Encrypt(std::string plainText, std::string passPhrase, std::span<const std::uint8_t> salt,
                               std::span<const std::uint8_t> iv);

    // 32 bytes from the cryptographic random source; empty if it failed.
    static std::vector<std::uint8_t> Generate256BitsOfRandomEntropy();

    static const char* describe(Failure failure);
};

}  // namespace PlomaraAdSdk
