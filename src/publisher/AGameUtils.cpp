#include "publisher/AGameUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/services/mail/MailComposer.h"
#include "publisher/sdk/StringCipher.h"
#include "publisher/StoreLinks.h"

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr const char* kPassPhraseKey = "cipherPassphrase";
constexpr const char* kProbeKey = "connectivityProbeUrl";
constexpr const char* kDetailsPageKey = "storeDetailsPage";
constexpr const char* kSearchPageKey = "storeSearchPage";

// Visible ASCII only: a stray space, line feed or non-ASCII character in the file is a typing mistake that
// would otherwise make every document decipher to "" without a word.
bool isPassPhrase(const std::string& s) {
    if (s.size() != AGameUtils::kPassPhraseLength) return false;
    for (const char c : s) {
        if (c < '!' || c > '~') return false;
    }
    return true;
}

// The pass phrase from the settings text, or none with the reason; the probe address too, when the file gives
// one. Reasons never quote the file's content: it holds the secret.
std::optional<std::string> passPhraseFrom(const std::string& text, std::string& reason, AGameUtils::Settings& out) {
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        reason = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    if (!settings.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    for (auto [key, into] : {std::pair{kProbeKey, &out.connectivityProbeUrl}, std::pair{kDetailsPageKey, &out.storeDetailsPage},
                             std::pair{kSearchPageKey, &out.storeSearchPage}}) {
        const auto url = settings.find(key);
        if (url == settings.end()) continue;
        if (!url->is_string()) {
            reason = std::string("\"") + key + "\" is not a text";
            return std::nullopt;
        }
        *into = url->get<std::string>();
    }
    const auto found = settings.find(kPassPhraseKey);
    if (found == settings.end() || !found->is_string()) {
        reason = std::string("\"") + kPassPhraseKey + "\" is missing or not a text";
        return std::nullopt;
    }
    std::string value = found->get<std::string>();
    if (!isPassPhrase(value)) {
        reason = std::string("\"") + kPassPhraseKey + "\" must be " + std::to_string(AGameUtils::kPassPhraseLength) +
                 " visible ASCII characters";
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string AGameUtils::initialPackageName() { return engine::Application::identifier(); }

std::string AGameUtils::settingsPath(const std::string& contentDir) {
    return (std::filesystem::path(contentDir) / "publisher" / "settings.json").string();
}

bool AGameUtils::readSettingsFile(const std::string& path, Settings& out, std::string& reason) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            reason = "cannot be read";
            return false;
        }
        std::string text;
        text.reserve(1024);
        std::istreambuf_iterator<char> it(in), end;
        for (; it != end && text.size() <= kMaxSettingsBytes; ++it) text.push_back(*it);
        if (in.bad()) {
            reason = "cannot be read";
            return false;
        }
        if (text.size() > kMaxSettingsBytes) {
            reason = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
            return false;
        }
        Settings read;
        auto pass = passPhraseFrom(text, reason, read);
        if (!pass) return false;
        read.passPhrase = std::move(*pass);
        out = std::move(read);
        return true;
    } catch (const std::exception&) {
        reason = "cannot be read";
        return false;
    }
}

bool AGameUtils::loadSettings(const std::string& contentDir) {
    PACKAGE_NAME = initialPackageName();
    Cipher_Passwords.clear();
    ConnectivityProbeURL.clear();
    StoreDetailsPage.clear();
    StoreSearchPage.clear();
    const std::string path = settingsPath(contentDir);
    std::string reason;
    Settings settings;
    if (readSettingsFile(path, settings, reason)) {
        Cipher_Passwords = std::move(settings.passPhrase);
        ConnectivityProbeURL = std::move(settings.connectivityProbeUrl);
        StoreDetailsPage = std::move(settings.storeDetailsPage);
        StoreSearchPage = std::move(settings.storeSearchPage);
        return true;
    }
    engine::Log::error("Publisher settings not loaded from " + path + ": " + reason +
                       "; enciphered documents will not be read");
    return false;
}

std::string AGameUtils::decipher(const std::string& cipherText) {
    if (Cipher_Passwords.empty()) return "";
    return PlomaraAdSdk::StringCipher::Decrypt(cipherText, Cipher_Passwords);
}

void AGameUtils::rateUsLink() { publisher::StoreLinks::open("market://details?id=" + PACKAGE_NAME); }

void AGameUtils::moreAppsLink() { publisher::StoreLinks::open("market://search?q=pub:" + MORE_APPS_DN); }

void AGameUtils::SendFeedbackMail() {
    services::MailComposer::instance().sendEmail(PRODUCT_NAME, PACKAGE_NAME, EMAIL_VERSION, EMAIL_ID);
}

void AGameUtils::initAnalytics() {}

void AGameUtils::LogAnalyticEvent(std::string) {}

void AGameUtils::resetForTests() {
    PRODUCT_NAME.clear();
    PACKAGE_NAME = initialPackageName();
    EMAIL_VERSION = "1.0";
    Cipher_Passwords.clear();
    EMAIL_ID.clear();
    MORE_APPS_DN.clear();
    ConnectivityProbeURL.clear();
    StoreDetailsPage.clear();
    StoreSearchPage.clear();
}

// The pass phrase is left out on purpose: a script must not be able to read the secret.
TF_STATICS("AGameUtils", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("PRODUCT_NAME", AGameUtils::PRODUCT_NAME);
        v.field("PACKAGE_NAME", AGameUtils::PACKAGE_NAME);
        v.field("EMAIL_VERSION", AGameUtils::EMAIL_VERSION);
        v.field("EMAIL_ID", AGameUtils::EMAIL_ID);
        v.field("MORE_APPS_DN", AGameUtils::MORE_APPS_DN);
        v.field("ConnectivityProbeURL", AGameUtils::ConnectivityProbeURL);
        v.field("StoreDetailsPage", AGameUtils::StoreDetailsPage);
        v.field("StoreSearchPage", AGameUtils::StoreSearchPage);
    });
    s.method("rateUsLink", &AGameUtils::rateUsLink);
    s.method("moreAppsLink", &AGameUtils::moreAppsLink);
    s.method("SendFeedbackMail", &AGameUtils::SendFeedbackMail);
    s.method("initAnalytics", &AGameUtils::initAnalytics);
    s.method("LogAnalyticEvent", &AGameUtils::LogAnalyticEvent);
});
