/*
 * Exposes two build-time macros as strings and joins them behind a program's name.
 */
#include "platform/version/Version.h"

#include "BuildCommit.h"

namespace version {

const char* release() { return TWINFORM_RELEASE; }
const char* commit() { return TWINFORM_COMMIT; }

std::string versionLine(const std::string& program) {
    return program + " " + release() + " (commit " + commit() + ")";
}

}  // namespace version
