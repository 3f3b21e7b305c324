#pragma once
// Finds the game's font files at run time: DejaVu Sans from Debian's fonts-dejavu-core (bold beside it; the
// oblique faces come with fonts-dejavu-extra), else another common free sans face. The game ships no font.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class FontFace { Regular, Bold, Italic, BoldItalic };

class FontLibrary {
public:
    // The folders searched, in order (each one with its subfolders).
    static std::vector<std::filesystem::path> defaultFolders();

    explicit FontLibrary(std::vector<std::filesystem::path> folders = defaultFolders());

    // True when a regular face was found; the other faces fall back to it.
    bool found() const { return !files_[0].empty(); }
    // The file of a face (the regular one when that face was not found); empty when nothing was found.
    const std::filesystem::path& file(FontFace face) const;
    // Whether that face has a file of its own (otherwise the renderer imitates it).
    bool hasOwn(FontFace face) const { return !files_[static_cast<int>(face)].empty(); }
    // The one-line message for the log when no font was found.
    std::string missingMessage() const;

private:
    std::vector<std::filesystem::path> folders_;
    std::array<std::filesystem::path, 4> files_;
};

}  // namespace engine
