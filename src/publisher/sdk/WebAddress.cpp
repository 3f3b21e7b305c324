#include "publisher/sdk/WebAddress.h"

#include <cctype>
#include <string>

namespace PlomaraAdSdk {

bool isWebAddress(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || address.substr(colon, 3) != "://") return false;
    std::string scheme;
    // The cast matters because tolower is undefined for negative char values.
    for (const char c : address.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

}  // namespace PlomaraAdSdk
