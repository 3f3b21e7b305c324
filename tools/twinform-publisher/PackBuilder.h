#pragma once
// Turns a folder of plain sources into a content pack: every .xml and .txt file enciphered in the publisher's
// form under the same name, every other file copied. A file whose output already holds the same content (for
// an enciphered one: deciphers to the same text) is left untouched, so rebuilding an unchanged pack changes
// nothing. A link in SRC is packed only when it names a file inside SRC; nothing is written outside OUT, each
// file is written whole and renamed into place, with the mode of its source. OUT may not be SRC, lie inside it
// or hold it, and a text too large for its enciphered form to be read back is refused.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace publishertool {

struct PackReport {
    std::size_t enciphered = 0;
    std::size_t copied = 0;
    std::size_t unchanged = 0;
    std::vector<std::string> errors;  // one line per file that could not be packed
    bool refused = false;             // SRC and OUT overlap: nothing was done
};

// Whether a file of this name is enciphered in the pack.
bool isEncipheredKind(const std::filesystem::path& file);

// Rewrites a file's plain bytes before they are packed (the name is the one under SRC).
using Rewrite = std::function<void(const std::filesystem::path& name, std::string& bytes)>;

PackReport buildPack(const std::filesystem::path& source, const std::filesystem::path& out,
                     const std::string& passPhrase, const Rewrite& rewrite = {});

}  // namespace publishertool
