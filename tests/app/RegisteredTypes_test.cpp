// Every registration written in src/ reaches the programs. A registration sits in an object file that nothing
// refers to by name, so a link that leaves such a file out drops it silently; these tests compare what the
// source registers with what the built twinform lists and with what this test program holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RegisteredTypes.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

struct SourceScan {
    std::set<std::string> lines;         // as --list-types prints them
    std::vector<std::string> byHand;     // registration calls outside the macros, which the scan cannot read
};

// Reads the registration macros the way the preprocessor would name them: TF_COMPONENT(ns::Type ...) registers
// "Type", TF_STATICS("Name", ...) and TF_ASSET_KIND("kind", ...) their quoted names.
SourceScan scanSource(const fs::path& src) {
    static const std::regex component(R"(^\s*TF_COMPONENT\(\s*([A-Za-z_][A-Za-z0-9_:]*))");
    static const std::regex statics(R"re(^\s*TF_STATICS\(\s*"([^"]+)")re");
    static const std::regex asset(R"re(^\s*TF_ASSET_KIND\(\s*"([^"]+)")re");
    static const std::regex direct(R"(\b(registerComponent<|registerStatics\(|registerAssetKind\(|registerKind\(|registerName\())");
    // Where the registration functions themselves are written.
    static const std::set<std::string> machinery = {"platform/engine/core/Registration.h",
                                                    "platform/engine/core/ClassInfo.h",
                                                    "platform/engine/core/ClassInfo.cpp",
                                                    "platform/engine/content/AssetRegistry.h",
                                                    "platform/engine/content/AssetRegistry.cpp"};
    SourceScan scan;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (std::regex_search(line, m, component)) {
                std::string name = m[1];
                if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
                scan.lines.insert("component " + name);
            } else if (std::regex_search(line, m, statics)) {
                scan.lines.insert("static " + m[1].str());
            } else if (std::regex_search(line, m, asset)) {
                scan.lines.insert("asset " + m[1].str());
            } else if (!machinery.count(rel) && line.find("//") != 0 && std::regex_search(line, direct) &&
                       line.find("#define") == std::string::npos) {
                scan.byHand.push_back(rel + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    return scan;
}

struct Listing {
    int code = -1;
    std::vector<std::string> lines;
};

Listing listTypes() {
    const std::string cmd = std::string(TWINFORM_BIN_DIR) + "/twinform --list-types";
    const testsupport::CommandResult run = testsupport::runShell(cmd);
    Listing l;
    l.code = run.code;
    std::istringstream s(run.output);
    for (std::string line; std::getline(s, line);) l.lines.push_back(line);
    return l;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

std::vector<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::vector<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

}  // namespace

TEST(RegisteredTypes, SourceRegistersOnlyThroughTheMacros) {
    const SourceScan scan = scanSource(fs::path(TWINFORM_SOURCE_DIR) / "src");
    EXPECT_TRUE(scan.byHand.empty()) << "register with TF_COMPONENT, TF_STATICS or TF_ASSET_KIND so the programs' "
                                        "lists can be checked against the source:"
                                     << joined(scan.byHand);
    // The engine alone registers each kind; an empty scan means the patterns above went wrong.
    for (const char* kind : {"component ", "static ", "asset "})
        EXPECT_TRUE(std::any_of(scan.lines.begin(), scan.lines.end(),
                                [&](const std::string& l) { return l.rfind(kind, 0) == 0; }))
            << kind;
}

TEST(RegisteredTypes, TheProgramListsExactlyWhatTheSourceRegisters) {
    const SourceScan scan = scanSource(fs::path(TWINFORM_SOURCE_DIR) / "src");
    const Listing listing = listTypes();
    ASSERT_EQ(listing.code, 0);
    EXPECT_TRUE(std::is_sorted(listing.lines.begin(), listing.lines.end())) << joined(listing.lines);
    const std::set<std::string> listed(listing.lines.begin(), listing.lines.end());
    EXPECT_EQ(listed.size(), listing.lines.size()) << "a line listed twice:" << joined(listing.lines);
    EXPECT_TRUE(minus(scan.lines, listed).empty())
        << "registered in src/ but missing from twinform:" << joined(minus(scan.lines, listed));
    EXPECT_TRUE(minus(listed, scan.lines).empty())
        << "listed by twinform but not found in src/:" << joined(minus(listed, scan.lines));
}

// Test programs link the layers the same way; they also hold the tests' own components.
TEST(RegisteredTypes, ThisTestProgramHoldsEveryRegistrationOfTheSource) {
    const SourceScan scan = scanSource(fs::path(TWINFORM_SOURCE_DIR) / "src");
    const auto held = app::registeredTypes();
    const std::set<std::string> here(held.begin(), held.end());
    EXPECT_TRUE(minus(scan.lines, here).empty())
        << "registered in src/ but missing from app_tests:" << joined(minus(scan.lines, here));
}
