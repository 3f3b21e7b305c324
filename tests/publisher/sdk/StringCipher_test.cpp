#include "publisher/sdk/StringCipher.h"

#include "platform/services/crypto/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/CipherVectors.h"
#include "support/Hex.h"

namespace PlomaraAdSdk {
namespace {

const std::string kFixtures = testsupport::cipherFixturePath("");
const std::string& kPass = testsupport::kCipherFixturePass;

// Opens in binary mode because the texts are compared byte for byte and line-end translation would
// change them. A missing file is recorded as a test failure and read as empty, so the caller
// carries on.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits a table into rows of fields, dropping the header and blank lines. Rows may differ in
// length; callers check the size before they index.
std::vector<std::vector<std::string>> readTsv(const std::string& path) {
    std::istringstream lines(readFile(path));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each tab ends a field, and empty fields are kept, so columns don't shift: "a", tab, tab,
        // "b" gives "a", "" and "b". What follows the last tab is added after the loop, as no tab
        // ends it.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Members follow the column order of vectors.tsv, and loadVectors fills them by position, so
// neither order can change alone.
struct Vector {
    std::string name;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> iv;
    std::string base64;
};

std::vector<Vector> loadVectors() {
    std::vector<Vector> out;
    for (const auto& v : testsupport::cipherVectors())
        out.push_back({v.name, testsupport::fromHex(v.saltHex), testsupport::fromHex(v.ivHex), v.base64});
    return out;
}

TEST(StringCipher, Constants) {
    EXPECT_EQ(StringCipher::Keysize, 256);
    EXPECT_EQ(StringCipher::DerivationIterations, 1000);
}

TEST(StringCipher, EveryFixtureVectorDeciphersToItsText) {
    const auto vectors = loadVectors();
    // Stops a missing or shortened table from passing, since a loop over no vectors would check
    // nothing.
    ASSERT_GE(vectors.size(), 7u);
    for (const Vector& v : vectors) {
        const std::string plain = readFile(kFixtures + v.name + ".plain");
        EXPECT_EQ(StringCipher::Decrypt(v.base64, kPass), plain) << v.name;
        // The .b64 file holds the same text with a final line feed, which decoding ignores.
        EXPECT_EQ(StringCipher::Decrypt(readFile(kFixtures + v.name + ".b64"), kPass), plain) << v.name;
    }
}

TEST(StringCipher, EveryFixtureTextEnciphersToItsVector) {
    for (const Vector& v : loadVectors()) {
        // Encrypt refuses a salt or IV of another length with an empty result. Checking here
        // points to the table instead of to the cipher.
        ASSERT_EQ(v.salt.size(), 32u) << v.name;
        ASSERT_EQ(v.iv.size(), 32u) << v.name;
        const std::string plain = readFile(kFixtures + v.name + ".plain");
        EXPECT_EQ(StringCipher::Encrypt(plain, kPass, v.salt, v.iv), v.base64) << v.name;
    }
}

TEST(StringCipher, EmptyFixtureIsAnEmptyTextNotAFailure) {
    // The old content shows that a successful call replaces the output even when the text is
    // empty.
    std::string plain = "stale";
    const std::string b64 = readFile(kFixtures + "empty.b64");
    EXPECT_EQ(StringCipher::TryDecrypt(b64, kPass, plain), StringCipher::Failure::None);
    EXPECT_EQ(plain, "");
}

TEST(StringCipher, EveryNegativeFixtureGivesEmpty) {
    const auto rows = readTsv(kFixtures + "negative/negatives.tsv");
    ASSERT_GE(rows.size(), 11u);
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 2u);
        const std::string text = readFile(kFixtures + "negative/" + row[0] + ".b64");
        // An unreadable or empty file would also decipher to an empty string, and the check below
        // would then pass without testing its case.
        ASSERT_FALSE(text.empty()) << row[0];
        EXPECT_EQ(StringCipher::Decrypt(text, row[1]), "") << row[0];
        std::string plain;
        EXPECT_NE(StringCipher::TryDecrypt(text, row[1], plain), StringCipher::Failure::None) << row[0];
    }
}

// Ties each damaged file to one reason. A wrong phrase can still leave padding that looks valid,
// and then the UTF-8 check has to catch it. A bare salt and IV is a bad cipher length and not too
// short, since even an empty text has one block.
TEST(StringCipher, NegativeFixturesFailForTheirStatedReason) {
    using F = StringCipher::Failure;
    const std::pair<const char*, F> expected[] = {
        {"wrong_pass", F::BadPadding},       {"wrong_pass_valid_padding", F::NotUtf8},
        {"bad_padding_zero", F::BadPadding}, {"bad_padding_inconsistent", F::BadPadding},
        {"not_utf8", F::NotUtf8},            {"truncated", F::BadCipherLength},
        {"truncated_ragged", F::NotBase64},  {"invalid_chars", F::NotBase64},
        {"urlsafe_alphabet", F::NotBase64},  {"short48", F::TooShort},
        {"salt_iv_only", F::BadCipherLength},
    };
    std::map<std::string, std::string> pass;
    for (const auto& row : readTsv(kFixtures + "negative/negatives.tsv")) {
        pass[row[0]] = row[1];
    }
    for (const auto& [name, failure] : expected) {
        // Comes before pass[name], which would insert an empty phrase for a missing name and so
        // test something else.
        ASSERT_TRUE(pass.count(name)) << name;
        std::string plain;
        EXPECT_EQ(StringCipher::TryDecrypt(readFile(kFixtures + "negative/" + name + ".b64"), pass[name], plain),
                  failure)
            << name;
    }
}

TEST(StringCipher, WrongPassPhraseGivesEmpty) {
    const std::string b64 = readFile(kFixtures + "xml5k.b64");
    // Differs from the right phrase in the case of the last letter. The next two try an empty
    // phrase and one with a character too many.
    EXPECT_EQ(StringCipher::Decrypt(b64, "Zq7Lm2Xp9Rt4Vb8n"), "");
    EXPECT_EQ(StringCipher::Decrypt(b64, ""), "");
    EXPECT_EQ(StringCipher::Decrypt(b64, kPass + "x"), "");
}

TEST(StringCipher, MalformedInputGivesEmpty) {
    const std::string good = readFile(kFixtures + "ascii33.b64");
    const std::string cases[] = {
        "",
        "\n",
        "not base64 at all",
        good.substr(0, 4),
        good.substr(0, 84),                    // 63 bytes decoded
        "@" + good,
        good + "=",
        std::string(good.begin(), good.begin() + 100) + "\x01" + good.substr(101),
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(StringCipher::Decrypt(text, kPass), "") << text;
    }
}

TEST(StringCipher, AnyDamagedByteOfTheCipherTextFailsOrChangesTheText) {
    // Flipping a bit in the last block breaks padding or UTF-8 most of the time; it never gives the original.
    const std::string b64 = readFile(kFixtures + "ascii33.b64");
    const auto decoded = services::crypto::Base64::decode(b64);
    ASSERT_TRUE(decoded.has_value());
    const std::string original = readFile(kFixtures + "ascii33.plain");
    // Starts behind the 64 bytes of salt and IV. The check is for a different text, not an empty
    // one, because damage may still leave valid padding and valid UTF-8.
    for (std::size_t i = 64; i < decoded->size(); ++i) {
        auto damaged = *decoded;
        damaged[i] ^= 0x01;
        EXPECT_NE(StringCipher::Decrypt(services::crypto::Base64::encode(damaged), kPass), original) << i;
    }
}

TEST(StringCipher, RandomTextsRoundTrip) {
    // The set seed makes a failure repeatable. The distributions may still give other values under
    // another standard library.
    std::mt19937 rng(20240611);
    // The fixed lengths lie at and beside the 32-byte block edges, where the padding changes, and
    // run up to 65536.
    std::vector<std::size_t> lengths = {0, 1, 2, 31, 32, 33, 63, 64, 65, 1000, 5214, 65535, 65536};
    for (int i = 0; i < 12; ++i) {
        lengths.push_back(std::uniform_int_distribution<std::size_t>(0, 65536)(rng));
    }
    for (const std::size_t length : lengths) {
        // Random code points (ASCII, two-, three- and four-byte forms) encoded as UTF-8, cut to length bytes on
        // a character boundary.
        std::string text;
        while (text.size() < length) {
            const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
            std::string ch;
            if (kind == 0) {
                ch.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 0x7f)(rng)));
            } else if (kind == 1) {
                const int cp = std::uniform_int_distribution<int>(0x80, 0x7ff)(rng);
                // The top bits go into the lead byte and six bits into each following one: 0xe9
                // becomes 0xc3 0xa9. The longer forms below work the same way.
                ch = {static_cast<char>(0xc0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3f))};
            } else if (kind == 2) {
                int cp = std::uniform_int_distribution<int>(0x800, 0xfffd)(rng);
                // Surrogates have no valid UTF-8 form, and Encrypt refuses invalid text, so they
                // are replaced.
                if (cp >= 0xd800 && cp <= 0xdfff) {
                    cp = 0xe000;
                }
                ch = {static_cast<char>(0xe0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3f)),
                      static_cast<char>(0x80 | (cp & 0x3f))};
            } else {
                const int cp = std::uniform_int_distribution<int>(0x10000, 0x10ffff)(rng);
                ch = {static_cast<char>(0xf0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3f)),
                      static_cast<char>(0x80 | ((cp >> 6) & 0x3f)), static_cast<char>(0x80 | (cp & 0x3f))};
            }
            // A character that would overshoot gives way to enough letters to fill the rest
            // exactly. With length 2 and a three-byte character first, the text becomes "aa" and
            // the loop ends.
            if (text.size() + ch.size() > length) {
                ch = std::string(length - text.size(), 'a');
            }
            text += ch;
        }
        ASSERT_EQ(text.size(), length);
        const std::string cipher = StringCipher::Encrypt(text, kPass);
        ASSERT_FALSE(cipher.empty()) << length;
        const auto decoded = services::crypto::Base64::decode(cipher);
        ASSERT_TRUE(decoded.has_value());
        // Padding is added even when the text fills its last block: 31 bytes give 64 + 32 = 96,
        // while 32 bytes give 64 + 64 = 128.
        EXPECT_EQ(decoded->size(), 64 + (length / 32 + 1) * 32) << length;
        std::string back;
        ASSERT_EQ(StringCipher::TryDecrypt(cipher, kPass, back), StringCipher::Failure::None) << length;
        EXPECT_EQ(back, text) << length;
    }
}

TEST(StringCipher, EncryptDrawsAFreshSaltAndVectorEachTime) {
    const std::string a = StringCipher::Encrypt("<a/>", kPass);
    const std::string b = StringCipher::Encrypt("<a/>", kPass);
    EXPECT_NE(a, b);
    const auto da = services::crypto::Base64::decode(a);
    const auto db = services::crypto::Base64::decode(b);
    ASSERT_TRUE(da && db);
    // Salt and IV are compared separately, because either one being fresh would already make the
    // two results differ.
    EXPECT_FALSE(std::equal(da->begin(), da->begin() + 32, db->begin()));
    EXPECT_FALSE(std::equal(da->begin() + 32, da->begin() + 64, db->begin() + 32));
}

TEST(StringCipher, EncryptRefusesWhatCouldNotComeBack) {
    const std::vector<std::uint8_t> salt(32, 1);
    const std::vector<std::uint8_t> iv(32, 2);
    // Bytes that aren't UTF-8 are refused at once, since deciphering would reject them as NotUtf8
    // later.
    EXPECT_EQ(StringCipher::Encrypt("\xff", kPass), "");
    EXPECT_EQ(StringCipher::Encrypt("abc", kPass, std::vector<std::uint8_t>(31), iv), "");
    EXPECT_EQ(StringCipher::Encrypt("abc", kPass, salt, std::vector<std::uint8_t>(33)), "");
    // The same text with both lengths right succeeds, so the two refusals above come from the
    // lengths 31 and 33.
    EXPECT_NE(StringCipher::Encrypt("abc", kPass, salt, iv), "");
}

TEST(StringCipher, RandomEntropyIs32BytesAndFresh) {
    const auto a = StringCipher::Generate256BitsOfRandomEntropy();
    const auto b = StringCipher::Generate256BitsOfRandomEntropy();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(b.size(), 32u);
    // Two equal draws of 256 random bits are so unlikely that equality means the source repeats
    // itself.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace PlomaraAdSdk
