#pragma once
// The promoted apps of the local publisher server, described in SRC/apps.json: the build draws each app's icon
// (icons/<id>.png, a gradient in the app's colours with its initials) and writes the store pages a desktop opens
// in place of market:// links: store/<id>.html (the app's name and icon) and store/pub/<publisher>.html (every
// app of the publisher). Files that already hold the same bytes are left alone.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace publishertool {

struct PromotedApp {
    std::string id;    // the store package identifier, as in the documents' icon addresses
    std::string name;  // shown on the store pages
    std::string top, bottom;  // the icon's gradient, "#rrggbb"
};

struct PromotedAppsReport {
    std::size_t written = 0;
    std::size_t unchanged = 0;
    std::vector<std::string> errors;
};

// The file of the apps, if SRC has one ("apps.json").
std::filesystem::path appsFile(const std::filesystem::path& source);

// Reads apps.json; false with the reason when it is malformed (an identifier or publisher name that is not a
// plain file name, a colour that is not #rrggbb, two apps with one identifier).
bool readPromotedApps(const std::filesystem::path& file, std::string& publisher, std::vector<PromotedApp>& apps,
                      std::string& reason);

// The icon of an app as PNG bytes (128 x 128).
std::vector<unsigned char> drawIcon(const PromotedApp& app);

PromotedAppsReport writePromotedApps(const std::filesystem::path& source, const std::filesystem::path& out);

}  // namespace publishertool
