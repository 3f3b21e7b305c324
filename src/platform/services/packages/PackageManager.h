#pragma once
// Which app packages the device reports as installed. On this machine nothing is installed unless a test or
// the automation driver (`installed ID...`) says so.

#include <string>
#include <string_view>
#include <vector>

namespace services {

class PackageManager {
public:
    static void setInstalled(std::vector<std::string> ids);
    static bool isInstalled(std::string_view id);
    static const std::vector<std::string>& installed();
};

}  // namespace services
