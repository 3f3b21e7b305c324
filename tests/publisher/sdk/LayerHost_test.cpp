// The configuration documents reach the game's publisher layer only through the host it installs: the stage,
// the developer name and the deciphering all go through it, and no file of the documents' folder names a
// class above it.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "publisher/sdk/LayerHost.h"
#include "publisher/sdk/NetworkHandler.h"
#include "publisher/sdk/PublisherTestState.h"
#include "publisher/sdk/StringCipher.h"

namespace {

using namespace publishertest;
using PlomaraAdSdk::ApplyOutcome;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::LayerHost;
using PlomaraAdSdk::XML;

// A host that deciphers by taking off a "sealed:" prefix and records what it is handed.
class RecordingHost : public LayerHost {
public:
    XML stage() const override { return stage_; }
    void setStage(XML s) override { stages.push_back(s), stage_ = s; }
    void setDeveloperName(const std::string& name) override { names.push_back(name); }
    std::string decipher(const std::string& text) const override {
        return text.rfind("sealed:", 0) == 0 ? text.substr(7) : "";
    }
    XML stage_ = XML::Local;
    std::vector<XML> stages;
    std::vector<std::string> names;
};

class SdkHost : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        previous_ = &LayerHost::current();
        LayerHost::install(&host);
    }
    void TearDown() override {
        LayerHost::install(previous_);
        PublisherTest::TearDown();
    }
    RecordingHost host;
    LayerHost* previous_ = nullptr;
};

const std::string kDoc =
    "<Config><IDs NativePopupCount=\"1\" Package1=\"https://cdn.example/i/com.p.one.png\" DN=\"Plomara Games\" "
    "UR=\"https://ads.example/global.xml\" AUR=\"https://ads.example/account.xml\"/></Config>";

TEST_F(SdkHost, TheStageTheDeveloperNameAndTheDecipheringGoThroughTheHost) {
    // The local document: read under the host's stage, which it moves on to the account document.
    ASSERT_EQ(BrevantAds::temp_parsingxml(kDoc), ApplyOutcome::Applied);
    EXPECT_EQ(host.names, std::vector<std::string>{"Plomara Games"});
    EXPECT_EQ(host.stages, std::vector<XML>{XML::AGlobal});
    EXPECT_EQ(BrevantAds::AUR, "https://ads.example/account.xml");

    // The fetch of the stage's document takes the host's stage.
    auto handler = std::make_shared<PlomaraAdSdk::NetworkHandler>(nullptr);
    handler->seturl();
    EXPECT_EQ(handler->url, "https://ads.example/account.xml");
    host.stage_ = XML::Global;
    handler->seturl();
    EXPECT_EQ(handler->url, "https://ads.example/global.xml");

    // A fetched document is deciphered by the host.
    host.stage_ = XML::AGlobal;
    const std::string account =
        "<Account><IDs NativePopupCount=\"1\" Package1=\"https://cdn.example/i/com.p.two.png\"/></Account>";
    ASSERT_EQ(BrevantAds::init("sealed:" + account), ApplyOutcome::Applied);
    EXPECT_EQ(BrevantAds::dataObj, account);
    EXPECT_EQ(BrevantAds::arlist, std::vector<std::string>{"https://cdn.example/i/com.p.two.png"});
    EXPECT_EQ(host.stages.back(), XML::Global);  // the account document done, the global one is next
}

TEST(SdkHostOfTheGame, IsTheStartUpComponentsStageAndTheLayersSettings) {
    resetPublisherState();
    LayerHost& host = LayerHost::current();
    Brevantlocal::xmltype = XML::Global;
    EXPECT_EQ(host.stage(), XML::Global);
    host.setStage(XML::AGlobal);
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);
    host.setDeveloperName("Plomara Games");
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Plomara Games");
    AGameUtils::Cipher_Passwords = kTestPass;
    EXPECT_EQ(host.decipher(PlomaraAdSdk::StringCipher::Encrypt("plain text", kTestPass)), "plain text");
    resetPublisherState();
}

TEST(SdkFolder, IncludesNothingOfTheLayersAboveIt) {
    const std::filesystem::path sdk = std::filesystem::path(TWINFORM_SOURCE_DIR) / "src/publisher/sdk";
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sdk)) {
        ++files;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            const bool below = target.rfind("publisher/sdk/", 0) == 0 || target.rfind("platform/", 0) == 0;
            EXPECT_TRUE(below) << entry.path().filename().string() << ": " << line;
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
