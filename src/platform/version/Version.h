#pragma once
// What every program prints for --version: its name, the release and the commit it was built from.

#include <string>

namespace version {

const char* release();  // "0.1.0"
const char* commit();   // "1a2b3c4d5e6f", with "-dirty" for uncommitted changes, or "unknown"

// "twinform 0.1.0 (commit 1a2b3c4d5e6f)"
std::string versionLine(const std::string& program);

}  // namespace version
