/*
 * Reads the settings file into memory under a size cap, parses it as JSON and checks each value
 * before the caller sees any of it. readPublisherSettingsFile does the file work and
 * passPhraseFrom the content; both report a refusal through the reason text. The pass phrase is
 * required, while the addresses may be absent.
 */
#include "publisher/sdk/PublisherSettingsFile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

namespace PlomaraAdSdk {

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr const char* kPassPhraseKey = "cipherPassphrase";
constexpr const char* kProbeKey = "connectivityProbeUrl";
constexpr const char* kDetailsPageKey = "storeDetailsPage";
constexpr const char* kSearchPageKey = "storeSearchPage";

// Visible ASCII only: a stray space, line feed or non-ASCII character in the file is a typing mistake that
// would otherwise make every document decipher to "" without a word.
bool isPassPhrase(const std::string& s) {
    if (s.size() != kPassPhraseLength) return false;
    for (const char c : s) {
        // The range runs from 0x21 to 0x7E, so a space (0x20) fails. Bytes of non-ASCII characters
        // fail whether char is signed (negative, below '!') or unsigned (above '~').
        if (c < '!' || c > '~') return false;
    }
    return true;
}

// The pass phrase from the settings text, or none with the reason; the addresses too, when the file gives
// them. Reasons never quote the file's content: it holds the secret.
std::optional<std::string> passPhraseFrom(const std::string& text, std::string& reason, PublisherSettings& out) {
    nlohmann::json settings;
    try {
        // The arguments after the text mean no callback, exceptions on, and comments in the file
        // ignored.
        settings = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position is reported, because the exception's own message can quote the text
        // near the error.
        reason = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    if (!settings.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    for (auto [key, into] : {std::pair{kProbeKey, &out.connectivityProbeUrl},
                             std::pair{kDetailsPageKey, &out.storeDetailsPage},
                             std::pair{kSearchPageKey, &out.storeSearchPage}}) {
        const auto url = settings.find(key);
        // A missing address leaves its field empty, but a key that is present with another type,
        // null included, refuses the whole file.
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
        reason = std::string("\"") + kPassPhraseKey + "\" must be " + std::to_string(kPassPhraseLength) +
                 " visible ASCII characters";
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool readPublisherSettingsFile(const std::string& path, PublisherSettings& out, std::string& reason) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            reason = "cannot be read";
            return false;
        }
        std::string text;
        text.reserve(1024);
        std::istreambuf_iterator<char> it(in), end;
        // Stops one byte past the cap, so memory stays bounded however large the file is. A file
        // of exactly 65536 bytes passes; at 65537 bytes read the loop ends and the size test below
        // refuses it.
        for (; it != end && text.size() <= kMaxSettingsBytes; ++it) text.push_back(*it);
        if (in.bad()) {
            reason = "cannot be read";
            return false;
        }
        if (text.size() > kMaxSettingsBytes) {
            reason = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
            return false;
        }
        // Filled separately and moved to out only at the end, so a refused file leaves the
        // caller's settings as they were, even if some addresses had already been read.
        PublisherSettings read;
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

}  // namespace PlomaraAdSdk
