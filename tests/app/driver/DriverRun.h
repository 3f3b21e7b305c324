#pragma once
// Runs a driver script held in a string, as `twinform --headless --script -` would.

#include <sstream>
#include <string>

#include "app/driver/Driver.h"

namespace drivertest {

struct Run {
    int code = -1;
    std::string output;
};

inline std::string contentDir() { return std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content"; }

inline Run run(const std::string& script, driver::DriverOptions options = {}) {
    std::istringstream in(script);
    std::ostringstream out;
    Run r;
    r.code = driver::runDriverScript(in, out, options);
    r.output = out.str();
    return r;
}

inline Run runWithContent(const std::string& script) {
    driver::DriverOptions options;
    options.contentDir = contentDir();
    return run(script, options);
}

}  // namespace drivertest
