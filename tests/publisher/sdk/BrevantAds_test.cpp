// BrevantAds beyond the apply table: product identifiers, the installed check, the empty slots, the halt
// switch, and what the automation driver can reach.

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/ClassInfo.h"
#include "publisher/sdk/PublisherTestState.h"
#include "publisher/sdk/StringCipher.h"

namespace {

using namespace publishertest;
using PlomaraAdSdk::AdIDs;
using PlomaraAdSdk::ApplyOutcome;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::StringCipher;
using PlomaraAdSdk::XML;

// One address and the product name expected from it. An empty product and an absent one differ:
// "/.png" has a name of no characters, whereas an address lacking the slash or the dot has no name
// at all.
struct ProductCase {
    std::string name;
    std::string address;
    std::optional<std::string> product;
};

// Lets gtest print a failing case by its name. It must stay in the namespace of ProductCase, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const ProductCase& c) { return os << c.name; }

// Repeats the resets of PublisherTest because a parameterized fixture has to derive from
// TestWithParam instead.
class ProductNames : public ::testing::TestWithParam<ProductCase> {
protected:
    void SetUp() override { resetPublisherState(); }
    void TearDown() override { resetPublisherState(); }
};

TEST_P(ProductNames, LastSegmentWithoutExtension) {
    const ProductCase& c = GetParam();
    engine::ScopedLogCapture capture;
    EXPECT_EQ(BrevantAds::GetProductName(c.address), c.product);
    // Compares the whole log, so the call must write exactly one line, at error level, with the
    // address as given. This holds for addresses that yield no product too.
    EXPECT_EQ(linesOf(capture), std::vector<std::string>{E("getstringname     " + c.address)});
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ProductNames,
    ::testing::Values(ProductCase{"icon_address", "https://cdn.example/icons/com.plomara.game.png", "com.plomara.game"},
                      ProductCase{"no_case_folding", "https://cdn.example/I/Com.Plomara.PNG", "Com.Plomara"},
                      ProductCase{"last_dot_of_last_segment", "a/b.c/d.e.f", "d.e"},
                      ProductCase{"extension_only", "https://cdn.example/.png", ""},
                      ProductCase{"no_slash", "com.plomara.game.png", std::nullopt},
                      ProductCase{"no_dot", "https://cdn/icons/game", std::nullopt},
                      ProductCase{"dot_only_before_last_segment", "https://cdn.example/icons/game", std::nullopt},
                      ProductCase{"trailing_slash", "https://cdn.example/icons/", std::nullopt},
                      ProductCase{"empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<ProductCase>& info) { return info.param.name; });

using BrevantAdsTest = PublisherTest;

// The package is listed as installed before the platform changes, so the first check differs from
// the second in nothing but the platform. An empty name counts as not installed, and no check
// writes to the log.
TEST_F(BrevantAdsTest, InstalledOnlyOnAndroid) {
    services::PackageManager::setInstalled({"com.plomara.one"});
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(BrevantAds::isapppresent("com.plomara.one"));  // desktop: never installed
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    EXPECT_TRUE(BrevantAds::isapppresent("com.plomara.one"));
    EXPECT_FALSE(BrevantAds::isapppresent("com.plomara.two"));
    EXPECT_FALSE(BrevantAds::isapppresent(""));
    EXPECT_TRUE(capture.texts().empty());
}

TEST_F(BrevantAdsTest, AddsUrlPackageIsAlwaysNone) {
    EXPECT_FALSE(BrevantAds::getaddsurlpackage().has_value());  // no array yet
    // The count of 5 makes five slots without putting anything in them, which takes the draws
    // below past the case of an empty array.
    ASSERT_EQ(BrevantAds::temp_parsingxml("<C><IDs NativePopupCount=\"5\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>"),
              ApplyOutcome::Applied);
    ASSERT_EQ(BrevantAds::arrpackages.size(), 5u);
    // Different seeds vary the slot drawn, so the result does not hang on one lucky index.
    for (int seed = 0; seed < 50; ++seed) {
        engine::Random::seed(static_cast<std::uint64_t>(seed));
        EXPECT_FALSE(BrevantAds::getaddsurlpackage().has_value());
    }
    // A filled slot would be given (nothing in the game fills them): the draw does reach the slots.
    for (auto& slot : BrevantAds::arrpackages) slot = "filled";
    EXPECT_EQ(BrevantAds::getaddsurlpackage(), std::optional<std::string>("filled"));
}

// The count comes from the document, so memory must not grow with it: AdIDs keeps the full number
// while arrpackages stops at kMaxPackageSlots. Entries are not bound by that limit, and
// Package1999999999 is still taken because its number is below the count.
TEST_F(BrevantAdsTest, HugeCountKeepsTheCountButBoundsTheSlots) {
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    // The highest number is written first, so a reader that followed document order would give
    // arlist the other way round.
    const std::string doc = "<C><IDs NativePopupCount=\"2000000000\" Package1999999999=\"https://x.example/a.b.png\" "
                            "Package1=\"https://x.example/c.d.png\" Package02=\"https://x.example/e.f.png\" "
                            "Package2000000001=\"https://x.example/g.h.png\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>";
    ASSERT_EQ(BrevantAds::temp_parsingxml(doc), ApplyOutcome::Applied);
    EXPECT_EQ(AdIDs::NativePopupCount, 2000000000);
    EXPECT_EQ(BrevantAds::arrpackages.size(), BrevantAds::kMaxPackageSlots);
    // Numbered entries up to the count, in number order; "Package02" is padded, the last one past the count.
    EXPECT_EQ(BrevantAds::arlist, (std::vector<std::string>{"https://x.example/c.d.png", "https://x.example/a.b.png"}));
    // GUR holds the address of the last entry taken, here the one with the higher number.
    EXPECT_EQ(BrevantAds::GUR, "https://x.example/a.b.png");
    EXPECT_FALSE(BrevantAds::getaddsurlpackage().has_value());
}

TEST_F(BrevantAdsTest, EntryNamesAreExact) {
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    // Case matters, the number is required, and only ASCII digits count.
    ASSERT_EQ(BrevantAds::temp_parsingxml("<C><IDs NativePopupCount=\"3\" package1=\"https://x.example/a.b.png\" "
                                          "Package=\"https://x.example/c.d.png\" "
                                          "Package\xD9\xA2=\"https://x.example/e.f.png\" "
                                          "Package3=\"https://x.example/g.h.png\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>"),
              ApplyOutcome::Applied);
    EXPECT_EQ(BrevantAds::arlist, std::vector<std::string>{"https://x.example/g.h.png"});
}

TEST_F(BrevantAdsTest, EmptyAttributeValuesAreTaken) {
    // The old value shows that an empty attribute overwrites what was there; skipping empty values
    // would leave "old" in place. The document gives no NativePopupCount and is still applied.
    BrevantAds::UR = "old";
    ASSERT_EQ(BrevantAds::temp_parsingxml("<C><IDs DN=\"\" UR=\"\" AUR=\"\"/></C>"), ApplyOutcome::Applied);
    EXPECT_EQ(BrevantAds::UR, "");
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);
}

// Sets up the state of a global stage after one failed fetch, then checks that neither a good
// document nor a missing one changes it while the switch is on.
TEST_F(BrevantAdsTest, HaltEverythingStopsFetchedDocuments) {
    AGameUtils::Cipher_Passwords = kTestPass;
    BrevantAds::HaltEverything = true;
    // A counter of 1 exposes both kinds of change: an applied account document brings it to 0, and
    // a failed fetch raises it.
    BrevantAds::isadIDS_loadcounter = 1;
    Brevantlocal::xmltype = XML::Global;
    BrevantAds::isDataRead = true;
    engine::ScopedLogCapture capture;
    const std::string doc = "<G><IDs DN=\"d\" UR=\"u\" AUR=\"a\"/></G>";
    // The document is valid and enciphered under the current phrase, so the switch is what stops
    // it and not a decipher or parse error.
    EXPECT_EQ(BrevantAds::init(StringCipher::Encrypt(doc, kTestPass)), ApplyOutcome::NothingApplied);
    EXPECT_EQ(BrevantAds::init(std::nullopt), ApplyOutcome::NothingApplied);
    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, 1);
    EXPECT_TRUE(BrevantAds::isDataRead);  // init stops before setDataObj
    // setDataObj itself still clears the flag in the global stage, then stops.
    EXPECT_EQ(BrevantAds::setDataObj(doc), ApplyOutcome::NothingApplied);
    EXPECT_FALSE(BrevantAds::isDataRead);
    EXPECT_FALSE(BrevantAds::dataObj.has_value());
    // Covers all three halted calls: none of them may log, not even the missing document, which
    // otherwise writes an error line.
    EXPECT_TRUE(capture.texts().empty());
    EXPECT_TRUE(BrevantAds::UR.empty());
    // The local read is not halted.
    Brevantlocal::xmltype = XML::Local;
    EXPECT_EQ(BrevantAds::temp_parsingxml(doc), ApplyOutcome::Applied);
    EXPECT_EQ(BrevantAds::UR, "u");
}

// Tries the flag both ways: set, it does not block the read, and cleared, it is not set by one.
TEST_F(BrevantAdsTest, TempParsingNeitherChecksNorSetsIsDataRead) {
    BrevantAds::isDataRead = true;
    EXPECT_EQ(BrevantAds::temp_parsingxml("<C><IDs DN=\"d\" UR=\"u\" AUR=\"a\"/></C>"), ApplyOutcome::Applied);
    EXPECT_TRUE(BrevantAds::isDataRead);
    BrevantAds::isDataRead = false;
    EXPECT_EQ(BrevantAds::temp_parsingxml("<C/>"), ApplyOutcome::Applied);
    EXPECT_FALSE(BrevantAds::isDataRead);
    // dataObj keeps the raw text of the latest document. This one has no IDs element and still
    // counts as applied.
    EXPECT_EQ(BrevantAds::dataObj, std::optional<std::string>("<C/>"));
}

TEST_F(BrevantAdsTest, OversizedAndDeepDocumentsAreRefusedByTheReader) {
    // Leaves a good tree in xmlObj. Without it there would be no earlier document for the refused
    // one to fall back on.
    ASSERT_EQ(BrevantAds::temp_parsingxml("<C><IDs NativePopupCount=\"0\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>"),
              ApplyOutcome::Applied);
    // The first read moved the stage to AGlobal. Going back to Local makes the second move visible
    // in the check below.
    Brevantlocal::xmltype = XML::Local;
    engine::ScopedLogCapture capture;
    std::string deep;
    // Opens 100000 elements and closes none. The reader must turn this down with an error;
    // descending once per level without a limit could exhaust the stack.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_EQ(BrevantAds::temp_parsingxml(deep), ApplyOutcome::Applied);  // parse error: the previous one again
    const auto texts = capture.texts();
    // ASSERT is needed here because front() on an empty vector is undefined.
    ASSERT_FALSE(texts.empty());
    EXPECT_THAT(texts.front(), ::testing::Not(::testing::IsEmpty()));
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);
    // The root is still that of the first document, which shows that the refused text did not
    // replace the tree.
    EXPECT_EQ(BrevantAds::xmlObj.name(), "C");
}

// Fills as much state as it can through a real document and a few direct writes, then checks the
// start values. A static added to these classes needs a reset in resetForTests, or its value leaks
// from one test into the next.
TEST_F(BrevantAdsTest, ResetRestoresTheStartState) {
    AGameUtils::Cipher_Passwords = kTestPass;
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    ASSERT_EQ(BrevantAds::temp_parsingxml("<C><IDs NativePopupCount=\"1\" Package1=\"h/x.y.png\" DN=\"d\" UR=\"u\" "
                                          "AUR=\"a\"/></C>"),
              ApplyOutcome::Applied);
    BrevantAds::HaltEverything = true;
    BrevantAds::packageName = "p";
    BrevantAds::Current_ScreenOrientation = BrevantAds::ScreenOrientation_Portrait;
    resetPublisherState();
    EXPECT_FALSE(BrevantAds::dataObj.has_value());
    EXPECT_FALSE(BrevantAds::xmlObj);
    EXPECT_TRUE(BrevantAds::arlist.empty());
    EXPECT_TRUE(BrevantAds::arrpackages.empty());
    EXPECT_TRUE(BrevantAds::UR.empty() && BrevantAds::AUR.empty() && BrevantAds::GUR.empty());
    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, 0);
    EXPECT_FALSE(BrevantAds::HaltEverything);
    EXPECT_FALSE(BrevantAds::packageName.has_value());
    // The start values are written out here instead of being read before the change, so a reset to
    // a different default is noticed too.
    EXPECT_EQ(BrevantAds::Current_ScreenOrientation, 1);
    EXPECT_EQ(BrevantAds::Plomara_SDK_Version, "Version 1.10 Updated on 30/11/2019");
    EXPECT_EQ(AdIDs::NativePopupCount, 0);
    EXPECT_EQ(Brevantlocal::xmltype, XML::Local);
    EXPECT_TRUE(Brevantlocal::onetimecall);
    EXPECT_TRUE(Brevantlocal::onetimetimer);
    EXPECT_TRUE(AGameUtils::MORE_APPS_DN.empty());
    EXPECT_TRUE(AGameUtils::Cipher_Passwords.empty());
}

// ---- what the automation driver reaches ----

class NameLister : public engine::FieldVisitorBase {
public:
    std::vector<std::string> names;
    void visit(std::string_view n, bool&) override { names.emplace_back(n); }
    void visit(std::string_view n, int&) override { names.emplace_back(n); }
    void visit(std::string_view n, std::string&) override { names.emplace_back(n); }
    void visitEnum(std::string_view n, int&, const engine::EnumInfo&) override { names.emplace_back(n); }
    void visitList(std::string_view n, engine::ListAccess&) override { names.emplace_back(n); }
};

// An unknown class is reported and gives an empty list. EXPECT is used because a gtest ASSERT
// can't return from a function with a result. visitFields may be unset, hence the second test.
std::vector<std::string> fieldsOf(const char* cls) {
    const engine::StaticClassInfo* info = engine::StaticClassInfo::find(cls);
    EXPECT_NE(info, nullptr) << cls;
    NameLister lister;
    if (info && info->visitFields) info->visitFields(lister);
    return lister.names;
}

// An unknown class gives an empty list without a report. A check that a name is absent would pass
// on such a list, so callers making one should also assert that the class is found.
std::vector<std::string> methodsOf(const char* cls) {
    std::vector<std::string> names;
    if (const engine::StaticClassInfo* info = engine::StaticClassInfo::find(cls)) {
        for (const auto& [name, m] : info->methods.all()) names.push_back(name);
    }
    return names;
}

TEST_F(BrevantAdsTest, StaticsAreRegisteredForTheDriver) {
    using ::testing::IsSupersetOf;
    using ::testing::UnorderedElementsAre;
    EXPECT_THAT(fieldsOf("BrevantAds"),
                UnorderedElementsAre("isDataRead", "UR", "AUR", "GUR", "arrpackages", "arlist", "isadIDS_loadcounter",
                                     "Plomara_SDK_Version", "Current_ScreenOrientation", "HaltEverything"));
    EXPECT_THAT(methodsOf("BrevantAds"),
                UnorderedElementsAre("dataObj", "packageName", "xmlObj", "ScreenOrientation_Landscape",
                                     "ScreenOrientation_Portrait", "init", "setDataObj", "temp_parsingxml",
                                     "ParseJson", "getIDs", "GetProductName", "isapppresent", "getaddsurlpackage"));
    EXPECT_THAT(fieldsOf("AdIDs"), UnorderedElementsAre("NativePopupCount", "AppName", "AppBundleID"));
    EXPECT_THAT(fieldsOf("UtilsSdk"), UnorderedElementsAre("isDebugOn", "appRateKey"));
    EXPECT_THAT(methodsOf("UtilsSdk"),
                IsSupersetOf({"Log", "isInternetConnected", "getBooleanValue", "setBooleanValue", "getStringValue",
                              "setStringValue", "getIntValue", "setIntValue", "setAdID", "getAdID", "isRated",
                              "setRating"}));
    EXPECT_THAT(fieldsOf("Brevantlocal"), UnorderedElementsAre("xmltype", "onetimecall", "onetimetimer"));
    EXPECT_THAT(fieldsOf("AGameUtils"),
                UnorderedElementsAre("PRODUCT_NAME", "PACKAGE_NAME", "EMAIL_VERSION", "EMAIL_ID", "MORE_APPS_DN",
                                     "ConnectivityProbeURL", "StoreDetailsPage", "StoreSearchPage"));
}

TEST_F(BrevantAdsTest, ThePassPhraseIsNotReachableByName) {
    // A known phrase must be in place first, because the loop looks for a leak by comparing
    // returned text with it.
    AGameUtils::Cipher_Passwords = kTestPass;
    for (const char* cls : {"AGameUtils", "BrevantAds", "UtilsSdk", "AdIDs", "Brevantlocal"}) {
        EXPECT_THAT(fieldsOf(cls), ::testing::Not(::testing::Contains("Cipher_Passwords"))) << cls;
        EXPECT_THAT(methodsOf(cls), ::testing::Not(::testing::Contains("Cipher_Passwords"))) << cls;
        // No zero-argument property hands out the phrase under another name either.
        const engine::StaticClassInfo* info = engine::StaticClassInfo::find(cls);
        ASSERT_NE(info, nullptr);
        for (const auto& [name, m] : info->methods.all()) {
            // Takes methods that can be called with no arguments and are declared to return text.
            // The others can't be called this way or can't give back the phrase as a string.
            if (!m.params.empty() || !m.invoke || m.result != engine::ValueKind::String) continue;
            if (name == "getIDs" || name == "ParseJson") continue;
            // There is no object to pass for a static, so the first argument is null.
            const engine::Value v = m.invoke(nullptr, {});
            // A method's value can also be None, as getaddsurlpackage shows below, so the kind is
            // checked before the text is read.
            if (v.kind == engine::ValueKind::String) {
                EXPECT_NE(v.s, kTestPass) << cls << "." << name;
            }
        }
    }
}

TEST_F(BrevantAdsTest, DriverCallsReportTheOutcome) {
    const engine::StaticClassInfo* info = engine::StaticClassInfo::find("BrevantAds");
    ASSERT_NE(info, nullptr);
    const engine::MethodInfo* temp = info->methods.find("temp_parsingxml");
    ASSERT_NE(temp, nullptr);
    const engine::Value good[] = {std::string("<C><IDs NativePopupCount=\"1\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>")};
    // The outcome comes back as its name in text form, and text() puts quotes around it, which is
    // why the expected strings contain quotes of their own.
    EXPECT_EQ(temp->invoke(nullptr, good).text(), "\"Applied\"");
    const engine::Value bad[] = {std::string("<C><IDs NativePopupCount=\"x\"/></C>")};
    EXPECT_EQ(temp->invoke(nullptr, bad).text(), "\"Failed\"");
    const engine::MethodInfo* name = info->methods.find("xmlObj");
    ASSERT_NE(name, nullptr);
    // Both documents have the root C, so this holds whichever of the two trees is kept after the
    // failed call.
    EXPECT_EQ(name->invoke(nullptr, {}).text(), "\"C\"");
    const engine::MethodInfo* slots = info->methods.find("getaddsurlpackage");
    ASSERT_NE(slots, nullptr);
    // The good document made one slot and left it empty. The absent result reaches the driver as
    // None, not as an empty string.
    EXPECT_EQ(slots->invoke(nullptr, {}).kind, engine::ValueKind::None);
}

}  // namespace
