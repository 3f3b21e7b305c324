#pragma once
// The tests that run the built twinform-publisher: the program, a pass phrase for their documents, and a
// fixture with a temporary folder that holds the pass file.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "publisher/sdk/StringCipher.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace publishertest {

namespace fs = std::filesystem;

inline const std::string kTool = std::string(TWINFORM_BIN_DIR) + "/twinform-publisher";
// A pass phrase for the tool's test documents only.
inline const std::string kPass = "Pk4Tq9Wm2Zx7Lr3N";

// A file with these bytes, its folders made as needed.
inline void writeFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

class PublisherToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
        writeFile(dir_ / "pass", kPass + "\n");
    }
    // The port a serving tool announces in its output file ("http://127.0.0.1:<port>/"), once it does: 0 when
    // it has not within five seconds.
    static int servedPort(const fs::path& output) {
        for (int i = 0; i < 500; ++i) {
            const std::string out = testsupport::readFile(output);
            const auto at = out.find("http://127.0.0.1:");
            const auto end = out.find("/\n", at == std::string::npos ? 0 : at + 17);
            if (at != std::string::npos && end != std::string::npos)
                return std::stoi(out.substr(at + 17, end - at - 17));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
    // The plain text of a file the tool enciphered with the pass file's phrase.
    std::string decipher(const fs::path& file) {
        std::string plain;
        EXPECT_EQ(PlomaraAdSdk::StringCipher::TryDecrypt(testsupport::readFile(file), kPass, plain),
                  PlomaraAdSdk::StringCipher::Failure::None)
            << file;
        return plain;
    }

    testsupport::TempFolder folder_{"publisher-tool"};
    const fs::path dir_ = folder_.path();
};

}  // namespace publishertest
