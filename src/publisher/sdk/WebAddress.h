#pragma once
// Addresses the publisher layer takes from downloaded documents are followed only when they are web
// addresses: a file: or custom-scheme address in a document must not reach local files or other handlers.

#include <string_view>

namespace PlomaraAdSdk {

// "http://..." or "https://..." (the scheme in any case).
bool isWebAddress(std::string_view address);

// The text a refused address is reported with, where a failed request would give its error.
inline constexpr std::string_view kRefusedAddress = "Address refused: only http and https addresses are fetched";

}  // namespace PlomaraAdSdk
