// The rules both transfers (libcurl's and the browser's fetch) follow, checked on their own: which addresses
// pass and as what, the redirects a transfer may follow, the body cap and the status text.

#include "platform/engine/web/AddressPolicy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <limits>
#include <stdexcept>
#include <stdlib.h>

using namespace engine;
namespace fs = std::filesystem;

// Calls the address rules directly, with no transfer running. plan() takes an address, a root
// folder and an error string; it returns either a plan with scheme, kind and url, or nothing and a
// message, and the tests compare that message word for word. The file test builds a real folder
// tree because the planned path has its links resolved, while redirects, body sizes, limits and
// status texts are judged from their arguments alone. Each test makes its own data, so their order
// does not matter.
TEST(AddressPolicy, SchemesPassOrAreNamed) {
    struct Case {
        const char* url;
        bool passes;
        const char* schemeOrError;
    };
    const Case cases[] = {
        {"http://example.org/a.xml", true, "http"},
        {"HTTPS://example.org/", true, "https"},
        {"ftp://example.org/", false,
         "Unsupported address scheme \"ftp\": only http, https and file addresses can be requested"},
        {"javascript:alert(1)", false,
         "Unsupported address scheme \"javascript\": only http, https and file addresses can be requested"},
        {"example.org/a.xml", false, "Address without a scheme: only http, https and file addresses can be requested"},
        {"", false, "Address without a scheme: only http, https and file addresses can be requested"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto planned = AddressPolicy::plan(c.url, {}, error);
        EXPECT_EQ(planned.has_value(), c.passes) << c.url;
        if (planned) {
            EXPECT_EQ(planned->scheme, c.schemeOrError) << c.url;
            EXPECT_EQ(planned->kind, PlannedAddress::Kind::Network);
            EXPECT_EQ(planned->url, c.url);
        } else {
            EXPECT_EQ(error, c.schemeOrError) << c.url;
        }
    }
}

TEST(AddressPolicy, FileAddressBecomesTheResolvedFileInsideTheRoot) {
    const testsupport::TempFolder folder{"policy"};
    const fs::path& top = folder.path();
    fs::create_directories(top / "content" / "sub");
    std::ofstream(top / "content" / "sub" / "a b.txt") << "x";
    std::ofstream(top / "secret.txt") << "y";
    const fs::path root = top / "content";
    // The temporary folder may itself be reached through a link. The plan holds the resolved path,
    // so the expected one has to start from the canonical root.
    const fs::path canonicalRoot = fs::canonical(root);

    std::string error;
    // "..%2Fsub" decodes to "../sub", so the path leaves sub and enters it again. It passes only
    // if escapes are decoded before the dots are resolved.
    auto inside = AddressPolicy::plan("file://" + (root / "sub" / "..%2Fsub" / "a%20b.txt").string(), root, error);
    ASSERT_TRUE(inside.has_value()) << error;
    EXPECT_EQ(inside->kind, PlannedAddress::Kind::File);
    EXPECT_EQ(inside->file, canonicalRoot / "sub" / "a b.txt");
    // The url is rebuilt from the resolved file: the detour is gone and the space is written as
    // %20 again.
    EXPECT_EQ(inside->url, AddressPolicy::fileAddressOf(canonicalRoot / "sub" / "a b.txt"));
    EXPECT_NE(inside->url.find("a%20b.txt"), std::string::npos) << inside->url;

    // secret.txt exists, so this is refused for its place and not for being absent.
    EXPECT_FALSE(AddressPolicy::plan("file://" + (root / ".." / "secret.txt").string(), root, error));
    EXPECT_EQ(error, "File address outside the content folder");
    EXPECT_FALSE(AddressPolicy::plan("file://" + (root / "sub" / "a b.txt").string(), {}, error));
    EXPECT_EQ(error, "File addresses cannot be read: no content folder is set");
    EXPECT_FALSE(AddressPolicy::plan("file://otherhost/etc/passwd", root, error));
    EXPECT_EQ(error, "File address of another host: only files in the content folder can be read");
}

TEST(AddressPolicy, RedirectsOnlyToTheWebAndUpToTheCap) {
    WebRequestOptions options;
    // The count passed in includes the redirect being judged: with a cap of 2, counts 1 and 2 pass
    // and 3 does not. With a cap of 0 even the first is refused.
    options.maxRedirects = 2;
    struct Case {
        const char* target;
        int count;
        bool allowed;
    };
    const Case cases[] = {
        {"http://example.org/next", 1, true},  {"https://example.org/next", 2, true},
        {"https://example.org/next", 3, false}, {"file:///etc/passwd", 1, false},
        {"ftp://example.org/", 1, false},       {"/relative", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressPolicy::redirectAllowed(c.target, c.count, options), c.allowed) << c.target << " " << c.count;
    options.maxRedirects = 0;
    EXPECT_FALSE(AddressPolicy::redirectAllowed("https://example.org/", 1, options));
}

TEST(AddressPolicy, BodyCapAndLimits) {
    // Bytes already held plus bytes arriving may equal the cap: 0 + 10 fits 10, 1 + 10 does not.
    // An empty piece at the cap still fits.
    EXPECT_TRUE(AddressPolicy::bodyFits(0, 10, 10));
    EXPECT_FALSE(AddressPolicy::bodyFits(1, 10, 10));
    EXPECT_FALSE(AddressPolicy::bodyFits(20, 0 + 1, 10));  // already over: nothing more fits
    EXPECT_TRUE(AddressPolicy::bodyFits(10, 0, 10));

    WebRequestOptions bad;
    // One unusable value for each limit (negative, infinite, zero, negative), each to be replaced
    // by its own default.
    bad.connectTimeoutSeconds = -1;
    bad.totalTimeoutSeconds = std::numeric_limits<double>::infinity();
    bad.maxBodyBytes = 0;
    bad.maxRedirects = -3;
    const WebRequestOptions o = AddressPolicy::sanitized(bad);
    const WebRequestOptions defaults;
    EXPECT_EQ(o.connectTimeoutSeconds, defaults.connectTimeoutSeconds);
    EXPECT_EQ(o.totalTimeoutSeconds, defaults.totalTimeoutSeconds);
    EXPECT_EQ(o.maxBodyBytes, defaults.maxBodyBytes);
    EXPECT_EQ(o.maxRedirects, defaults.maxRedirects);
    EXPECT_EQ(AddressPolicy::milliseconds(2.5), 2500);
    // 0.1 ms rounds up to 1, because libcurl does not read a timeout of 0 as a very short one.
    EXPECT_EQ(AddressPolicy::milliseconds(0.0001), 1);
}

TEST(AddressPolicy, StatusTextFromTheLineOrTheStandardPhrase) {
    EXPECT_EQ(AddressPolicy::statusText("HTTP/1.1 404 Not Found\r\n", 404), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(AddressPolicy::statusText("HTTP/1.0 500 Oops", 500), "HTTP/1.0 500 Oops");
    // HTTP/2 carries no reason phrase, so the standard one is added to the line received.
    EXPECT_EQ(AddressPolicy::statusText("HTTP/2 503", 503), "HTTP/2 503 Service Unavailable");
    EXPECT_EQ(AddressPolicy::statusText("", 418), "HTTP/1.1 418 I'm a teapot");
    // 499 has no standard phrase; the text then ends at the code, without a trailing space.
    EXPECT_EQ(AddressPolicy::statusText("", 499), "HTTP/1.1 499");
}
