/*
 * Forwards each call to one shared RecordList, whose mutex guards every access to the list.
 */
#include "platform/services/analytics/AnalyticsLog.h"

#include "platform/services/common/RecordList.h"

namespace services {

namespace {
// Built on first use, so it exists whenever the first event arrives, even during static
// initialisation.
RecordList& record() {
    static RecordList list;
    return list;
}
}  // namespace

void AnalyticsLog::record(std::string eventName) { services::record().add(std::move(eventName)); }
std::vector<std::string> AnalyticsLog::events() { return services::record().copy(); }
std::size_t AnalyticsLog::count() { return services::record().size(); }
void AnalyticsLog::clear() { services::record().clear(); }

}  // namespace services
