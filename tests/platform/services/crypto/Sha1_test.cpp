// The game's own SHA-1, HMAC and PBKDF2 (what the browser build derives its keys with), against the published
// vectors, against OpenSSL's PBKDF2 over many shapes of input, and deciphering the shared cipher fixtures.

#include "platform/services/crypto/Sha1.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/crypto/Base64.h"
#include "platform/services/crypto/Pbkdf2.h"
#include "platform/services/crypto/Rijndael256Cbc.h"

namespace services::crypto {
namespace {

std::string toHex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Sha1, PublishedDigests) {
    const std::string million(1000000, 'a');
    const std::pair<std::string, const char*> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(toHex(Sha1::of(bytes(text))), hex) << text.size();
    // Fed in uneven pieces, the same digest.
    Sha1 pieces;
    for (std::size_t i = 0, n = 1; i < million.size(); i += n, n = n % 97 + 1)
        pieces.update(std::span(reinterpret_cast<const std::uint8_t*>(million.data()) + i,
                                std::min(n, million.size() - i)));
    EXPECT_EQ(toHex(pieces.finish()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(PortablePbkdf2, MatchesRfc6070Vectors) {
    struct Case {
        std::string pass, salt;
        int iterations;
        std::size_t length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        const auto key = PortablePbkdf2::hmacSha1(c.pass, bytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(toHex(*key), c.hex) << c.pass << " " << c.iterations;
    }
    EXPECT_FALSE(PortablePbkdf2::hmacSha1("p", bytes("s"), 0, 32).has_value());
    EXPECT_FALSE(PortablePbkdf2::hmacSha1("p", bytes("s"), 1, 0).has_value());
}

TEST(PortablePbkdf2, AgreesWithOpenSslOverManyShapes) {
    // Pass phrases around the HMAC block size (a longer key is hashed first), salts of any length, keys of
    // several blocks.
    for (std::size_t passLength : {0u, 1u, 16u, 63u, 64u, 65u, 200u})
        for (std::size_t saltLength : {0u, 8u, 32u, 100u})
            for (std::size_t keyLength : {1u, 20u, 32u, 41u}) {
                std::string pass(passLength, '\0');
                for (std::size_t i = 0; i < passLength; ++i) pass[i] = static_cast<char>(i * 37 + 11);
                std::vector<std::uint8_t> salt(saltLength);
                for (std::size_t i = 0; i < saltLength; ++i) salt[i] = static_cast<std::uint8_t>(i * 91 + 5);
                const auto ours = PortablePbkdf2::hmacSha1(pass, salt, 3, keyLength);
                const auto theirs = Pbkdf2::hmacSha1(pass, salt, 3, keyLength);
                ASSERT_TRUE(ours && theirs);
                EXPECT_EQ(*ours, *theirs) << passLength << " " << saltLength << " " << keyLength;
            }
}

TEST(PortablePbkdf2, DeciphersEverySharedCipherFixture) {
    const std::string dir = TWINFORM_SHARED_FIXTURES_DIR "/cipher/";
    std::istringstream lines(readFile(dir + "vectors.tsv"));
    std::string line;
    std::getline(lines, line);  // header
    int checked = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name, saltHex, ivHex, base64;
        std::getline(fields, name, '\t');
        std::getline(fields, saltHex, '\t');
        std::getline(fields, ivHex, '\t');
        std::getline(fields, base64, '\t');
        const auto all = Base64::decode(base64);
        ASSERT_TRUE(all.has_value()) << name;
        ASSERT_GT(all->size(), 64u) << name;
        EXPECT_EQ(toHex(std::span(*all).first(32)), saltHex) << name;
        const auto key = PortablePbkdf2::hmacSha1("Zq7Lm2Xp9Rt4Vb8N", std::span(*all).first(32), 1000, 32);
        ASSERT_TRUE(key.has_value());
        const auto plain = Rijndael256Cbc::decryptPadded(std::span<const std::uint8_t, 32>(key->data(), 32),
                                                         std::span<const std::uint8_t, 32>(all->data() + 32, 32),
                                                         std::span(*all).subspan(64));
        ASSERT_TRUE(plain.has_value()) << name;
        EXPECT_EQ(std::string(plain->begin(), plain->end()), readFile(dir + name + ".plain")) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 7);  // every row of vectors.tsv
}

}  // namespace
}  // namespace services::crypto
