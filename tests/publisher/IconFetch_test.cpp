// The one icon fetch the prefetcher and both widget paths use: what the cache, the network and the caller's
// wishes make of each case, what lands in the cache, and the one log line of each early end.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "IconTest.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/render/Texture.h"
#include "publisher/IconCache.h"
#include "publisher/IconFetch.h"

namespace {

using namespace publishertest;
using publisher::IconFetch;
using Outcome = IconFetch::Outcome;
using Want = IconFetch::Want;

class IconFetchTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        // A successful status with a body that is no picture, so the rejection has to come from
        // decoding.
        server.set("/i/com.p.html.png", {200, "<html>not here</html>", "text/html"});
    }
    std::shared_ptr<IconFetch> fetched(const std::string& product, const std::string& address, Want want,
                                       bool mayDownload = true) {
        auto fetch = IconFetch::start(product, address, want, mayDownload);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. On a timeout the failure is recorded and the unfinished fetch is still
        // returned.
        EXPECT_TRUE(runUntil([&] { return fetch->isDone(); }));
        return fetch;
    }
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a fetch looks at it. Any earlier content is replaced.
    void corrupt(const std::string& id) { std::ofstream(cacheFile(id), std::ios::binary) << "not a picture"; }
};

// Runs a table of cases against one server, one log and one cache folder, so each round resets its
// own cache file and measures the others by difference.
TEST_F(IconFetchTest, EachCaseEndsAsItShould) {
    struct Case {
        const char* name;
        std::string product, address;
        Want want;
        bool mayDownload;
        enum { NoFile, Icon, Garbage } cacheBefore;
        Outcome outcome;
        bool texture;      // the caller gets an icon to show
        int requests;      // to the server
        // Stricter than the file being there: garbage that the prefetcher leaves in place counts
        // as false.
        bool cachedAfter;  // a cache file that decodes is there afterwards
        // When empty, the log is not checked for that case.
        std::string line;  // logged once
    };
    const std::string a = server.url("/i/com.p.a.png");
    const std::string html = server.url("/i/com.p.html.png");
    const std::string missing = server.url("/i/com.p.missing.png");
    // The two garbage rows show what the caller's wish changes. With Presence the existing file is
    // enough, giving Cached and 0 requests; with Texture it has to decode, so it is downloaded
    // again with 1 request and replaced.
    const Case cases[] = {
        {"cached icon shown", "com.p.a", a, Want::Texture, true, Case::Icon,
         Outcome::Cached, true, 0, true, ""},
        {"cached for the prefetcher, not read", "com.p.a", a, Want::Presence, true,
         Case::Garbage, Outcome::Cached, false, 0, false, ""},
        {"cache file that no longer decodes is fetched again", "com.p.a", a, Want::Texture, true,
         Case::Garbage, Outcome::Downloaded, true, 1, true, ""},
        {"downloaded and cached", "com.p.a", a, Want::Texture, true, Case::NoFile, Outcome::Downloaded, true, 1,
         true, ""},
        {"downloaded for the prefetcher", "com.p.a", a, Want::Presence, true, Case::NoFile, Outcome::Downloaded,
         false, 1, true, ""},
        {"no cache name", "..", a, Want::Texture, true, Case::NoFile, Outcome::Unnamed, false, 0, false,
         "Icon skipped: no usable product identifier in \"" + a + "\""},
        {"not a web address", "com.p.a", "file:///etc/com.p.a.png", Want::Texture, true, Case::NoFile,
         Outcome::Refused, false, 0, false,
         "Icon skipped: \"file:///etc/com.p.a.png\" is not a web address that can be requested"},
        {"no download allowed", "com.p.a", a, Want::Texture, false, Case::NoFile, Outcome::Refused, false, 0, false,
         ""},
        {"failed request", "com.p.missing", missing, Want::Texture, true, Case::NoFile, Outcome::Failed, false, 1,
         false, "Request failed: " + missing + ": HTTP/1.1 404 Not Found"},
        {"not an icon", "com.p.html", html, Want::Presence, true, Case::NoFile, Outcome::NotAnIcon, false, 1, false,
         "Icon not cached: the answer from " + html +
             " is not an icon (unsupported image format (PNG or JPEG expected))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and log lines pile up over the loop, so both are counted before the fetch and
        // compared afterwards.
        const std::size_t requestsBefore = server.requests().size();
        const int linesBefore = c.line.empty() ? 0 : loggedCount(E(c.line));
        // Several rows share com.p.a, and an earlier one may have left its file. Removing a file
        // that does not exist is no error. The product ".." names no cache file, so it is left
        // out.
        if (c.product != "..") fs::remove(cacheFile(c.product));
        if (c.cacheBefore == Case::Icon) cache(c.product);
        if (c.cacheBefore == Case::Garbage) corrupt(c.product);
        auto fetch = fetched(c.product, c.address, c.want, c.mayDownload);
        EXPECT_EQ(fetch->outcome(), c.outcome);
        // True for the prefetcher's successes as well, although no texture is handed out there: it
        // tells whether the icon was obtained, not whether there is one to draw.
        EXPECT_EQ(fetch->hasIcon(), c.outcome == Outcome::Cached || c.outcome == Outcome::Downloaded);
        engine::Texture* texture = fetch->takeTexture();
        EXPECT_EQ(texture != nullptr, c.texture);
        // Taking the texture makes the caller its owner, so the test destroys it before the next
        // round.
        if (texture) engine::Assets::destroy(texture);
        EXPECT_EQ(static_cast<int>(server.requests().size() - requestsBefore), c.requests);
        if (c.product != "..") {
            const auto bytes = publisher::IconCache::read(cacheFile(c.product).string());
            // The left side is false when the file could not be read, which keeps the dereference
            // from running on nothing.
            EXPECT_EQ(bytes && publisher::IconCache::decodes(*bytes), c.cachedAfter);
        }
        if (!c.line.empty()) {
            // Exactly one new line: neither a silent end nor a repeated message passes.
            EXPECT_EQ(loggedCount(E(c.line)) - linesBefore, 1) << testing::PrintToString(lines());
        }
    }
}

TEST_F(IconFetchTest, ACachedIconIsThereAtOnceARefusalInTheNextFrame) {
    cache("com.p.a");
    auto cached = IconFetch::start("com.p.a", icon("com.p.a"), Want::Texture);
    EXPECT_TRUE(cached->isDone());  // a routine awaiting it goes on without waiting a frame

    // com.p.b has no cache file and the last argument forbids downloading, so the fetch can only
    // be refused.
    auto refused = IconFetch::start("com.p.b", icon("com.p.b"), Want::Texture, false);
    EXPECT_FALSE(refused->isDone());
    // A single frame must be enough for the refusal to be reported.
    tick();
    EXPECT_TRUE(refused->isDone());
    EXPECT_EQ(refused->outcome(), Outcome::Refused);
}

}  // namespace
