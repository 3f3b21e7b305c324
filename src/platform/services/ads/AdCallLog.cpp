#include "platform/services/ads/AdCallLog.h"

#include <mutex>

namespace services {

namespace {
struct Store {
    std::mutex mutex;
    std::vector<std::string> items;
};
Store& store() {
    static Store s;
    return s;
}
}  // namespace

void AdCallLog::record(std::string call) {
    std::lock_guard lock(store().mutex);
    store().items.push_back(std::move(call));
}

std::vector<std::string> AdCallLog::calls() {
    std::lock_guard lock(store().mutex);
    return store().items;
}

std::size_t AdCallLog::count() {
    std::lock_guard lock(store().mutex);
    return store().items.size();
}

void AdCallLog::clear() {
    std::lock_guard lock(store().mutex);
    store().items.clear();
}

}  // namespace services
