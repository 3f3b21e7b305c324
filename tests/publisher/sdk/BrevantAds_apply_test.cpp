// The apply rules of the configuration documents, as a table of cases run on both platforms: each case sets
// the stage and counter, hands documents in the way the game does (the local read, a fetched outcome), and
// checks the resulting state and every log line, with its level, in order.

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "publisher/sdk/StringCipher.h"
#include "publisher/sdk/PublisherTestState.h"

namespace {

using namespace publishertest;
using PlomaraAdSdk::AdIDs;
using PlomaraAdSdk::ApplyOutcome;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::StringCipher;
using PlomaraAdSdk::XML;
using Lines = std::vector<std::string>;

enum class Platform { Android, Desktop };

const char* const kBannerLocal = "]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";
const char* const kBannerAccount = "]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]";
const char* const kBannerGlobal = "]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";

const std::string kIcons = "https://cdn.plomara.example/icons/";
const std::string kOne = kIcons + "com.plomara.one.png";
const std::string kTwo = kIcons + "com.plomara.two.png";
const std::string kThree = kIcons + "com.plomara.three.png";
const std::string kGlobalUrl = "https://ads.plomara.example/global.xml";
const std::string kAccountUrl = "https://ads.plomara.example/account.xml";

// The local document: three numbered entries declared, numbers 1 and 3 given.
const std::string kLocalDoc = "<Config><IDs NativePopupCount=\"3\" Package1=\"" + kOne + "\" Package3=\"" + kThree +
                              "\" DN=\"Plomara Games\" UR=\"" + kGlobalUrl + "\" AUR=\"" + kAccountUrl +
                              "\"/></Config>";
// An account document: entries only, no "DN", "UR" or "AUR".
const std::string kAccountDoc =
    "<Account><IDs NativePopupCount=\"1\" Package1=\"" + kTwo + "\"/></Account>";
// A global document with new addresses and name.
const std::string kGlobalDoc = "<Global><IDs NativePopupCount=\"2\" Package1=\"" + kThree + "\" Package2=\"" + kOne +
                               "\" DN=\"Plomara Studio\" UR=\"https://g2.example/g.xml\" AUR=\"https://g2.example/a.xml\"/>"
                               "</Global>";

struct Step {
    enum Kind {
        LocalRead,     // temp_parsingxml of the text deciphered with the game's pass phrase (as the local read does)
        LocalPlain,    // temp_parsingxml of the text as it is
        Fetched,       // init with the text enciphered under `pass`
        FetchFailed,   // init with no data
    } kind;
    std::string text;
    std::string pass = kTestPass;
};

struct Start {
    XML stage = XML::Local;
    int counter = 0;
    bool isDataRead = false;
    std::vector<std::string> installed = {};
    std::vector<std::string> arlist = {};  // left over from before
    std::vector<Step> before = {};         // applied before the log is recorded
};

struct Expect {
    std::vector<ApplyOutcome> outcomes;
    XML stage;
    int counter;
    bool isDataRead;
    std::vector<std::string> arlist;
    int nativePopupCount;
    std::size_t slots;
    std::string UR, AUR, DN;
    Lines log;
};

struct Case {
    std::string name;
    Platform platform;
    Start start;
    std::vector<Step> steps;
    Expect expect;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

ApplyOutcome run(const Step& step) {
    switch (step.kind) {
        case Step::LocalRead:
            return BrevantAds::temp_parsingxml(
                StringCipher::Decrypt(StringCipher::Encrypt(step.text, step.pass), AGameUtils::Cipher_Passwords));
        case Step::LocalPlain: return BrevantAds::temp_parsingxml(step.text);
        case Step::Fetched: return BrevantAds::init(StringCipher::Encrypt(step.text, step.pass));
        case Step::FetchFailed: return BrevantAds::init(std::nullopt);
    }
    return ApplyOutcome::Failed;
}

// ---- expected log pieces ----

Lines cat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Lines idsHead(int count) {
    return {N("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - "),
            N("AdIDs.NativePopupCount = " + std::to_string(count))};
}

// The entries an "IDs" element lists (present ones, in number order), as each platform logs them.
Lines entries(Platform p, const std::vector<std::string>& addresses) {
    // The desktop builds the list too (nothing counts as installed there), after saying it is not Android.
    Lines out;
    if (p == Platform::Desktop) out.push_back(E("Else Android AdIcon"));
    for (const auto& a : addresses) out.push_back(E("getstringname     " + a));
    return out;
}

Lines fetchHead(int counter) {
    return {E("Setting Data for Parsing."), E("isadIDS_loadcounter  " + std::to_string(counter))};
}

Lines fetchTail(int counterAfter) { return {E("Successfully Read::::"), E(std::to_string(counterAfter))}; }

// What the local document's application logs under the local stage.
Lines localDocLines(Platform p) {
    return cat({{E(kBannerLocal)}, idsHead(3), entries(p, {kOne, kThree}), {E("XML Type Changed Local to AGlobal")}});
}

// The candidate list each platform builds: the same, unless the desktop's differs because no app counts as
// installed there.
std::vector<std::string> onAndroid(Platform p, std::vector<std::string> android,
                                   std::optional<std::vector<std::string>> desktop = std::nullopt) {
    return p == Platform::Android || !desktop ? android : *desktop;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Platform p : {Platform::Android, Platform::Desktop}) {
        const std::string suffix = p == Platform::Android ? "_android" : "_desktop";
        auto add = [&](Case c) {
            c.name += suffix;
            c.platform = p;
            all.push_back(std::move(c));
        };

        // Number 2 is declared but absent: skipped. Off Android the list is not built and keeps what it held.
        add({"local_count3_entries1and3", p, {.arlist = {"left-over"}}, {{Step::LocalRead, kLocalDoc}},
             {{ApplyOutcome::Applied}, XML::AGlobal, 0, false, onAndroid(p, {kOne, kThree}), 3, 3,
              kGlobalUrl, kAccountUrl, "Plomara Games", localDocLines(p)}});

        // Without "/" or without "." there is no product; a dot only in the host names none either.
        {
            const std::string noSlash = "com.plomara.noslash.png";
            const std::string noDot = "https://cdn/icons/nodot";
            const std::string dotInHostOnly = "https://cdn.plomara.example/icons/nodot";
            const std::string good = kIcons + "com.plomara.good.png";
            const std::string doc = "<C><IDs NativePopupCount=\"4\" Package1=\"" + noSlash + "\" Package2=\"" + noDot +
                                    "\" Package3=\"" + dotInHostOnly + "\" Package4=\"" + good +
                                    "\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>";
            add({"addresses_without_slash_or_dot", p, {}, {{Step::LocalRead, doc}},
                 {{ApplyOutcome::Applied}, XML::AGlobal, 0, false, onAndroid(p, {good}), 4, 4, "u", "a", "d",
                  cat({{E(kBannerLocal)}, idsHead(4), entries(p, {noSlash, noDot, dotInHostOnly, good}),
                       {E("XML Type Changed Local to AGlobal")}})}});
        }

        // An installed app is never promoted (the device reports installs only on Android).
        add({"installed_apps_skipped", p, {.installed = {"com.plomara.one"}}, {{Step::LocalRead, kLocalDoc}},
             {{ApplyOutcome::Applied}, XML::AGlobal, 0, false,
              onAndroid(p, {kThree}, std::vector<std::string>{kOne, kThree}), 3, 3, kGlobalUrl, kAccountUrl,
              "Plomara Games", localDocLines(p)}});

        // The same address twice enters twice, in number order (not attribute order).
        {
            const std::string doc = "<C><IDs Package3=\"" + kTwo + "\" Package2=\"" + kOne + "\" Package1=\"" + kOne +
                                    "\" NativePopupCount=\"3\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>";
            add({"duplicates_kept", p, {}, {{Step::LocalRead, doc}},
                 {{ApplyOutcome::Applied}, XML::AGlobal, 0, false, onAndroid(p, {kOne, kOne, kTwo}), 3, 3, "u", "a",
                  "d",
                  cat({{E(kBannerLocal)}, idsHead(3), entries(p, {kOne, kOne, kTwo}),
                       {E("XML Type Changed Local to AGlobal")}})}});
        }

        // An account document needs no "DN", "UR" or "AUR": applied in full, the stage moves on to Global, the
        // counter back to 0, and the addresses of the local document stay.
        add({"account_without_DN_UR_AUR", p, {.before = {{Step::LocalRead, kLocalDoc}}}, {{Step::Fetched, kAccountDoc}},
             {{ApplyOutcome::Applied}, XML::Global, 0, true, onAndroid(p, {kTwo}), 1, 1, kGlobalUrl, kAccountUrl,
              "Plomara Games",
              cat({fetchHead(2), {E(kBannerAccount)}, idsHead(1), entries(p, {kTwo}), {E("Acount type complete")},
                   fetchTail(0)})}});

        // The global document: accepted again (the stage clears isDataRead), its addresses and name taken.
        add({"global_document", p,
             {.before = {{Step::LocalRead, kLocalDoc}, {Step::Fetched, kAccountDoc}}},
             {{Step::Fetched, kGlobalDoc}},
             {{ApplyOutcome::Applied}, XML::Global, 2, true, onAndroid(p, {kThree, kOne}), 2, 2,
              "https://g2.example/g.xml", "https://g2.example/a.xml", "Plomara Studio",
              cat({fetchHead(2), {E(kBannerGlobal)}, idsHead(2), entries(p, {kThree, kOne}),
                   {E("Globalxml type complete")}, fetchTail(2)})}});

        // A second "IDs" element is applied under the stage the first one moved to: in the account stage it
        // needs no addresses.
        {
            const std::string doc = "<C><IDs NativePopupCount=\"1\" Package1=\"" + kOne +
                                    "\" DN=\"first\" UR=\"u1\" AUR=\"a1\"/><IDs NativePopupCount=\"2\" Package2=\"" +
                                    kTwo + "\"/></C>";
            add({"second_IDs_under_account_stage", p, {}, {{Step::LocalRead, doc}},
                 {{ApplyOutcome::Applied}, XML::AGlobal, 0, false, onAndroid(p, {kTwo}), 2, 2, "u1", "a1", "first",
                  cat({{E(kBannerLocal)}, idsHead(1), entries(p, {kOne}), {E("XML Type Changed Local to AGlobal")},
                       idsHead(2), entries(p, {kTwo})})}});
        }
        // ... and in the global stage it needs them: the second element of an account document fails there.
        {
            const std::string doc = "<A><IDs NativePopupCount=\"1\" Package1=\"" + kTwo +
                                    "\"/><IDs NativePopupCount=\"1\" Package1=\"" + kThree + "\"/></A>";
            add({"second_IDs_under_global_stage", p, {.before = {{Step::LocalRead, kLocalDoc}}}, {{Step::Fetched, doc}},
                 {{ApplyOutcome::Failed}, XML::Global, 0, true, onAndroid(p, {kThree}), 1, 1, kGlobalUrl, kAccountUrl,
                  "Plomara Games",
                  cat({fetchHead(2), {E(kBannerAccount)}, idsHead(1), entries(p, {kTwo}), {E("Acount type complete")},
                       idsHead(1), entries(p, {kThree})})}});
        }

        // A fetched text that does not parse: the parser's message, then the local document again, now under
        // the account stage (no addresses read), which moves the stage on.
        add({"unparsable_reapplies_previous", p, {.before = {{Step::LocalRead, kLocalDoc}}},
             {{Step::Fetched, "<Config><IDs NativePopupCount=\"1\""}},
             {{ApplyOutcome::Applied}, XML::Global, 0, true, onAndroid(p, {kOne, kThree}), 3, 3, kGlobalUrl,
              kAccountUrl, "Plomara Games",
              cat({fetchHead(2), {E("Error parsing start element tag")}, {E(kBannerAccount)}, idsHead(3),
                   entries(p, {kOne, kThree}), {E("Acount type complete")}, fetchTail(0)})}});

        // Nothing has parsed yet: nothing is applied and the stage stays.
        add({"unparsable_without_previous", p, {.arlist = {"left-over"}}, {{Step::LocalPlain, "not a document"}},
             {{ApplyOutcome::NothingApplied}, XML::Local, 0, false, {"left-over"}, 0, 0, "", "", "",
              {E("No document element found"), E(kBannerLocal)}}});

        // A second fetched document in the account stage is refused; the counter stays 2.
        add({"fetched_refused_while_isDataRead", p, {.stage = XML::AGlobal, .counter = 2, .isDataRead = true},
             {{Step::Fetched, kAccountDoc}},
             {{ApplyOutcome::NothingApplied}, XML::AGlobal, 2, true, {}, 0, 0, "", "", "",
              {E("Setting Data for Parsing."), E("Data Already Set..:"), E("2")}}});

        // A fetch that failed: counter 1, nothing else.
        add({"fetch_failed", p, {.before = {{Step::LocalRead, kLocalDoc}}},
             {{Step::FetchFailed, ""}},
             {{ApplyOutcome::NothingApplied}, XML::AGlobal, 1, false, onAndroid(p, {kOne, kThree}), 3, 3, kGlobalUrl,
              kAccountUrl, "Plomara Games", {E("1")}}});

        // Under a wrong pass phrase every document deciphers to "" and is not applied, local or fetched.
        add({"wrong_pass_phrase_local", p, {}, {{Step::LocalRead, kLocalDoc, "WrongPhrase12345"}},
             {{ApplyOutcome::NothingApplied}, XML::Local, 0, false, {}, 0, 0, "", "", "",
              {E("No document element found"), E(kBannerLocal)}}});
        add({"wrong_pass_phrase_fetched", p, {.stage = XML::AGlobal},
             {{Step::Fetched, kAccountDoc, "WrongPhrase12345"}},
             {{ApplyOutcome::NothingApplied}, XML::AGlobal, 2, true, {}, 0, 0, "", "", "",
              cat({fetchHead(2), {E("No document element found"), E(kBannerAccount)}, fetchTail(2)})}});

        // A required attribute missing in the local stage: application stops there, the entries already taken
        // stay, the stage does not advance.
        {
            const std::string doc =
                "<C><IDs NativePopupCount=\"1\" Package1=\"" + kOne + "\" UR=\"u\" AUR=\"a\"/></C>";
            add({"local_without_DN", p, {.arlist = {"left-over"}}, {{Step::LocalRead, doc}},
                 {{ApplyOutcome::Failed}, XML::Local, 0, false, onAndroid(p, {kOne}), 1, 1, "", "", "",
                  cat({{E(kBannerLocal)}, idsHead(1), entries(p, {kOne})})}});
        }
        {
            const std::string doc = "<C><IDs DN=\"name\" AUR=\"a\"/></C>";
            add({"local_without_UR_keeps_DN", p, {}, {{Step::LocalRead, doc}},
                 {{ApplyOutcome::Failed}, XML::Local, 0, false, {}, 0, 0, "", "", "name",
                  cat({{E(kBannerLocal)}, idsHead(0), entries(p, {})})}});
        }
        {
            const std::string doc = "<G><IDs NativePopupCount=\"1\" Package1=\"" + kTwo + "\" DN=\"n\" UR=\"u\"/></G>";
            add({"global_without_AUR", p, {.stage = XML::Global}, {{Step::Fetched, doc}},
                 {{ApplyOutcome::Failed}, XML::Global, 2, true, onAndroid(p, {kTwo}), 1, 1, "u", "", "n",
                  cat({fetchHead(2), {E(kBannerGlobal)}, idsHead(1), entries(p, {kTwo})})}});
        }

        // A count that is not a decimal integer stops before the count is taken; an earlier element stays.
        {
            const std::string doc = "<C><IDs NativePopupCount=\"1\" Package1=\"" + kOne +
                                    "\" DN=\"d\" UR=\"u\" AUR=\"a\"/><IDs NativePopupCount=\"two\"/></C>";
            add({"count_not_an_integer", p, {}, {{Step::LocalRead, doc}},
                 {{ApplyOutcome::Failed}, XML::AGlobal, 0, false, onAndroid(p, {kOne}), 1, 1, "u", "a", "d",
                  cat({{E(kBannerLocal)}, idsHead(1), entries(p, {kOne}), {E("XML Type Changed Local to AGlobal")},
                       {N("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ")}})}});
        }

        // No "IDs" as a direct child of the root: only the banner.
        add({"no_IDs_element", p, {}, {{Step::LocalRead, "<C><Wrap><IDs DN=\"d\" UR=\"u\" AUR=\"a\"/></Wrap></C>"}},
             {{ApplyOutcome::Applied}, XML::Local, 0, false, {}, 0, 0, "", "", "", {E(kBannerLocal)}}});

        // The local document read again while the stage is already AGlobal (counter 0): applied, no move.
        add({"local_document_in_account_stage", p, {.stage = XML::AGlobal}, {{Step::LocalRead, kLocalDoc}},
             {{ApplyOutcome::Applied}, XML::AGlobal, 0, false, onAndroid(p, {kOne, kThree}), 3, 3, "", "", "",
              cat({{E(kBannerAccount)}, idsHead(3), entries(p, {kOne, kThree})})}});
    }
    return all;
}

class ApplyCases : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        resetPublisherState();
        AGameUtils::Cipher_Passwords = kTestPass;
    }
    void TearDown() override { resetPublisherState(); }
};

TEST_P(ApplyCases, StateAndLog) {
    const Case& c = GetParam();
    engine::Application::setPlatform(c.platform == Platform::Android ? engine::RuntimePlatform::Android
                                                                     : engine::RuntimePlatform::Desktop);
    services::PackageManager::setInstalled(c.start.installed);
    Brevantlocal::xmltype = c.start.stage;
    BrevantAds::isadIDS_loadcounter = c.start.counter;
    BrevantAds::isDataRead = c.start.isDataRead;
    BrevantAds::arlist = c.start.arlist;
    for (const Step& s : c.start.before) ASSERT_EQ(run(s), ApplyOutcome::Applied) << "set-up step of " << c.name;

    engine::ScopedLogCapture capture;
    std::vector<ApplyOutcome> outcomes;
    for (const Step& s : c.steps) outcomes.push_back(run(s));

    const Expect& x = c.expect;
    EXPECT_EQ(linesOf(capture), x.log);
    EXPECT_EQ(outcomes, x.outcomes);
    EXPECT_EQ(Brevantlocal::xmltype, x.stage);
    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, x.counter);
    EXPECT_EQ(BrevantAds::isDataRead, x.isDataRead);
    EXPECT_EQ(BrevantAds::arlist, x.arlist);
    EXPECT_EQ(AdIDs::NativePopupCount, x.nativePopupCount);
    EXPECT_EQ(BrevantAds::arrpackages.size(), x.slots);
    for (const auto& slot : BrevantAds::arrpackages) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(BrevantAds::UR, x.UR);
    EXPECT_EQ(BrevantAds::AUR, x.AUR);
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, x.DN);
    EXPECT_FALSE(BrevantAds::getaddsurlpackage().has_value());
}

INSTANTIATE_TEST_SUITE_P(Documents, ApplyCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// ---- "NativePopupCount": what a decimal integer is ----

struct CountCase {
    std::string name;
    std::optional<std::string> text;  // none: the attribute is absent
    std::optional<int> value;         // none: not a decimal integer
    bool applies;                     // a negative count is read, logged, and then stops the element
};

std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.name; }

class CountCases : public ::testing::TestWithParam<std::tuple<CountCase, Platform>> {
protected:
    void SetUp() override { resetPublisherState(); }
    void TearDown() override { resetPublisherState(); }
};

TEST_P(CountCases, ReadOrRefused) {
    const auto& [c, platform] = GetParam();
    engine::Application::setPlatform(platform == Platform::Android ? engine::RuntimePlatform::Android
                                                                   : engine::RuntimePlatform::Desktop);
    AdIDs::NativePopupCount = 42;
    std::string doc = "<C><IDs ";
    if (c.text) doc += "NativePopupCount=\"" + *c.text + "\" ";
    doc += "Package1=\"" + kOne + "\" DN=\"d\" UR=\"u\" AUR=\"a\"/></C>";

    engine::ScopedLogCapture capture;
    const ApplyOutcome outcome = BrevantAds::temp_parsingxml(doc);
    const Lines popupList = {E(kBannerLocal), N("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ")};
    if (!c.value) {
        EXPECT_EQ(outcome, ApplyOutcome::Failed);
        EXPECT_EQ(linesOf(capture), popupList);
        EXPECT_EQ(AdIDs::NativePopupCount, 42);
        EXPECT_EQ(Brevantlocal::xmltype, XML::Local);
        return;
    }
    EXPECT_EQ(AdIDs::NativePopupCount, *c.value);
    const Lines counted = cat({popupList, {N("AdIDs.NativePopupCount = " + std::to_string(*c.value))}});
    if (!c.applies) {
        EXPECT_EQ(outcome, ApplyOutcome::Failed);
        EXPECT_EQ(linesOf(capture), counted);
        EXPECT_EQ(Brevantlocal::xmltype, XML::Local);
        EXPECT_TRUE(BrevantAds::UR.empty());
        return;
    }
    EXPECT_EQ(outcome, ApplyOutcome::Applied);
    const std::vector<std::string> one = *c.value >= 1 ? std::vector<std::string>{kOne} : std::vector<std::string>{};
    EXPECT_EQ(linesOf(capture),
              cat({counted, entries(platform, one), {E("XML Type Changed Local to AGlobal")}}));
    EXPECT_EQ(BrevantAds::arlist, one);
    EXPECT_EQ(BrevantAds::arrpackages.size(),
              std::min<std::size_t>(static_cast<std::size_t>(*c.value), BrevantAds::kMaxPackageSlots));
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);
    EXPECT_FALSE(BrevantAds::getaddsurlpackage().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CountCases,
    ::testing::Combine(::testing::Values(CountCase{"absent", std::nullopt, 0, true}, CountCase{"zero", "0", 0, true},
                                         CountCase{"plain", "3", 3, true},
                                         CountCase{"spaces_around", " \t3 ", 3, true},
                                         CountCase{"plus_sign", "+3", 3, true},
                                         CountCase{"leading_zeros", "007", 7, true},
                                         CountCase{"minus_zero", "-0", 0, true},
                                         CountCase{"int_max", "2147483647", 2147483647, true},
                                         CountCase{"negative", "-1", -1, false},
                                         CountCase{"int_min", "-2147483648", -2147483647 - 1, false},
                                         CountCase{"empty", "", std::nullopt, false},
                                         CountCase{"only_spaces", "   ", std::nullopt, false},
                                         CountCase{"word", "two", std::nullopt, false},
                                         CountCase{"fraction", "3.0", std::nullopt, false},
                                         CountCase{"hexadecimal", "0x3", std::nullopt, false},
                                         CountCase{"trailing_letter", "3a", std::nullopt, false},
                                         CountCase{"sign_only", "+", std::nullopt, false},
                                         CountCase{"space_after_sign", "- 3", std::nullopt, false},
                                         CountCase{"two_signs", "+-3", std::nullopt, false},
                                         CountCase{"space_inside", "1 2", std::nullopt, false},
                                         CountCase{"above_int_max", "2147483648", std::nullopt, false},
                                         CountCase{"below_int_min", "-2147483649", std::nullopt, false},
                                         CountCase{"far_too_long", "99999999999999999999999", std::nullopt, false},
                                         CountCase{"arabic_indic_digit", "\xD9\xA3", std::nullopt, false},
                                         CountCase{"fullwidth_digit", "\xEF\xBC\x93", std::nullopt, false}),
                       ::testing::Values(Platform::Android, Platform::Desktop)),
    [](const ::testing::TestParamInfo<std::tuple<CountCase, Platform>>& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == Platform::Android ? "_android" : "_desktop");
    });

}  // namespace
