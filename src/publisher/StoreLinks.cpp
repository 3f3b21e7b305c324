#include "publisher/StoreLinks.h"

#include <cctype>

#include "platform/engine/app/Application.h"
#include "platform/engine/log/Log.h"
#include "publisher/AGameUtils.h"
#include "publisher/LinkNotice.h"

namespace publisher {

namespace {

// Identifiers and names come from downloaded documents: everything but the unreserved characters is escaped,
// so none of them can change the page address's structure.
std::string escaped(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string filled(const std::string& page, const std::string& placeholder, const std::string& value) {
    const auto at = page.find(placeholder);
    if (page.empty() || at == std::string::npos) return "";
    std::string out = page;
    out.replace(at, placeholder.size(), escaped(value));
    return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string StoreLinks::forPlatform(const std::string& link) {
    if (engine::Application::isAndroid()) return link;
    if (startsWith(link, kDetailsPrefix))
        return filled(AGameUtils::StoreDetailsPage, "{id}", link.substr(std::char_traits<char>::length(kDetailsPrefix)));
    if (startsWith(link, kSearchPrefix))
        return filled(AGameUtils::StoreSearchPage, "{pub}", link.substr(std::char_traits<char>::length(kSearchPrefix)));
    if (startsWith(link, "market:")) return "";
    return link;
}

void StoreLinks::open(const std::string& link) {
    const std::string address = forPlatform(link);
    if (address.empty() || !engine::Application::canOpenURL(address)) {
        engine::Log::error("Cannot open link: " + (address.empty() ? link : address));
        LinkNotice::show(kNoticeText);
        return;
    }
    engine::Application::openURL(address);
}

}  // namespace publisher
