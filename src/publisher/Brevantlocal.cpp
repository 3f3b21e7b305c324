/*
 * Drives the start-up of the ad configuration and loads the tips, the disclaimer and the
 * connection state. awake builds the path of the local document, start reads it and arms the check
 * flags, and update then polls the stage in xmltype and the counter and addresses in BrevantAds.
 * Fetches started by update report back through NetworkCallSuccess or NetworkCallFailure, which
 * hand the outcome to BrevantAds::init. Each step of update clears its check flag before it acts,
 * so it is taken once per instance. The polling stops when the window of game time closes.
 */
#include "publisher/Brevantlocal.h"

#include <memory>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/world/World.h"
#include "publisher/AGameUtils.h"
#include "publisher/ContentFiles.h"
#include "publisher/LoadAdIcon.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/NetworkHandler.h"
#include "publisher/sdk/WebAddress.h"

using PlomaraAdSdk::ApplyOutcome;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::XML;
using publisher::ContentFiles;

void Brevantlocal::awake() {
    // Once the sequence has ended, a later instance leaves both the stage and its own filePath as
    // they are.
    if (!onetimecall) return;
    try {
        // No separator stands between the stored id and the name: with "7" stored the path ends in
        // "/7UserDetails.xml".
        filePath = engine::Application::contentPath() + "/" + engine::Prefs::getString("GameId") + "UserDetails.xml";
        xmltype = XML::Local;
    } catch (...) {
        PlomaraAdSdk::LayerLog::error("XML Not Loaded");
    }
}

void Brevantlocal::start() {
    // The window in update is counted in game time, so a time scale left at 0 would keep it from
    // closing.
    engine::Time::setTimeScale(1);
    time = 0;
    // Only the ad sequence is limited to once per process; the tips, the picture and the probe
    // below run for every instance.
    if (onetimecall) {
        readLocalDocument();
        firstcheck = true;
        secondcheck = true;
        thirdcheck = true;
    }

    startRoutine(readLoadingWords());
    imagePath = ContentFiles::webAddress("Disclaimer.png");
    startRoutine(ContentFiles::showImage(imagePath, disclaimer));
    startRoutine(probeConnection());
}

void Brevantlocal::readLocalDocument() {
    // Content packed in an Android app cannot be opened as a plain file, so there the document is
    // applied only when a request has finished.
    if (engine::Application::isAndroid()) {
        startRoutine(readLocalDocumentByRequest());
        return;
    }
    try {
        const auto text = ContentFiles::readEncipheredNow(filePath);
        // No value means the file could not be read. A file that deciphers to "" does have a value
        // and still goes to the parser.
        if (!text) {
            PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
            return;
        }
        result = *text;
        if (BrevantAds::temp_parsingxml(result) == ApplyOutcome::Failed) PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
    } catch (...) {
        PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
    }
}

engine::Routine Brevantlocal::readLocalDocumentByRequest() {
    auto request = engine::WebRequest::get(ContentFiles::fileUrl(filePath));
    co_await engine::waitFor(request);
    if (!request->error().empty()) {
        PlomaraAdSdk::LayerLog::requestFailed(request->url(), request->error());
        PlomaraAdSdk::LayerLog::normal("filenotfound");
        co_return;
    }
    result = AGameUtils::decipher(request->text());
    (void)BrevantAds::temp_parsingxml(result);
}

void Brevantlocal::update() {
    if (!onetimetimer) return;
    // The test is strict and comes before the addition: with a window of 10 and frames of 0.5 s,
    // the frame that finds time at 10.0 still acts, and the next one finds 10.5 and closes the
    // window.
    if (time > scenetime) {
        onetimetimer = false;
        onetimecall = false;
        return;
    }
    time += engine::Time::deltaTime();

    const int counter = BrevantAds::isadIDS_loadcounter;
    switch (xmltype) {
        case XML::Global:
            if (!onetimecall) break;
            // The fetch waits for its address; while UR is empty the flag stays set and the next
            // frame looks again.
            if (!BrevantAds::UR.empty() && thirdcheck) {
                thirdcheck = false;
                startFetch();
            }
            PlomaraAdSdk::LayerLog::error("BrevantAds.isadIDS_loadcounter   " + std::to_string(BrevantAds::isadIDS_loadcounter));
            if (BrevantAds::isadIDS_loadcounter == 1 && secondcheck) {
                // Both flags are cleared before startPrefetch because it can throw; left set, the
                // same attempt would be made again on the next frame.
                onetimecall = false;
                secondcheck = false;
                PlomaraAdSdk::LayerLog::error("LoadAdIcon BrevantAds.isadIDS_loadcounter  loadstart_upads " +
                                   std::to_string(BrevantAds::isadIDS_loadcounter));
                startPrefetch();
            } else if (BrevantAds::isadIDS_loadcounter == 2 && secondcheck) {
                onetimecall = false;
                secondcheck = false;
                PlomaraAdSdk::LayerLog::error("LoadAdIcon Call loadAddsicon ");
                startPrefetch();
                PlomaraAdSdk::LayerLog::error("BrevantAds.isadIDS_loadcounter 2 loadstart_upads " +
                                   std::to_string(BrevantAds::isadIDS_loadcounter));
            }
            break;
        case XML::AGlobal:
            if (!onetimecall || BrevantAds::AUR.empty()) break;
            // The fetch and the end of this stage fall in different frames: the first pass only
            // starts the fetch, and a later one that finds the counter at 1 ends the sequence
            // without a prefetch.
            if (firstcheck) {
                firstcheck = false;
                startFetch();
            } else if (counter == 1 && secondcheck) {
                onetimecall = false;
                secondcheck = false;
            }
            break;
        case XML::Local: break;
    }
}

void Brevantlocal::startFetch() {
    engine::Application::setSleepTimeout(engine::Application::NeverSleep);
    // Shared ownership lets the handler outlive this call, since the outcome arrives after
    // startFetch has returned.
    auto handler = std::make_shared<PlomaraAdSdk::NetworkHandler>(this);
    BrevantAds::setConfig(false, AGameUtils::PACKAGE_NAME, AGameUtils::PRODUCT_NAME, "1", handler,
                          BrevantAds::ScreenOrientation_Landscape);
}

void Brevantlocal::startPrefetch() {
    engine::GameObject* holder = world()->find("LoadAdIcon");
    LoadAdIcon* prefetcher = holder ? holder->getComponent<LoadAdIcon>() : nullptr;
    // A missing object and an object without the component end the same way, in an exception that
    // update does not catch.
    if (!prefetcher) throw engine::MissingReferenceError("no LoadAdIcon on an object named \"LoadAdIcon\"");
    prefetcher->loadAddsicon();
}

void Brevantlocal::NetworkCallSuccess(std::string data) {
    try {
        PlomaraAdSdk::LayerLog::error("NetworkCallSuccess");
        if (BrevantAds::init(std::move(data)) == ApplyOutcome::Failed) PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
    } catch (...) {
        PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
    }
}

void Brevantlocal::NetworkCallFailure(std::string) {
    try {
        // The message is dropped. A failed fetch reaches init as no value, which keeps it distinct
        // from a successful one with an empty body.
        if (BrevantAds::init(std::nullopt) == ApplyOutcome::Failed) PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
    } catch (...) {
        PlomaraAdSdk::LayerLog::error("Ads Not Initialized");
    }
}

// Adds to the present length, so 5 turns a window of 10 into 15. Once update has closed the window
// this no longer has an effect.
void Brevantlocal::setnextscentimer(float settime) { scenetime += settime; }

engine::Routine Brevantlocal::readLoadingWords() {
    // The lines lie beside the other content files, under the stored "GameId".
    loadtextPath = ContentFiles::webAddress("LoadText.txt");
    auto request = engine::WebRequest::get(loadtextPath);
    co_await engine::waitFor(request);
    if (request->error().empty()) {
        const std::string text = AGameUtils::decipher(request->text());
        loading_Words.clear();
        // Splits at each line feed and keeps empty pieces: "A\n\nB" gives "A", "" and "B", and an
        // empty text gives one empty line. loadstrings passes over the empty ones.
        std::size_t from = 0;
        while (true) {
            const std::size_t lf = text.find('\n', from);
            loading_Words.push_back(text.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
            if (lf == std::string::npos) break;
            from = lf + 1;
        }
    } else {
        PlomaraAdSdk::LayerLog::requestFailed(loadtextPath, request->error());
        PlomaraAdSdk::LayerLog::normal("filenotfound" + request->error());
    }
    // Started after a failed request too, in which case the lines already in loading_Words are
    // shown. The method is called by name, so the string has to match the one registered below.
    invokeRepeating("loadstrings", 1.0f, 2.0f);
}

void Brevantlocal::loadstrings() {
    // Empty lines (a trailing line feed, a blank line) are no tips.
    for (std::size_t tried = 0; tried < loading_Words.size(); ++tried) {
        // Wraps after the last line: with three lines, index 3 becomes 0. It also catches a stored
        // index that does not fit the list.
        if (loadingWordIndex < 0 || static_cast<std::size_t>(loadingWordIndex) >= loading_Words.size())
            loadingWordIndex = 0;
        std::string word = loading_Words[static_cast<std::size_t>(loadingWordIndex++)];
        // The split is at line feeds only, so a file with CR LF endings leaves a carriage return
        // on each line.
        if (!word.empty() && word.back() == '\r') word.pop_back();
        // The index has already moved on, so a blank line is passed within the same call. The
        // count in tried ends the loop when no line has any text.
        if (word.empty()) continue;
        if (loadingTip) loadingTip->text = word;
        return;
    }
}

engine::Routine Brevantlocal::probeConnection() {
    const std::string address = AGameUtils::ConnectivityProbeURL;
    // Without a usable address no request is made and the connection counts as absent.
    if (!PlomaraAdSdk::isWebAddress(address)) {
        connectionChecked(false);
        co_return;
    }
    auto request = engine::WebRequest::get(address);
    co_await engine::waitFor(request);
    if (!request->error().empty()) PlomaraAdSdk::LayerLog::requestFailed(address, request->error());
    connectionChecked(request->error().empty());
}

void Brevantlocal::connectionChecked(bool connected) {
    PlomaraAdSdk::LayerLog::normal(std::string("NET (((((((((((((((((((((((((    = ") + (connected ? "True" : "False"));
    NetConnected = connected;
}

void Brevantlocal::visitFields(engine::FieldVisitor& v) {
    PlomaraNetworkHandlerDelegate::visitFields(v);
    v.field("time", time);
    v.field("scenetime", scenetime);
    v.field("firstcheck", firstcheck);
    v.field("secondcheck", secondcheck);
    v.field("thirdcheck", thirdcheck);
    v.field("filePath", filePath);
    v.field("imagePath", imagePath);
    v.field("loadtextPath", loadtextPath);
    v.field("loading_Words", loading_Words);
    v.field("NetConnected", NetConnected);
    v.field("loadingTip", loadingTip);
    v.field("disclaimer", disclaimer);
    v.field("loadingWordIndex", loadingWordIndex);
}

void Brevantlocal::resetForTests() {
    // Puts back this class's own statics only; what BrevantAds holds, such as isadIDS_loadcounter,
    // is not touched here.
    xmltype = XML::Local;
    onetimecall = true;
    onetimetimer = true;
}

TF_COMPONENT(Brevantlocal, [](auto& c) {
    c.template base<PlomaraAdSdk::PlomaraNetworkHandlerDelegate>();
    c.method("setnextscentimer", &Brevantlocal::setnextscentimer);
    c.method("loadstrings", &Brevantlocal::loadstrings);
    c.method("NetworkCallFailure", &Brevantlocal::NetworkCallFailure);
    c.method("NetworkCallSuccess", &Brevantlocal::NetworkCallSuccess);
});

// These belong to the process and not to an instance, so they are registered apart from the fields
// in visitFields.
TF_STATICS("Brevantlocal", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("xmltype", Brevantlocal::xmltype);
        v.field("onetimecall", Brevantlocal::onetimecall);
        v.field("onetimetimer", Brevantlocal::onetimetimer);
    });
});
