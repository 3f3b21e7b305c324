#include "publisher/sdk/BrevantAds.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/random/Random.h"
#include "platform/services/packages/PackageManager.h"
#include "platform/services/xml/XmlDocument.h"
#include "publisher/sdk/AdIDs.h"
#include "publisher/sdk/LayerHost.h"
#include "publisher/sdk/NetworkHandler.h"
#include "publisher/sdk/UtilsSdk.h"

namespace PlomaraAdSdk {

namespace {

using services::xml::XmlElement;

constexpr std::string_view kBannerAccount =
    "]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]";
constexpr std::string_view kBannerLocal = "]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
constexpr std::string_view kBannerGlobal =
    "]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
constexpr std::string_view kEntryPrefix = "Package";

// Tab to carriage return is a contiguous ASCII range. Unlike std::isspace, this does not depend on
// the locale and accepts negative char values.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal integer as the publisher's documents write it: optional white space around, one optional sign,
// ASCII digits (leading zeros allowed), within int range. Anything else, the empty text included, is not one.
std::optional<int> parseDecimalInt(std::string_view s) {
    std::size_t i = 0;
    std::size_t end = s.size();
    while (i < end && isSpace(s[i])) ++i;
    while (end > i && isSpace(s[end - 1])) --end;
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Reached with nothing left for empty text, white space alone or a lone sign such as "-".
    if (i == end) return std::nullopt;
    // Accumulate the magnitude in 64 bits; past int range it is rejected before it can overflow.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : static_cast<std::int64_t>(std::numeric_limits<int>::max());
    // The limit is 2147483648 for a negative number and 2147483647 otherwise, so "-2147483648" is
    // accepted and "2147483648" is not.
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (!isDigit(s[i])) return std::nullopt;
        value = value * 10 + (s[i] - '0');
        if (value > limit) return std::nullopt;
    }
    // The sign is applied in 64 bits, because the magnitude of the smallest int does not fit in an
    // int.
    return static_cast<int>(negative ? -value : value);
}

// k for an attribute named exactly "Package" followed by k in decimal without padding, 1 <= k <= count.
std::optional<int> entryNumber(std::string_view name, int count) {
    // Requires at least one character after the prefix, which is what makes digits.front() below
    // valid.
    if (name.size() <= kEntryPrefix.size() || name.substr(0, kEntryPrefix.size()) != kEntryPrefix) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kEntryPrefix.size());
    // Refusing a leading zero gives each number a single spelling: "Package7" counts, "Package07"
    // and "Package0" do not.
    if (digits.front() == '0') return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long digit string is refused before value can overflow.
        // With count 12, "Package13" goes 1, then 13, and is refused.
        if (value > count) return std::nullopt;
    }
    return static_cast<int>(value);
}

// The entries "Package1" .. "Package<count>" that are present, by number. Walks the attributes the element
// has rather than every number up to a count that comes from outside. The first attribute of a name counts,
// as a lookup by name would find it.
std::map<int, std::string> presentEntries(const XmlElement& ids, int count) {
    // The map sorts by number, so arlist is later filled in entry order whatever the order of
    // attributes in the document.
    std::map<int, std::string> entries;
    if (count <= 0) return entries;
    for (auto& [name, value] : ids.attributes()) {
        if (const auto k = entryNumber(name, count)) entries.emplace(*k, std::move(value));
    }
    return entries;
}

// Applies one "IDs" element under the current stage. Returns false where application stops: the count is
// not a decimal integer, no array of that many slots can be made, or a required attribute is missing.
bool applyIds(const XmlElement& ids) {
    PlomaraAdSdk::LayerLog::normal("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ");

    int count = 0;
    if (const auto text = ids.attribute("NativePopupCount")) {
        const auto parsed = parseDecimalInt(*text);
        if (!parsed) return false;
        count = *parsed;
    }
    AdIDs::NativePopupCount = count;
    PlomaraAdSdk::LayerLog::normal("AdIDs.NativePopupCount = " + std::to_string(count));

    if (count < 0) return false;  // an array cannot have a negative number of slots
    BrevantAds::arrpackages.assign(std::min<std::size_t>(static_cast<std::size_t>(count), BrevantAds::kMaxPackageSlots),
                                   std::nullopt);

    // Every platform promotes: off Android there is no package manager, so no promoted app counts as installed
    // and the desktop shows the same icons a phone would.
    if (!engine::Application::isAndroid()) PlomaraAdSdk::LayerLog::error("Else Android AdIcon");
    BrevantAds::arlist.clear();
    for (auto& [number, address] : presentEntries(ids, count)) {
        BrevantAds::GUR = std::move(address);
        const auto product = BrevantAds::GetProductName(BrevantAds::GUR);
        if (product && !BrevantAds::isapppresent(*product)) BrevantAds::arlist.push_back(BrevantAds::GUR);
    }

    LayerHost& host = LayerHost::current();
    const XML stage = host.stage();
    if (stage == XML::Local || stage == XML::Global) {
        // Taken one by one: a missing one stops here, and those before it stay.
        const auto dn = ids.attribute("DN");
        if (!dn) return false;
        host.setDeveloperName(*dn);
        const auto ur = ids.attribute("UR");
        if (!ur) return false;
        BrevantAds::UR = *ur;
        const auto aur = ids.attribute("AUR");
        if (!aur) return false;
        BrevantAds::AUR = *aur;
    }

    switch (stage) {
        case XML::Global:
            PlomaraAdSdk::LayerLog::error("Globalxml type complete");
            break;
        case XML::Local:
            PlomaraAdSdk::LayerLog::error("XML Type Changed Local to AGlobal");
            host.setStage(XML::AGlobal);
            break;
        case XML::AGlobal:
            if (BrevantAds::isadIDS_loadcounter != 0) {
                host.setStage(XML::Global);
                BrevantAds::isadIDS_loadcounter = 0;
                PlomaraAdSdk::LayerLog::error("Acount type complete");
            }
            break;
    }
    return true;
}

}  // namespace

void BrevantAds::setConfig(bool debugMode, std::string mpackageName, std::string AppName, std::string AppBundleVersion,
                           std::shared_ptr<NetworkHandler> networkHandObj, int screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    PlomaraAdSdk::LayerLog::normal("VQK SDK::" + Plomara_SDK_Version);
    HaltEverything = !UtilsSdk::isInternetConnected();
    UtilsSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        isadIDS_loadcounter = 1;
        PlomaraAdSdk::LayerLog::normal("VQK SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    if (!networkHandObj) return;
    networkHandObj->seturl();
    packageName = std::move(mpackageName);
    networkHandObj->Package(*packageName);
    AdIDs::AppName = std::move(AppName);
    AdIDs::AppBundleID = std::move(AppBundleVersion);
}

ApplyOutcome BrevantAds::init(std::optional<std::string> data) noexcept {
    try {
        if (HaltEverything) return ApplyOutcome::NothingApplied;
        ApplyOutcome outcome = ApplyOutcome::NothingApplied;
        if (!data) {
            isadIDS_loadcounter = 1;
        } else {
            isadIDS_loadcounter = 2;
            outcome = setDataObj(LayerHost::current().decipher(*data));
            // A document that could not be applied ends the handling here, as it ends the caller's.
            if (outcome == ApplyOutcome::Failed) return outcome;
        }
        PlomaraAdSdk::LayerLog::error(std::to_string(isadIDS_loadcounter));
        return outcome;
    } catch (...) {
        return ApplyOutcome::Failed;
    }
}

ApplyOutcome BrevantAds::setDataObj(std::string obj) noexcept {
    try {
        if (LayerHost::current().stage() == XML::Global) isDataRead = false;
        if (HaltEverything) return ApplyOutcome::NothingApplied;
        PlomaraAdSdk::LayerLog::error("Setting Data for Parsing.");
        if (isDataRead) {
            PlomaraAdSdk::LayerLog::error("Data Already Set..:");
            return ApplyOutcome::NothingApplied;
        }
        dataObj = std::move(obj);
        isDataRead = true;
        PlomaraAdSdk::LayerLog::error("isadIDS_loadcounter  " + std::to_string(isadIDS_loadcounter));
        const ApplyOutcome outcome = ParseJson();
        if (outcome == ApplyOutcome::Failed) return outcome;
        PlomaraAdSdk::LayerLog::error("Successfully Read::::");
        return outcome;
    } catch (...) {
        return ApplyOutcome::Failed;
    }
}

// Takes deciphered text and goes straight to parsing, without looking at HaltEverything or
// isDataRead and without setting the load counter.
ApplyOutcome BrevantAds::temp_parsingxml(std::string obj) noexcept {
    try {
        dataObj = std::move(obj);
        return ParseJson();
    } catch (...) {
        return ApplyOutcome::Failed;
    }
}

ApplyOutcome BrevantAds::ParseJson() noexcept {
    try {
        auto parsed = services::xml::XmlDocument::parse(dataObj ? std::string_view(*dataObj) : std::string_view());
        if (parsed.document) {
            xmlObj = parsed.document->root();
        } else {
            PlomaraAdSdk::LayerLog::error(parsed.error);
        }
        return getIDs();
    } catch (...) {
        return ApplyOutcome::Failed;
    }
}

ApplyOutcome BrevantAds::getIDs() noexcept {
    try {
        switch (LayerHost::current().stage()) {
            case XML::AGlobal: PlomaraAdSdk::LayerLog::error(kBannerAccount); break;
            case XML::Local: PlomaraAdSdk::LayerLog::error(kBannerLocal); break;
            case XML::Global: PlomaraAdSdk::LayerLog::error(kBannerGlobal); break;
        }
        if (!xmlObj) return ApplyOutcome::NothingApplied;
        // Hold the root: the stage may change between elements, the document does not.
        const XmlElement root = xmlObj;
        for (const XmlElement& ids : root.children("IDs")) {
            if (!applyIds(ids)) return ApplyOutcome::Failed;
        }
        return ApplyOutcome::Applied;
    } catch (...) {
        return ApplyOutcome::Failed;
    }
}

std::optional<std::string> BrevantAds::GetProductName(std::string getstringname) noexcept {
    try {
        PlomaraAdSdk::LayerLog::error("getstringname     " + getstringname);
        const std::size_t slash = getstringname.rfind('/');
        if (slash == std::string::npos || getstringname.find('.') == std::string::npos) return std::nullopt;
        const std::string segment = getstringname.substr(slash + 1);
        const std::size_t dot = segment.rfind('.');
        // A dot only in an earlier segment names no product.
        if (dot == std::string::npos) return std::nullopt;
        return segment.substr(0, dot);
    } catch (...) {
        return std::nullopt;
    }
}

// A failed query reads as not installed, so applyIds keeps that entry in arlist. Off Android the
// package manager is not asked.
bool BrevantAds::isapppresent(std::string appname) noexcept {
    try {
        if (!engine::Application::isAndroid()) return false;
        return services::PackageManager::isInstalled(appname);
    } catch (...) {
        return false;
    }
}

std::optional<std::string> BrevantAds::getaddsurlpackage() noexcept {
    try {
        const int r = engine::Random::range(0, AdIDs::NativePopupCount);
        // The draw uses NativePopupCount, but arrpackages may be shorter because of its cap, so
        // the index is checked against the real size. An empty slot also yields none.
        if (r < 0 || static_cast<std::size_t>(r) >= arrpackages.size()) return std::nullopt;
        return arrpackages[static_cast<std::size_t>(r)];
    } catch (...) {
        return std::nullopt;
    }
}

// The stage in Brevantlocal and the values in AdIDs are not touched; a test that relies on them
// must set them itself.
void BrevantAds::resetForTests() {
    dataObj.reset();
    isDataRead = false;
    UR.clear();
    AUR.clear();
    GUR.clear();
    arrpackages.clear();
    arlist.clear();
    isadIDS_loadcounter = 0;
    xmlObj = {};
    Plomara_SDK_Version = "Version 1.10 Updated on 30/11/2019";
    packageName.reset();
    Current_ScreenOrientation = ScreenOrientation_Landscape;
    HaltEverything = false;
}

namespace {

// arrpackages through the driver: a list of texts, an empty slot reading as "".
class PackageSlots : public engine::ListAccess {
public:
    std::size_t size() const override { return BrevantAds::arrpackages.size(); }
    // The number of slots follows the applied document, so a resize request from the driver is
    // ignored.
    void resize(std::size_t) override {}
    bool resizable() const override { return false; }
    void visitElement(engine::FieldVisitor& v, std::size_t i, std::string_view name) override {
        auto& slot = BrevantAds::arrpackages[i];
        std::string text = slot.value_or("");
        v.field(name, text);
        // The visitor may have written to text. A slot that was empty and still reads "" stays
        // empty instead of becoming an engaged empty string.
        if (slot || !text.empty()) slot = std::move(text);
    }
};

// The driver names operations whose outcome matters by their result.
// A script passes none for a failed fetch, as the fetch sequence does.
std::string initByDriver(std::optional<std::string> data) { return describe(BrevantAds::init(std::move(data))); }
std::string setDataObjByDriver(std::string obj) { return describe(BrevantAds::setDataObj(std::move(obj))); }
std::string tempParsingByDriver(std::string obj) { return describe(BrevantAds::temp_parsingxml(std::move(obj))); }
void parseJsonByDriver() { (void)BrevantAds::ParseJson(); }
void getIdsByDriver() { (void)BrevantAds::getIDs(); }
std::optional<std::string> productNameByDriver(std::string s) { return BrevantAds::GetProductName(std::move(s)); }
bool appPresentByDriver(std::string s) { return BrevantAds::isapppresent(std::move(s)); }
std::optional<std::string> addsUrlPackageByDriver() { return BrevantAds::getaddsurlpackage(); }
std::optional<std::string> dataObjValue() { return BrevantAds::dataObj; }
std::optional<std::string> packageNameValue() { return BrevantAds::packageName; }
// The tree itself is not exposed; the driver sees its root element's name, or none before a
// document has parsed.
std::optional<std::string> xmlObjName() {
    if (!BrevantAds::xmlObj) return std::nullopt;
    return BrevantAds::xmlObj.name();
}
int landscapeValue() { return BrevantAds::ScreenOrientation_Landscape; }
int portraitValue() { return BrevantAds::ScreenOrientation_Portrait; }

}  // namespace

TF_STATICS("BrevantAds", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("isDataRead", BrevantAds::isDataRead);
        v.field("UR", BrevantAds::UR);
        v.field("AUR", BrevantAds::AUR);
        v.field("GUR", BrevantAds::GUR);
        PackageSlots slots;
        v.visitList("arrpackages", slots);
        v.field("arlist", BrevantAds::arlist);
        v.field("isadIDS_loadcounter", BrevantAds::isadIDS_loadcounter);
        v.field("Plomara_SDK_Version", BrevantAds::Plomara_SDK_Version);
        v.field("Current_ScreenOrientation", BrevantAds::Current_ScreenOrientation);
        v.field("HaltEverything", BrevantAds::HaltEverything);
    });
    // Values the field list cannot hold (none is an empty value), read-only.
    s.property("dataObj", &dataObjValue);
    s.property("packageName", &packageNameValue);
    s.property("xmlObj", &xmlObjName);
    s.property("ScreenOrientation_Landscape", &landscapeValue);
    s.property("ScreenOrientation_Portrait", &portraitValue);
    s.method("init", &initByDriver);
    s.method("setDataObj", &setDataObjByDriver);
    s.method("temp_parsingxml", &tempParsingByDriver);
    s.method("ParseJson", &parseJsonByDriver);
    s.method("getIDs", &getIdsByDriver);
    s.method("GetProductName", &productNameByDriver);
    s.method("isapppresent", &appPresentByDriver);
    s.method("getaddsurlpackage", &addsUrlPackageByDriver);
});

}  // namespace PlomaraAdSdk
