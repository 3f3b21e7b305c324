/*
 * Keeps one process-wide RecordList, built on first use, behind the static calls.
 */
#include "platform/services/ads/AdCallLog.h"

#include "platform/services/common/RecordList.h"

namespace services {

namespace {
RecordList& record() {
    static RecordList list;
    return list;
}
}  // namespace

// The services:: prefix is needed: inside the class, plain record would name this member instead
// of the list accessor.
void AdCallLog::record(std::string call) { services::record().add(std::move(call)); }
std::vector<std::string> AdCallLog::calls() { return services::record().copy(); }
std::size_t AdCallLog::count() { return services::record().size(); }
void AdCallLog::clear() { services::record().clear(); }

}  // namespace services
