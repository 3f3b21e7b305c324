#pragma once
// The publisher layer's settings file (publisher/settings.json in the content folder): the pass phrase of the
// enciphered documents, the connectivity probe's address and the web pages a desktop opens for store links. Read by the game and by the publisher's tools,
// which encipher content with the game's own pass phrase, so it needs nothing of the engine.

#include <cstddef>
#include <string>

namespace PlomaraAdSdk {

struct PublisherSettings {
    std::string passPhrase;
    std::string connectivityProbeUrl;
    std::string storeDetailsPage;  // "storeDetailsPage", with {id}
    std::string storeSearchPage;   // "storeSearchPage", with {pub}
};

inline constexpr std::size_t kPassPhraseLength = 16;

// False with the reason (never quoting the file: it holds the secret) when the file cannot be read or is
// malformed.
bool readPublisherSettingsFile(const std::string& path, PublisherSettings& out, std::string& reason);

}  // namespace PlomaraAdSdk
