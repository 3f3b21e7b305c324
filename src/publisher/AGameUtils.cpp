/*
 * Keeps the game's publisher settings in static fields and offers the actions that use them.
 * loadSettings fills the file-backed fields from the content folder, and decipher depends on the
 * pass phrase it stores. Store links and the feedback mail are put together from the fields at the
 * moment of the call, so set the fields first. The registration at the end makes the fields,
 * except the pass phrase, and the actions known to scripts.
 */
#include "publisher/AGameUtils.h"

#include <filesystem>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/services/mail/MailComposer.h"
#include "publisher/sdk/PublisherSettingsFile.h"
#include "publisher/sdk/StringCipher.h"
#include "publisher/StoreLinks.h"

// The length is declared in two places; the build stops if they drift apart.
static_assert(AGameUtils::kPassPhraseLength == PlomaraAdSdk::kPassPhraseLength);

std::string AGameUtils::initialPackageName() { return engine::Application::identifier(); }

// Only builds the path: "content" gives "content/publisher/settings.json", whether or not that
// file exists.
std::string AGameUtils::settingsPath(const std::string& contentDir) {
    return (std::filesystem::path(contentDir) / "publisher" / "settings.json").string();
}

// Reads into a local first, so a refused file leaves out as it was.
bool AGameUtils::readSettingsFile(const std::string& path, Settings& out, std::string& reason) {
    PlomaraAdSdk::PublisherSettings read;
    if (!PlomaraAdSdk::readPublisherSettingsFile(path, read, reason)) return false;
    out.passPhrase = std::move(read.passPhrase);
    out.connectivityProbeUrl = std::move(read.connectivityProbeUrl);
    out.storeDetailsPage = std::move(read.storeDetailsPage);
    out.storeSearchPage = std::move(read.storeSearchPage);
    return true;
}

// The old values are cleared before reading, so a failed load leaves none from an earlier folder.
// The package name returns to the application's identifier either way, while product name, mail
// fields and MORE_APPS_DN are left alone.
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

// Without a pass phrase, as after a failed load, every text gives "" and the cipher is not called.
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

// Goes further than loadSettings: it also resets the product, mail and search fields, and reads no
// file.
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
