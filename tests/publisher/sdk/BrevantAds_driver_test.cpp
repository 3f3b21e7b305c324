// The whole apply path from an automation script: documents handed in by name, the outcome, the state and the
// log read back through the statics the driver reaches.

#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/driver/Driver.h"
#include "platform/engine/core/Value.h"
#include "publisher/sdk/PublisherTestState.h"
#include "publisher/sdk/StringCipher.h"

namespace {

using namespace publishertest;
using ::testing::HasSubstr;

// code starts at -1 so that a run which stored no result can't pass the tests' check for 0.
struct ScriptRun {
    int code = -1;
    std::string output;
};

// Runs one script through the driver with default options, reading it from memory and collecting
// all that the driver prints. The tests hand output to gtest as the failure message, so a script
// that goes wrong shows its own transcript.
ScriptRun runScript(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    ScriptRun r;
    r.code = driver::runDriverScript(in, out, driver::DriverOptions{});
    r.output = out.str();
    return r;
}


using BrevantAdsDriverTest = PublisherTest;

// Most checks are expect lines inside the script; the C++ side sees them through the exit code.
// The order matters: the local document moves the stage from Local to AGlobal, and the account
// document then moves it on to Global.
TEST_F(BrevantAdsDriverTest, LocalThenAccountDocument) {
    AGameUtils::Cipher_Passwords = kTestPass;
    // Count is 3 but Package2 is missing, and the script marks com.plomara.three as installed.
    // That leaves one address in arlist, while arrpackages still gets 3 slots, one for each number
    // up to the count.
    const std::string local =
        "<Config><IDs NativePopupCount=\"3\" Package1=\"https://cdn.example/i/com.plomara.one.png\" "
        "Package3=\"https://cdn.example/i/com.plomara.three.png\" DN=\"Plomara Games\" "
        "UR=\"https://ads.example/g.xml\" AUR=\"https://ads.example/a.xml\"/></Config>";
    // init takes enciphered text, so this one is enciphered under the phrase put in
    // Cipher_Passwords above. The local document goes to temp_parsingxml as plain text.
    const std::string account = PlomaraAdSdk::StringCipher::Encrypt(
        "<A><IDs NativePopupCount=\"1\" Package1=\"https://cdn.example/i/com.plomara.two.png\"/></A>", kTestPass);
    const ScriptRun r = runScript("platform android\n"
                            "installed com.plomara.three\n"
                            "call static BrevantAds.temp_parsingxml " + engine::quote(local) + "\n"
                            "expect value static BrevantAds.arlist.length == 1\n"
                            "expect value static BrevantAds.arlist[0] == \"https://cdn.example/i/com.plomara.one.png\"\n"
                            "expect value static AdIDs.NativePopupCount == 3\n"
                            "expect value static BrevantAds.arrpackages.length == 3\n"
                            "expect value static Brevantlocal.xmltype == AGlobal\n"
                            "expect value static AGameUtils.MORE_APPS_DN == \"Plomara Games\"\n"
                            "expect value static BrevantAds.AUR == \"https://ads.example/a.xml\"\n"
                            "expect log contains error \"XML Type Changed Local to AGlobal\"\n"
                            "call static BrevantAds.init " + engine::quote(account) + "\n"
                            "expect value static Brevantlocal.xmltype == Global\n"
                            "expect value static BrevantAds.isadIDS_loadcounter == 0\n"
                            "expect value static BrevantAds.arlist[0] == \"https://cdn.example/i/com.plomara.two.png\"\n"
                            "expect log order \"Acount type complete\" \"Successfully Read::::\" \"0\"\n"
                            "expect value static BrevantAds.getaddsurlpackage == null\n"
                            "call static BrevantAds.temp_parsingxml \"<C><IDs NativePopupCount=\\\"x\\\"/></C>\"\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("-> \"Applied\""));
    // The last call has a count that is not a number. Its outcome is printed as Failed while the
    // exit code stays 0, so a failed document is not a failed script.
    EXPECT_THAT(r.output, HasSubstr("-> \"Failed\""));
}

}  // namespace

namespace {

using namespace publishertest;

using BrevantAdsDriverNone = PublisherTest;

// A failed fetch hands init no data; a script says so with a bare none. In quotes it is the text "none".
TEST_F(BrevantAdsDriverNone, ABareNoneIsAFailedFetchAndAQuotedOneIsText) {
    AGameUtils::Cipher_Passwords = kTestPass;
    // The load counter tells the two calls apart only together with the log: both raise it, from 0
    // to 1 and then to 2, but the parsing line appears for the quoted text alone. The last two
    // lines show that a bare none given to setStringValue is stored as text.
    const ScriptRun r = runScript("call static BrevantAds.init none\n"
                                  "expect value static BrevantAds.isadIDS_loadcounter == 1\n"
                                  "expect log contains error \"1\"\n"
                                  "expect log count \"Setting Data for Parsing.\" == 0\n"
                                  "call static BrevantAds.init \"none\"\n"
                                  "expect value static BrevantAds.isadIDS_loadcounter == 2\n"
                                  "expect log count \"Setting Data for Parsing.\" == 1\n"
                                  "call static UtilsSdk.setStringValue key none\n"
                                  "expect prefs key == \"none\"\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("init none -> \"NothingApplied\""));
}

}  // namespace
