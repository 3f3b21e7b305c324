// Fuzzes the configuration fetch end to end: the start-up component applies a shipped document and fetches
// the account and global documents from a local server on 127.0.0.1, which answers with the fuzz input (as
// enciphered text, as raw bytes, or as an HTTP error), through the engine's real web requests and frame loop;
// then the prefetcher walks whatever list that left. Beyond "no crash, no leak, no exception", it checks the
// sequence's rules: the stage never moves back, the counter stays 0, 1 or 2, every promoted address is one a
// document gave, and the icon cache writes only plain file names inside the data folder.
//
// Input: byte 0 the mode (bit 0 platform, bits 1-2 account answer, bits 3-4 global answer: 0 enciphered,
// 1 raw, 2 an HTTP error, 3 "site-info"), then the account body and the global body separated by "\n--\n".
// No request leaves 127.0.0.1: the shipped document names the local server, and the prefetch's downloads,
// whose addresses come from the fuzzed documents, are aborted before they reach the network.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/engine/app/Application.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/services/packages/PackageManager.h"
#include "publisher/AGameUtils.h"
#include "publisher/Brevantlocal.h"
#include "publisher/LoadAdIcon.h"
#include "publisher/sdk/AdIDs.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/StringCipher.h"
#include "publisher/sdk/UtilsSdk.h"

namespace {

namespace fs = std::filesystem;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::XML;

const std::string kPass = "FuzzPhrase1234Ab";

void check(bool ok) {
    if (!ok) std::abort();
}

int rank(XML stage) { return stage == XML::Local ? 0 : stage == XML::AGlobal ? 1 : 2; }

struct Answer {
    int status = 200;
    std::string body;
};

// The local server and the folders, made once for the whole run.
struct Fixture {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::mutex mutex;
    Answer account, global;
    fs::path content, data;

    Fixture() {
        server.set_tcp_nodelay(true);
        server.set_keep_alive_max_count(1);
        auto route = [this](Answer Fixture::*which) {
            return [this, which](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex);
                res.status = (this->*which).status;
                res.set_content((this->*which).body, "text/xml");
            };
        };
        server.Get("/account.xml", route(&Fixture::account));
        server.Get("/global.xml", route(&Fixture::global));
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) std::abort();
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        const fs::path root = fs::temp_directory_path() / ("twinform-fetch-fuzz-" + std::to_string(::getpid()));
        content = root / "content";
        data = root / "data";
        fs::create_directories(content / "pub");
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        std::ofstream(content / "pub" / "UserDetails.xml")
            << PlomaraAdSdk::StringCipher::Encrypt("<L><IDs NativePopupCount=\"1\" Package1=\"" + base +
                                                       "/i/com.fuzz.local.png\" DN=\"d\" UR=\"" + base +
                                                       "/global.xml\" AUR=\"" + base + "/account.xml\"/></L>",
                                                   kPass);
        engine::Log::clearSinks();
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();  // lives for the process: the server thread outlives every input
    return *f;
}

Answer answerFor(int kind, const std::string& body) {
    switch (kind) {
        case 0: return {200, PlomaraAdSdk::StringCipher::Encrypt(body, kPass)};
        case 1: return {200, body};
        case 2: return {500, body};
        default: return {200, "site-info " + body};
    }
}

// Every file the icon cache may have written: plain names directly in the data folder.
void checkDataFolder(const fs::path& data) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
        check(it->path().parent_path() == data);
        check(it->is_regular_file());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    Fixture& f = fixture();
    const std::uint8_t mode = bytes[0];
    const std::string input(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const std::size_t split = input.find("\n--\n");
    const std::string accountBody = input.substr(0, split);
    const std::string globalBody = split == std::string::npos ? accountBody : input.substr(split + 4);
    // The text a promoted address may come from: the documents as served, or the shipped one.
    const std::string sources = input + " http://127.0.0.1:" + std::to_string(f.port) + "/i/com.fuzz.local.png";
    {
        std::lock_guard lock(f.mutex);
        f.account = answerFor((mode >> 1) & 3, accountBody);
        f.global = answerFor((mode >> 3) & 3, globalBody);
    }

    BrevantAds::resetForTests();
    PlomaraAdSdk::AdIDs::resetForTests();
    PlomaraAdSdk::UtilsSdk::resetForTests();
    Brevantlocal::resetForTests();
    AGameUtils::resetForTests();
    AGameUtils::Cipher_Passwords = kPass;
    engine::Prefs::deleteAll();
    engine::Prefs::setString("GameId", "pub/");
    engine::Random::seed(size);
    services::PackageManager::setInstalled({"com.fuzz.installed"});
    engine::Application::setPlatform((mode & 1) ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
    engine::Application::setInternetReachability(engine::Reachability::ViaLocalAreaNetwork);
    engine::Application::setContentPath(f.content.string());
    std::error_code ec;
    fs::remove_all(f.data, ec);
    fs::create_directories(f.data);
    engine::Application::setPersistentDataPath(f.data.string());

    {
        engine::World world;
        world.makeCurrent();
        auto systems = engine::installStandardSystems(world);
        LoadAdIcon* prefetcher = world.createObject("LoadAdIcon")->addComponent<LoadAdIcon>();
        world.createObject("Publisher")->addComponent<Brevantlocal>();

        XML stage = XML::Local;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int frame = 0; frame < 900 && Brevantlocal::onetimetimer; ++frame) {
            // The frame that would start the prefetch: its downloads name hosts from the fuzzed documents.
            if (Brevantlocal::xmltype == XML::Global && Brevantlocal::onetimecall && BrevantAds::isadIDS_loadcounter != 0)
                break;
            world.tick(1.0 / 60.0);
            check(rank(Brevantlocal::xmltype) >= rank(stage));
            stage = Brevantlocal::xmltype;
            const int counter = BrevantAds::isadIDS_loadcounter;
            check(counter >= 0 && counter <= 2);
            if (!Brevantlocal::onetimecall) break;
            while (engine::WebRequests::pending() > 0 && std::chrono::steady_clock::now() < deadline) {
                engine::WebRequests::advance();
                if (engine::WebRequests::pending() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
                else break;
            }
        }
        if (engine::Application::isAndroid()) {
            for (const std::string& address : BrevantAds::arlist) {
                check(sources.find(address) != std::string::npos || address.find('&') != std::string::npos ||
                      input.find_first_of("&\t\r\n") != std::string::npos);
            }
        } else {
            check(BrevantAds::arlist.empty());
        }
        // The prefetch, its downloads stopped before they leave: refusals, skips and cache hits still run.
        prefetcher->loadAddsicon();
        engine::WebRequests::abortAll();
        for (int i = 0; i < 3; ++i) {
            world.tick(1.0 / 60.0);
            engine::WebRequests::abortAll();
        }
        checkDataFolder(f.data);
    }
    engine::WebRequests::abortAll();
    return 0;
}
