/*
 * Picks the font files once, in the constructor, and afterwards only answers from the stored
 * paths. The first family whose regular face turns up in one of the folders is chosen, and the
 * other faces are looked for under that family's names. file() fills gaps with a face that was
 * found.
 */
#include "platform/backends/desktop/FontLibrary.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// File names per face, best first: DejaVu, then faces other Debian font packages install.
const std::vector<std::vector<std::string>>& candidates() {
    // Rows follow the order of FontFace and columns are families. The constructor uses one column
    // index for all rows, so a family added or moved in one row must be changed in each.
    static const std::vector<std::vector<std::string>> c = {
        {"DejaVuSans.ttf", "LiberationSans-Regular.ttf", "FreeSans.ttf", "NotoSans-Regular.ttf"},
        {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf", "FreeSansBold.ttf", "NotoSans-Bold.ttf"},
        {"DejaVuSans-Oblique.ttf", "LiberationSans-Italic.ttf", "FreeSansOblique.ttf", "NotoSans-Italic.ttf"},
        {"DejaVuSans-BoldOblique.ttf", "LiberationSans-BoldItalic.ttf", "FreeSansBoldOblique.ttf",
         "NotoSans-BoldItalic.ttf"},
    };
    return c;
}

// Tries the folder itself before walking its whole tree. Errors go to ec instead of being thrown,
// so a folder that doesn't exist simply gives an empty path.
fs::path findIn(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec)) return folder / name;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->path().filename() == name && it->is_regular_file(ec)) return it->path();
    return {};
}

}  // namespace

// The DejaVu folder comes before its parent, so the usual install is found without a walk through
// all fonts.
std::vector<fs::path> FontLibrary::defaultFolders() {
    std::vector<fs::path> out{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) out.push_back(fs::path(home) / ".local/share/fonts");
    return out;
}

FontLibrary::FontLibrary(std::vector<fs::path> folders) : folders_(std::move(folders)) {
    // The regular face decides the family; the other faces are taken only from the same family.
    const auto& names = candidates();
    // Families are the outer loop: DejaVu in the last folder wins over Liberation in the first.
    for (std::size_t family = 0; family < names[0].size() && files_[0].empty(); ++family) {
        for (const auto& folder : folders_) {
            fs::path f = findIn(folder, names[0][family]);
            if (f.empty()) continue;
            files_[0] = f;
            for (int face = 1; face < 4; ++face) {
                // The regular face's own folder is tried first, so that the faces come from the
                // same install if possible; then the folders in order, the first hit staying.
                fs::path beside = f.parent_path() / names[face][family];
                std::error_code ec;
                if (fs::is_regular_file(beside, ec)) {
                    files_[face] = beside;
                    continue;
                }
                for (const auto& other : folders_)
                    if (files_[face].empty()) files_[face] = findIn(other, names[face][family]);
            }
            break;
        }
    }
}

// A missing bold italic falls back to bold before regular, which keeps the weight. The reference
// points into this object and lives as long as it does.
const fs::path& FontLibrary::file(FontFace face) const {
    const fs::path& own = files_[static_cast<int>(face)];
    if (!own.empty()) return own;
    if (face == FontFace::BoldItalic && !files_[1].empty()) return files_[1];
    return files_[0];
}

std::string FontLibrary::missingMessage() const {
    std::string where;
    for (const auto& f : folders_) where += (where.empty() ? "" : ", ") + f.string();
    return "No font found for the game's texts (looked for DejaVu Sans in " + where +
           "): install the Debian package fonts-dejavu-core. Texts are not drawn.";
}

}  // namespace engine
