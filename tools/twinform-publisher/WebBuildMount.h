#pragma once
// Serves the game's browser build beside the publisher's files, from the same origin (so the page's requests
// for documents and icons need no CORS): DIR's files under /play/, with the types browsers insist on
// (application/wasm for streaming compilation, the manifest's own type) and caching that always revalidates,
// so a rebuilt game is picked up at the next reload while unchanged files are not sent again.

#include <filesystem>
#include <string>

#include <httplib.h>

namespace publishertool {

class WebBuildMount {
public:
    static constexpr const char* kPrefix = "/play/";

    // Registers the handlers; false (with a reason) when DIR holds no page.
    static bool install(httplib::Server& server, const std::filesystem::path& dir, std::string& error);

    // The content type of a file name, by its extension.
    static std::string contentType(const std::string& name);
    // A validator that changes whenever the file does (size and modification time).
    static std::string entityTag(const std::filesystem::path& file);
};

}  // namespace publishertool
