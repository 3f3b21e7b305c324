#pragma once
// A folder of the test's own under the system's temporary folder, made fresh with a unique name (mkdtemp) and
// removed with everything in it when the fixture ends.

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
public:
    // The folder's name starts "twinform-<label>-".
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
