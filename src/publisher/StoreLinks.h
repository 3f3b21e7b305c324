#pragma once
// Opens the links the publisher layer hands out (store pages, rate-us, more games, push-message links). A
// phone opens market:// links in its store; a desktop has no store, so there a details or publisher-search link
// opens the web page the publisher settings name instead (AGameUtils::StoreDetailsPage / StoreSearchPage). A
// link that cannot be opened puts a short notice on the screen and one line in the log.

#include <string>

namespace publisher {

class StoreLinks {
public:
    static constexpr const char* kDetailsPrefix = "market://details?id=";
    static constexpr const char* kSearchPrefix = "market://search?q=pub:";
    static constexpr const char* kNoticeText = "This link cannot be opened here";

    // The address this platform opens for the link: the link itself, or on a desktop its store web page;
    // "" when a desktop has no page for it.
    static std::string forPlatform(const std::string& link);
    static void open(const std::string& link);
};

}  // namespace publisher
