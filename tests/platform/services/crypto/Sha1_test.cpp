// The game's own SHA-1 and PBKDF2 (what the browser build derives its keys with): the published digests,
// agreement with OpenSSL's PBKDF2 over many shapes of input, and deciphering the shared cipher fixtures. The
// PBKDF2 vectors both implementations meet are in Pbkdf2_test.

#include "platform/services/crypto/Sha1.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/crypto/Base64.h"
#include "platform/services/crypto/Pbkdf2.h"
#include "platform/services/crypto/Rijndael256Cbc.h"
#include "support/CipherVectors.h"
#include "support/FileText.h"
#include "support/Hex.h"

namespace services::crypto {
namespace {

using testsupport::toHex;

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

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
    int checked = 0;
    for (const auto& v : testsupport::cipherVectors()) {
        const auto all = Base64::decode(v.base64);
        ASSERT_TRUE(all.has_value()) << v.name;
        ASSERT_GT(all->size(), 64u) << v.name;
        EXPECT_EQ(toHex(std::span(*all).first(32)), v.saltHex) << v.name;
        const auto key = PortablePbkdf2::hmacSha1(testsupport::kCipherFixturePass, std::span(*all).first(32), 1000, 32);
        ASSERT_TRUE(key.has_value());
        const auto plain = Rijndael256Cbc::decryptPadded(std::span<const std::uint8_t, 32>(key->data(), 32),
                                                         std::span<const std::uint8_t, 32>(all->data() + 32, 32),
                                                         std::span(*all).subspan(64));
        ASSERT_TRUE(plain.has_value()) << v.name;
        EXPECT_EQ(std::string(plain->begin(), plain->end()),
                  testsupport::readFile(testsupport::cipherFixturePath(v.name + ".plain")))
            << v.name;
        ++checked;
    }
    EXPECT_EQ(checked, 7);  // every row of vectors.tsv
}

}  // namespace
}  // namespace services::crypto
