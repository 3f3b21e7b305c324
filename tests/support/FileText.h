#pragma once
// A whole file's bytes, as tests read logs, recordings and generated files back; "" when it cannot be read.

#include <filesystem>
#include <string>

namespace testsupport {

std::string readFile(const std::filesystem::path& path);

}  // namespace testsupport
