/*
 * Keeps one process-wide list of package ids, which setInstalled replaces as a whole and the
 * queries search or return by reference; it takes no lock.
 */
#include "platform/services/packages/PackageManager.h"

#include <algorithm>

namespace services {

namespace {
std::vector<std::string>& list() {
    static std::vector<std::string> ids;
    return ids;
}
}  // namespace

void PackageManager::setInstalled(std::vector<std::string> ids) { list() = std::move(ids); }

bool PackageManager::isInstalled(std::string_view id) {
    const auto& ids = list();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const std::vector<std::string>& PackageManager::installed() { return list(); }

}  // namespace services
