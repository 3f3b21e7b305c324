#include "platform/services/analytics/AnalyticsLog.h"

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

void AnalyticsLog::record(std::string eventName) {
    std::lock_guard lock(store().mutex);
    store().items.push_back(std::move(eventName));
}

std::vector<std::string> AnalyticsLog::events() {
    std::lock_guard lock(store().mutex);
    return store().items;
}

std::size_t AnalyticsLog::count() {
    std::lock_guard lock(store().mutex);
    return store().items.size();
}

void AnalyticsLog::clear() {
    std::lock_guard lock(store().mutex);
    store().items.clear();
}

}  // namespace services
