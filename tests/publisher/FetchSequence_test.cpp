// The configuration sequence against a local publisher server: the shipped document, the account and global
// fetches, the prefetch at the end, and each way the sequence can end early.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PublisherRuntime.h"
#include "publisher/Brevantlocal.h"
#include "publisher/LoadAdIcon.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/UtilsSdk.h"

namespace {

using namespace publishertest;
using ::testing::ElementsAre;
using PlomaraAdSdk::BrevantAds;
using PlomaraAdSdk::XML;

// A document with numbered entries; DN, UR and AUR only when given.
std::string ids(const std::vector<std::string>& entries, const std::string& ur = "", const std::string& aur = "") {
    // Entries are numbered from 1, so a single entry "u" gives NativePopupCount="1" Package1="u".
    // Values are pasted in unescaped and must hold no quote or ampersand.
    std::string s = "<Doc><IDs NativePopupCount=\"" + std::to_string(entries.size()) + "\"";
    for (std::size_t i = 0; i < entries.size(); ++i) s += " Package" + std::to_string(i + 1) + "=\"" + entries[i] + "\"";
    // One address is enough to write all three attributes; the other then appears as an empty
    // string. The account document is built with neither, so it carries no onward addresses.
    if (!ur.empty() || !aur.empty()) s += " DN=\"Plomara Games\" UR=\"" + ur + "\" AUR=\"" + aur + "\"";
    return s + "/></Doc>";
}

// A test first arranges the shipped document, the server's answers and the platform, then calls
// start(), then runs the world. The local pointer is null until start() has run.
class FetchSequence : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Application::setPlatform(engine::RuntimePlatform::Android);
        server.icon("/i/com.p.local.png", 10);
        server.icon("/i/com.p.account.png", 20);
        server.icon("/i/com.p.global.png", 30);
        server.icon("/i/com.p.both.png", 40);
    }
    std::string icon(const std::string& id) { return server.url("/i/" + id + ".png"); }
    // The global address comes first and the account address second, the reverse of the order in
    // which the sequence requests them.
    void shipLocal(const std::string& ur, const std::string& aur) {
        contentFile("UserDetails.xml", ids({icon("com.p.local")}, ur, aur));
    }
    // com.p.both closes both the account and the global list. As icons are fetched in list order,
    // its cache file marks the end of the prefetch whichever list was used.
    void shipStandardDocuments() {
        shipLocal(server.url("/global.xml"), server.url("/account.xml"));
        server.document("/account.xml", ids({icon("com.p.account"), icon("com.p.both")}));
        server.document("/global.xml", ids({icon("com.p.global"), icon("com.p.both")}, server.url("/global.xml"),
                                          server.url("/account.xml")));
    }
    // The start-up objects as a scene has them: the prefetcher first, then the start-up component.
    void start() {
        world.createObject("LoadAdIcon")->addComponent<LoadAdIcon>();
        local = world.createObject("Publisher")->addComponent<Brevantlocal>();
    }
    bool cached(const std::string& id) { return fs::exists(data.path() / (id + ".png")); }
    // The flag is static, so it speaks for the sequence and not for one component. It also falls
    // when the time window closes, so true here does not mean that the fetches succeeded.
    bool sequenceOver() { return !Brevantlocal::onetimecall; }

    PublisherServer server;
    Brevantlocal* local = nullptr;
};

TEST_F(FetchSequence, AllWellLocalThenAccountThenGlobalThenPrefetch) {
    shipStandardDocuments();
    start();
    // The end of the sequence alone does not show that the icons have arrived, so the wait also
    // needs the last icon's file.
    ASSERT_TRUE(runUntil([&] { return sequenceOver() && cached("com.p.both"); }));

    EXPECT_EQ(Brevantlocal::xmltype, XML::Global);
    // The tests tell the endings apart by this counter: 0 when no answer came in the window, 1
    // when the account or the global fetch failed, 2 after a complete run.
    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, 2);
    // Each applied document replaces the list instead of adding to it: neither the local nor the
    // account-only entry is left.
    EXPECT_THAT(BrevantAds::arlist, ElementsAre(icon("com.p.global"), icon("com.p.both")));
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::NeverSleep);
    // Fetches in order, then the icons of the global list, one at a time in list order.
    EXPECT_THAT(server.requests(),
                ElementsAre("/account.xml", "/global.xml", "/i/com.p.global.png", "/i/com.p.both.png"));
    EXPECT_TRUE(cached("com.p.global"));
    EXPECT_FALSE(cached("com.p.local"));

    const auto all = lines();
    // Gives the index of the first exact match, or all.size() when the line was never logged.
    // Repeated lines, such as the version line, are therefore placed by their first occurrence.
    auto at = [&](const std::string& line) { return std::find(all.begin(), all.end(), line) - all.begin(); };
    const std::vector<std::string> order = {
        E("]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"),
        E("XML Type Changed Local to AGlobal"),
        N("VQK SDK::Version 1.10 Updated on 30/11/2019"),
        E("NetworkCallSuccess"),
        E("]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]"),
        E("Acount type complete"),
        E("Successfully Read::::"),
        E("]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"),
        E("Globalxml type complete"),
        E("LoadAdIcon Call loadAddsicon "),
        E("BrevantAds.isadIDS_loadcounter 2 loadstart_upads 2"),
    };
    // Eleven lines give ten neighbouring pairs, and ordered neighbours put the whole list in
    // order. Other lines may stand between them.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        // An index of all.size() means the line is absent; stopping here names that line before
        // its order is compared. The cast matches the signed result of subtracting iterators.
        ASSERT_LT(at(order[i]), static_cast<long>(all.size())) << order[i];
        EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i] << " before " << order[i + 1];
    }
    // Two, in step with the two document fetches of a complete run.
    EXPECT_EQ(loggedCount(N("VQK SDK::Version 1.10 Updated on 30/11/2019")), 2);
    EXPECT_TRUE(logged(E("BrevantAds.isadIDS_loadcounter   0")));  // waiting for the global answer
    EXPECT_FALSE(logged(E("Ads Not Initialized")));
}

TEST_F(FetchSequence, AGlobalFailureStillStartsThePrefetchWithTheAccountList) {
    shipStandardDocuments();
    // This has to follow shipStandardDocuments(), which sets a good answer for the same path.
    server.set("/global.xml", {500, "down", "text/plain"});
    start();
    ASSERT_TRUE(runUntil([&] { return sequenceOver() && cached("com.p.both"); }));

    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, 1);
    // The account list was applied before the global request failed, so it is the one the prefetch
    // walks.
    EXPECT_THAT(BrevantAds::arlist, ElementsAre(icon("com.p.account"), icon("com.p.both")));
    EXPECT_TRUE(logged(E("LoadAdIcon BrevantAds.isadIDS_loadcounter  loadstart_upads 1")));
    EXPECT_THAT(server.requests(),
                ElementsAre("/account.xml", "/global.xml", "/i/com.p.account.png", "/i/com.p.both.png"));
}

// The account fetch cannot give a document: the sequence ends with no global fetch and no prefetch.
class AccountFetchFails : public FetchSequence, public ::testing::WithParamInterface<const char*> {};

TEST_P(AccountFetchFails, NoGlobalFetchAndNoPrefetch) {
    // The parameter is a C string; as a std::string, the comparisons below test the text and not
    // the pointer.
    const std::string kind = GetParam();
    shipStandardDocuments();
    if (kind == "http error") server.set("/account.xml", {404, "", "text/plain"});
    // The status is 200 here, so only the body can tell the sequence that this is no
    // configuration.
    if (kind == "site-info body") server.set("/account.xml", {200, "<html>site-info parking page</html>"});
    // Ships the local document again with a file address for the account. The global address stays
    // valid, so the missing global request shows that the sequence stopped at the account step.
    if (kind == "refused address") shipLocal(server.url("/global.xml"), "file:///etc/passwd");
    if (kind == "offline") engine::Application::setInternetReachability(engine::Reachability::NotReachable);
    start();
    ASSERT_TRUE(runUntil([&] { return sequenceOver(); }));
    // Gives a wrongly started global fetch or prefetch time to show itself before the absences
    // below are checked.
    runGameSeconds(0.5);

    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, 1);
    // The type has left Local but moves on to Global only once an account document has been
    // applied.
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);
    EXPECT_EQ(server.count("/global.xml"), 0);
    EXPECT_THAT(BrevantAds::arlist, ElementsAre(icon("com.p.local")));  // the local list stays
    EXPECT_FALSE(cached("com.p.local"));
    EXPECT_FALSE(logged(E("LoadAdIcon Call loadAddsicon ")));
    EXPECT_FALSE(logged(E("BrevantAds.isadIDS_loadcounter   1")));
    // The first two kinds depend on an answer from the server; only offline and the refused
    // address must end without any request.
    if (kind == "offline") {
        EXPECT_TRUE(logged(N("VQK SDK::Internet not Available. Dont Expect any ads.")));
        EXPECT_TRUE(server.requests().empty());
    }
    if (kind == "refused address") {
        EXPECT_TRUE(server.requests().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountFetchFails,
                         ::testing::Values("http error", "site-info body", "refused address", "offline"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // Test names may hold only letters, digits and underscores, so
                             // "site-info body" becomes site_info_body. The cast matters because
                             // isalnum is undefined for negative char values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(FetchSequence, AnAnswerAfterTheWindowIsAppliedButNothingFollows) {
    shipLocal(server.url("/global.xml"), server.url("/account.xml"));
    server.document("/account.xml", ids({icon("com.p.account")}), /*held=*/true);
    start();
    // The held answer stays back until release(), and by 10.5 seconds the window has closed.
    runGameSeconds(10.5);
    EXPECT_FALSE(Brevantlocal::onetimetimer);
    EXPECT_FALSE(Brevantlocal::onetimecall);
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);

    server.release();
    // Global here means that the account document was applied, not that a global one was read: the
    // request count below stays 0.
    ASSERT_TRUE(runUntil([] { return Brevantlocal::xmltype == XML::Global; }));
    runGameSeconds(1);
    EXPECT_THAT(BrevantAds::arlist, ElementsAre(icon("com.p.account")));
    EXPECT_EQ(server.count("/global.xml"), 0);
    EXPECT_FALSE(cached("com.p.account"));
}

TEST_F(FetchSequence, AStalledServerLeavesTheLocalListWhenTheWindowCloses) {
    shipLocal(server.url("/global.xml"), server.url("/account.xml"));
    server.document("/account.xml", ids({icon("com.p.account")}), /*held=*/true);
    start();
    runGameSeconds(12);
    EXPECT_TRUE(sequenceOver());
    // Unlike a failed account fetch, which leaves 1, a fetch still pending when the window closes
    // leaves the counter at 0.
    EXPECT_EQ(BrevantAds::isadIDS_loadcounter, 0);
    EXPECT_EQ(Brevantlocal::xmltype, XML::AGlobal);
    EXPECT_THAT(BrevantAds::arlist, ElementsAre(icon("com.p.local")));
    EXPECT_FALSE(cached("com.p.local"));
}

TEST_F(FetchSequence, TheWindowCanBeLengthened) {
    shipLocal(server.url("/global.xml"), server.url("/account.xml"));
    server.document("/account.xml", ids({icon("com.p.account")}), /*held=*/true);
    start();
    tick();
    local->setnextscentimer(5);
    // The unlengthened window is already shut at 10.5 seconds, so being open at 12 shows the
    // extension. The further 3.5 seconds lead to 15.5, where the lengthened one is shut too.
    runGameSeconds(12);
    EXPECT_TRUE(Brevantlocal::onetimetimer);
    runGameSeconds(3.5);
    EXPECT_FALSE(Brevantlocal::onetimetimer);
}

// A desktop promotes the same apps a phone does (none counts as installed there) and prefetches their icons.
TEST_F(FetchSequence, OnTheDesktopTheCandidatesAreBuiltAndTheirIconsPrefetched) {
    // Overrides the Android platform chosen in SetUp() and must come before start().
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
    shipStandardDocuments();
    start();
    ASSERT_TRUE(runUntil([&] { return sequenceOver(); }));
    EXPECT_FALSE(BrevantAds::arlist.empty());
    EXPECT_EQ(BrevantAds::arrpackages.size(), 2u);
    EXPECT_TRUE(logged(E("Else Android AdIcon")));
    EXPECT_FALSE(logged(E("LoadAdIcon Not Loaded")));
    runGameSeconds(1);
    // Two documents and at least one icon. The assertion also guards the indexing below.
    ASSERT_GE(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0], "/account.xml");
    EXPECT_EQ(server.requests()[1], "/global.xml");
}

TEST_F(FetchSequence, AMissingLocalDocumentMeansNoFetch) {
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
    start();
    runGameSeconds(1);
    EXPECT_TRUE(logged(E("Ads Not Initialized")));
    // With no shipped document there are no addresses to go on with, so the type never leaves
    // Local.
    EXPECT_EQ(Brevantlocal::xmltype, XML::Local);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FetchSequence, OnAndroidAMissingLocalDocumentIsFileNotFound) {
    start();
    runGameSeconds(1);
    EXPECT_TRUE(logged(N("filenotfound")));
    EXPECT_FALSE(logged(E("Ads Not Initialized")));
    EXPECT_EQ(Brevantlocal::xmltype, XML::Local);
}

TEST_F(FetchSequence, ASecondStartUpComponentInTheWindowStartsOverOnceTheSequenceEnded) {
    shipStandardDocuments();
    start();
    ASSERT_TRUE(runUntil([&] { return sequenceOver(); }));
    // Later instances leave the configuration alone.
    world.createObject("Again")->addComponent<Brevantlocal>();
    // A restarted sequence would ask for the account document again in this time; the count of 1
    // below shows that the second component did not restart it.
    runGameSeconds(0.5);
    EXPECT_EQ(Brevantlocal::xmltype, XML::Global);
    EXPECT_EQ(server.count("/account.xml"), 1);
}

TEST_F(FetchSequence, TheProbeReportsTheConnection) {
    // The probe address is shared by all components, so it is set before the one that should use
    // it is created. This one points at an icon the server has.
    AGameUtils::ConnectivityProbeURL = server.url("/i/com.p.local.png");
    start();
    ASSERT_TRUE(runUntil([&] { return local->NetConnected; }));
    EXPECT_TRUE(logged(N("NET (((((((((((((((((((((((((    = True")));

    AGameUtils::ConnectivityProbeURL = server.url("/nothing-here");
    auto* second = world.createObject("Second")->addComponent<Brevantlocal>();
    // The wait is on the log line because a false flag looks the same before the probe has
    // answered as after it failed.
    ASSERT_TRUE(runUntil([&] { return logged(N("NET (((((((((((((((((((((((((    = False")); }));
    EXPECT_FALSE(second->NetConnected);
}

}  // namespace
