// The publisher layer's settings: the pass phrase read from the content folder (and never logged), the
// package identifier and the store links.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "publisher/sdk/PublisherTestState.h"
#include "support/TempFolder.h"
#include "publisher/sdk/StringCipher.h"

namespace {

using namespace publishertest;
namespace fs = std::filesystem;

// Each test writes a settings.json into a temporary folder, has AGameUtils::loadSettings read it,
// and checks the result, the phrase left in Cipher_Passwords and the log lines captured around the
// call. The phrase, the package name and the store pages are static members of AGameUtils, so a
// value outlives the test that set it unless something sets it again. Later tests follow the
// phrase into decipher, and the package name and store pages into the links that rateUsLink and
// moreAppsLink open.
class AGameUtilsTest : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        // An ofstream does not create folders, so without this one write() would produce no file
        // and no error.
        fs::create_directories(dir_ / "publisher");
    }
    void TearDown() override {
        // The identifier belongs to the whole process and PackageNameFromThePlatform changes it,
        // so it is put back after each test.
        engine::Application::setIdentifier("com.twinform.game");
        PublisherTest::TearDown();
    }
    // Each call replaces the whole file, so a loop can write case after case. The stream closes on
    // return, which flushes the text before loadSettings reads it.
    void write(const std::string& text) {
        std::ofstream out(dir_ / "publisher" / "settings.json", std::ios::binary);
        out << text;
    }
    testsupport::TempFolder folder_{"agameutils"};
    // Must stay below folder_: members are initialised in declaration order, and this one is
    // copied from folder_.path().
    const fs::path dir_ = folder_.path();
};

TEST_F(AGameUtilsTest, LoadsThePassPhrase) {
    // The comment line and the extra key are deliberate: the loader has to accept both.
    write("{\n  // the publisher's phrase\n  \"cipherPassphrase\": \"" + kTestPass + "\",\n  \"other\": 1\n}\n");
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(AGameUtils::loadSettings(dir_.string()));
    EXPECT_EQ(AGameUtils::Cipher_Passwords, kTestPass);
    EXPECT_TRUE(capture.texts().empty());
}

TEST_F(AGameUtilsTest, AnySixteenVisibleCharactersWork) {
    // Sixteen characters each: one digit repeated, one letter repeated, and a mix with
    // punctuation.
    for (const std::string pass : {"0000000000000000", "zzzzzzzzzzzzzzzz", "Ab1-_.!~Ab1-_.!~"}) {
        write("{\"cipherPassphrase\": \"" + pass + "\"}");
        ASSERT_TRUE(AGameUtils::loadSettings(dir_.string())) << pass;
        EXPECT_EQ(AGameUtils::Cipher_Passwords, pass);
        const std::string doc = "<C><IDs NativePopupCount=\"0\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>";
        Brevantlocal::xmltype = PlomaraAdSdk::XML::Local;
        // Enciphered with the literal and deciphered with the loaded value, so the round trip
        // works only if the load kept the phrase intact.
        EXPECT_EQ(PlomaraAdSdk::StringCipher::Decrypt(PlomaraAdSdk::StringCipher::Encrypt(doc, pass),
                                                      AGameUtils::Cipher_Passwords),
                  doc);
    }
}

// One row of the table: name labels a failure, text is the whole settings file, and reason is what
// must follow the path in the log line.
struct BadSettings {
    const char* name;
    std::string text;  // the secret-looking value is in every one of them
    const char* reason;
};

TEST_F(AGameUtilsTest, MalformedSettingsLogOneLineWithoutTheValue) {
    // Exactly 16 characters, so each row breaks one rule only. The first 15 are too short, an
    // added Z makes 17, 15 plus a space is the right length with a character that is not visible,
    // and 14 plus the two bytes of an accented letter is 16 bytes that are not all ASCII.
    const std::string secret = "S3cretValue0000X";
    const BadSettings table[] = {
        {"not_json", "{\"cipherPassphrase\": \"" + secret + "\"", "not valid JSON (at byte "},
        {"not_object", "[\"" + secret + "\"]", "not a JSON object"},
        {"missing", "{\"passphrase\": \"" + secret + "\"}", "\"cipherPassphrase\" is missing or not a text"},
        {"not_text", "{\"cipherPassphrase\": [\"" + secret + "\"]}", "\"cipherPassphrase\" is missing or not a text"},
        {"too_short", "{\"cipherPassphrase\": \"" + secret.substr(0, 15) + "\"}",
         "\"cipherPassphrase\" must be 16 visible ASCII characters"},
        {"too_long", "{\"cipherPassphrase\": \"" + secret + "Z\"}",
         "\"cipherPassphrase\" must be 16 visible ASCII characters"},
        {"with_space", "{\"cipherPassphrase\": \"" + secret.substr(0, 15) + " \"}",
         "\"cipherPassphrase\" must be 16 visible ASCII characters"},
        {"non_ascii", "{\"cipherPassphrase\": \"" + secret.substr(0, 14) + "\xC3\xA9\"}",
         "\"cipherPassphrase\" must be 16 visible ASCII characters"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        AGameUtils::Cipher_Passwords = kTestPass;  // a failed load leaves it empty, not as it was
        write(c.text);
        engine::ScopedLogCapture capture;
        EXPECT_FALSE(AGameUtils::loadSettings(dir_.string()));
        EXPECT_TRUE(AGameUtils::Cipher_Passwords.empty());
        const auto lines = linesOf(capture);
        ASSERT_EQ(lines.size(), 1u);
        // Only the start is compared, because the not_json reason runs on into a byte position
        // that the table leaves open.
        EXPECT_THAT(lines[0], ::testing::StartsWith(E("Publisher settings not loaded from " +
                                                      AGameUtils::settingsPath(dir_.string()) + ": " + c.reason)));
        EXPECT_THAT(lines[0], ::testing::HasSubstr("; enciphered documents will not be read"));
        // Looks for the first 8 characters, not all 16: some rows hold only 14 or 15 of them, and
        // a partly printed phrase must fail too.
        EXPECT_THAT(lines[0], ::testing::Not(::testing::HasSubstr(secret.substr(0, 8))));
    }
}

TEST_F(AGameUtilsTest, MissingFileAndOversizedFile) {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(AGameUtils::loadSettings((dir_ / "nowhere").string()));
    EXPECT_EQ(linesOf(capture), std::vector<std::string>{E(
                                    "Publisher settings not loaded from " +
                                    AGameUtils::settingsPath((dir_ / "nowhere").string()) +
                                    ": cannot be read; enciphered documents will not be read")});
    // Drops the line about the missing file, so the count of one below is for the oversized file
    // alone.
    capture.sink().clear();
    // Valid JSON with a valid phrase; the 70000 characters of padding take it past 65536 bytes, so
    // size is the only ground for refusal.
    write("{\"cipherPassphrase\": \"" + kTestPass + "\", \"pad\": \"" + std::string(70000, 'x') + "\"}");
    EXPECT_FALSE(AGameUtils::loadSettings(dir_.string()));
    EXPECT_TRUE(AGameUtils::Cipher_Passwords.empty());
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_THAT(capture.texts()[0], ::testing::HasSubstr(": larger than 65536 bytes;"));
}

TEST_F(AGameUtilsTest, WithoutThePhraseEveryDocumentDeciphersToNothing) {
    // The failed load leaves the phrase empty, which is the state the loop below needs.
    EXPECT_FALSE(AGameUtils::loadSettings((dir_ / "nowhere").string()));
    const std::string doc = "<C><IDs NativePopupCount=\"0\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>";
    // Not even a document enciphered under the empty phrase: a missing file must not open a known key.
    for (const std::string& pass : {kTestPass, std::string()}) {
        EXPECT_EQ(AGameUtils::decipher(PlomaraAdSdk::StringCipher::Encrypt(doc, pass)), "");
    }
    // With the phrase set by hand the same document opens, so the empty results above come from
    // the missing phrase and not from the document. A wrong phrase gives an empty text as well.
    AGameUtils::Cipher_Passwords = kTestPass;
    EXPECT_EQ(AGameUtils::decipher(PlomaraAdSdk::StringCipher::Encrypt(doc, kTestPass)), doc);
    EXPECT_EQ(AGameUtils::decipher(PlomaraAdSdk::StringCipher::Encrypt(doc, "WrongPhrase12345")), "");
}

TEST_F(AGameUtilsTest, TheShippedSettingsLoad) {
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(AGameUtils::loadSettings(TWINFORM_SOURCE_CONTENT_DIR));
    EXPECT_EQ(AGameUtils::Cipher_Passwords.size(), AGameUtils::kPassPhraseLength);  // the value itself stays unprinted
    // Stricter than the loader, which also takes punctuation. The result is a plain bool, so a
    // failure prints no character of the phrase. The cast is needed because isalnum is undefined
    // for negative char values.
    EXPECT_TRUE(std::all_of(AGameUtils::Cipher_Passwords.begin(), AGameUtils::Cipher_Passwords.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }));
    EXPECT_TRUE(capture.texts().empty());
}

TEST_F(AGameUtilsTest, PackageNameFromThePlatform) {
    EXPECT_EQ(AGameUtils::PACKAGE_NAME, engine::Application::identifier());
    // Changed before the load, so the name checked afterwards has to be the new identifier and not
    // the one from set-up.
    engine::Application::setIdentifier("com.plomara.robotjet");
    write("{\"cipherPassphrase\": \"" + kTestPass + "\"}");
    ASSERT_TRUE(AGameUtils::loadSettings(dir_.string()));
    EXPECT_EQ(AGameUtils::PACKAGE_NAME, "com.plomara.robotjet");
    EXPECT_EQ(AGameUtils::PRODUCT_NAME, "");
    EXPECT_EQ(AGameUtils::EMAIL_VERSION, "1.0");
    EXPECT_EQ(AGameUtils::EMAIL_ID, "");
}

// A phone opens its store; a desktop the publisher's web pages, with the identifier and name escaped; a
// desktop without such a page opens nothing and says so.
TEST_F(AGameUtilsTest, StoreLinks) {
    struct Case {
        engine::RuntimePlatform platform;
        std::string details, search;
        std::vector<std::string> opened;
    };
    // The name holds a space and a slash on purpose: the phone link keeps them as they are, while
    // the desktop page gets Plomara%20Games%2Fx. The last row has no pages, so nothing may open.
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, "http://h/{id}.html", "http://h/p/{pub}.html",
         {"market://details?id=com.plomara.robotjet", "market://search?q=pub:Plomara Games/x"}},
        {engine::RuntimePlatform::Desktop, "http://h/{id}.html", "http://h/p/{pub}.html",
         {"http://h/com.plomara.robotjet.html", "http://h/p/Plomara%20Games%2Fx.html"}},
        {engine::RuntimePlatform::Desktop, "", "", {}},
    };
    for (const Case& c : cases) {
        // Opened links pile up across rows, and each row compares the whole list.
        engine::Application::clearOpenedLinks();
        engine::Application::setPlatform(c.platform);
        AGameUtils::StoreDetailsPage = c.details;
        AGameUtils::StoreSearchPage = c.search;
        AGameUtils::PACKAGE_NAME = "com.plomara.robotjet";
        AGameUtils::MORE_APPS_DN = "Plomara Games/x";
        engine::ScopedLogCapture capture;
        AGameUtils::rateUsLink();
        AGameUtils::moreAppsLink();
        EXPECT_EQ(engine::Application::openedLinks(), c.opened) << c.details;
        const auto lines = capture.texts();
        // The rate link's complaint must appear once in the row that opens nothing and not at all
        // in the others.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cannot open link: market://details?id=com.plomara.robotjet"),
                  c.opened.empty() ? 1 : 0);
    }
    // The platform is process-wide, so the Android row must not leak into later tests.
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
}

}  // namespace
