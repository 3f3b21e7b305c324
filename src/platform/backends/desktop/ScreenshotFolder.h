#pragma once
// Where the screenshot key (F12) saves: $XDG_PICTURES_DIR/Twinform/, the pictures folder named by the
// environment, else by the user's ~/.config/user-dirs.dirs (as xdg-user-dirs writes it), else ~/Pictures.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct ScreenshotFolder {
    std::string picturesVariable;  // $XDG_PICTURES_DIR
    std::string userDirsText;      // the content of user-dirs.dirs ("" when there is none)
    std::string home;              // $HOME

    // The folder the screenshots go to (<pictures>/Twinform).
    std::filesystem::path folder() const;

    // The facts of this process.
    static ScreenshotFolder ofThisProcess();

    // XDG_PICTURES_DIR from a user-dirs.dirs text: `XDG_PICTURES_DIR="$HOME/Pictures"`, with "$HOME/" standing
    // for the home folder; "" when the line is missing or its value is neither absolute nor under $HOME.
    static std::string picturesFromUserDirs(std::string_view text, const std::string& home);

    // "Twinform-2027-01-02_07-35-51.png" for that local time; a file that is there already gets "-2", "-3" ...
    static std::filesystem::path nextFile(const std::filesystem::path& folder, const std::tm& localTime);
};

}  // namespace engine
