#pragma once
// Fixed settings of the publisher layer and its store links.
//
// Cipher_Passwords, the pass phrase of the publisher's enciphered documents, ships in the content folder
// (publisher/settings.json), not in the code. It is never logged and is not reachable through the
// automation driver. The same file may name the connectivity probe's address.

#include <cstddef>
#include <string>

class AGameUtils {
    // The platform's identifier for this app ("" if it reports none).
    static std::string initialPackageName();

public:
    static inline std::string PRODUCT_NAME;
    static inline std::string PACKAGE_NAME = initialPackageName();
    static inline std::string EMAIL_VERSION = "1.0";
    static inline std::string Cipher_Passwords;  // empty until loadSettings: every document then deciphers to ""
    static inline std::string EMAIL_ID;
    static inline std::string MORE_APPS_DN;  // the publisher's developer name, from the configuration documents
    // Where the start-up connectivity probe goes ("connectivityProbeUrl" in the settings file); "" for none.
    static inline std::string ConnectivityProbeURL;
    // The web pages a desktop opens for store links ("storeDetailsPage" with {id}, "storeSearchPage" with {pub});
    // "" for none: the market:// link is then handed on as it is.
    static inline std::string StoreDetailsPage;
    static inline std::string StoreSearchPage;

    static constexpr std::size_t kPassPhraseLength = 16;

    // Reads <contentDir>/publisher/settings.json, once at start-up; also takes PACKAGE_NAME from the platform
    // as it stands then. A missing or malformed file logs one error line and leaves Cipher_Passwords empty.
    static bool loadSettings(const std::string& contentDir);

    // What a settings file holds, for tools that encipher the game's content with its own pass phrase.
    struct Settings {
        std::string passPhrase;
        std::string connectivityProbeUrl;
        std::string storeDetailsPage;
        std::string storeSearchPage;
    };
    // False with the reason (never quoting the file) when the file cannot be read or is malformed.
    static bool readSettingsFile(const std::string& path, Settings& out, std::string& reason);
    static std::string settingsPath(const std::string& contentDir);

    // StringCipher::Decrypt under Cipher_Passwords; "" while no pass phrase is loaded, so that a missing
    // settings file does not leave the empty phrase as a key anyone can encipher under.
    static std::string decipher(const std::string& cipherText);

    static void rateUsLink();
    static void moreAppsLink();
    // Opens the platform's mail composer with PRODUCT_NAME, PACKAGE_NAME, EMAIL_VERSION and EMAIL_ID.
    static void SendFeedbackMail();
    // Offered to the game; they do nothing.
    static void initAnalytics();
    static void LogAnalyticEvent(std::string eventMessage);

    // Back to the state at process start (tests).
    static void resetForTests();
};
