// Web requests against servers this test starts on 127.0.0.1: bodies, images, HTTP and network errors, the
// limits every request carries, and the pump that moves transfers only when the frame asks it to.

#include "platform/engine/web/WebRequest.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"
#include "platform/engine/web/WebRequestsHook.h"
#include "platform/engine/web/LocalServers.h"
#include "support/TempFolder.h"

using namespace engine;
using webtest::BoundSocket;
using webtest::HttpServer;
using webtest::RawServer;
namespace fs = std::filesystem;

namespace {

// Runs requests end to end: a fixture starts an HTTP server with fixed routes, a test asks for an
// address, and waitUntilDone() or advance() moves the transfer until the result can be read from
// the request. Pending transfers, the offline switch and the file root are shared by the whole
// process, so tests that change them have to put them back. File addresses are tried against a
// folder tree with links, then with a relative, an unset and a missing root. Later tests drive the
// pump by hand or through a World, to show that transfers move with frames and not with game time.
constexpr double kWait = 1.5;  // seconds a test waits for a request at most

// Write callback for the stb encoders. They may deliver a picture in several pieces, so each call
// appends; context must point to a std::string, as the cast is unchecked.
void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A 3x2 RGBA picture with distinct pixels, as PNG.
const std::vector<std::uint8_t> kPixels = {
    255, 0,   0,   255, /**/ 0,   255, 0,   255, /**/ 0,  0,  255, 255,  //
    10,  20,  30,  40,  /**/ 200, 100, 50,  0,   /**/ 1,  2,  3,   128,  //
};
// The last argument is the row stride in bytes: 3 pixels of 4 channels make 12. PNG is lossless,
// so tests can compare the decoded pixels with kPixels exactly.
std::string pngFile() {
    std::string out;
    stbi_write_png_to_func(appendTo, &out, 3, 2, 4, kPixels.data(), 3 * 4);
    return out;
}
// 16x8 RGB: left half red, right half blue, as JPEG.
std::string jpegFile() {
    // The colour edge at x = 8 lies on the border between two 8x8 JPEG blocks, so neither block
    // mixes red and blue. The format is still lossy, which is why the test compares with margins.
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool left = x < 8;
            rgb.insert(rgb.end(), {std::uint8_t(left ? 250 : 0), 0, std::uint8_t(left ? 0 : 250)});
        }
    std::string out;
    stbi_write_jpg_to_func(appendTo, &out, 16, 8, 3, rgb.data(), 95);
    return out;
}

// 4 rounds of 256 values give 1024 bytes. They include zero bytes, line ends and values above 127,
// so a body cut at a zero or converted as text would show.
std::string allByteValues() {
    std::string s;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = http.server;
        // start() asks for this address until a response comes back.
        s.Get("/__ready", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        s.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            // Counts the requests that reached the server, which lets tests prove that none was
            // sent.
            ++hits;
            res.set_content("hello, world", "text/plain");
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(allByteValues(), "application/octet-stream");
        });
        s.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(pngFile(), "image/png"); });
        s.Get("/photo.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(jpegFile(), "image/jpeg");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("it broke", "text/plain");
        });
        s.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
            res.status = 418;
            res.set_content("short and stout", "text/plain");
        });
        // Answers only when the test is over (or after 5 s).
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Sleeping in short steps lets the handler notice http.stopping, which the server's
            // destructor sets before it joins the thread. One long sleep would hold up the end of
            // every test that uses this route.
            for (int i = 0; i < 500 && !http.stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        // The number in the address is the body size: /sized/1001 sends 1001 bytes, announced in
        // Content-Length.
        s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // The same body without a length up front: the cap has to be enforced while it arrives.
        s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                // A chunked body has no announced end, so the server keeps calling this provider
                // until done() is called.
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // 1001 bytes leave as 300, 300, 300 and 101, so a cap of 1000 is crossed only by
                // the fourth piece, after 900 bytes have been delivered.
                std::string piece(std::min<std::size_t>(300, total - offset), 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number is how many redirects lie ahead: /redirect/2 leads to /redirect/1, then
            // to /redirect/0, which answers. The target is sent as a bare path that the client has
            // to complete with the server's address.
            int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("landed", "text/plain");
            else
                res.set_redirect("/redirect/" + std::to_string(n - 1));
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        // Half the body, then the rest once the test lets it go.
        s.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2000, "text/plain", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Called first with offset 0, then with 1000, where it waits up to 500 x 2 ms for
                // the test. The length of 2000 is announced beforehand, so the client can work out
                // a fraction while it waits.
                if (offset == 1000)
                    for (int i = 0; i < 500 && !releaseSecondHalf && !http.stopping; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                std::string half(1000, 'h');
                return sink.write(half.data(), half.size());
            });
        });
        // The routes have to be in place by now. A fatal failure in SetUp() makes GoogleTest skip
        // the test body, so no test runs against a server that did not start.
        ASSERT_TRUE(http.start());
    }
    void TearDown() override {
        // Ends whatever a test left running while the server still exists; the fixture's members
        // are destroyed only after TearDown().
        WebRequests::abortAll();
        WebRequests::setOffline(false);
        WebRequests::setFileRoot({});
    }

    HttpServer http;
    // Both values are shared between the server's threads and the test's thread, hence atomic.
    std::atomic<int> hits{0};
    std::atomic<bool> releaseSecondHalf{false};
};

// Starts a request and pumps it to its end. The wait is checked with EXPECT because ASSERT cannot
// be used in a function that returns a value; after a timeout the unfinished request is still
// returned and the caller's own checks go on.
std::shared_ptr<WebRequest> fetch(const std::string& url, WebRequestOptions options = {}) {
    auto r = WebRequest::get(url, options);
    EXPECT_TRUE(WebRequests::waitUntilDone(*r, kWait)) << url;
    return r;
}

}  // namespace

TEST_F(WebRequestTest, TextOfASuccessfulGet) {
    auto r = fetch(http.url("/hello"));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello, world");
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    // A finished request leaves the pump even though the test still holds it.
    EXPECT_EQ(WebRequests::pending(), 0u);
}

TEST_F(WebRequestTest, BytesComeUnchanged) {
    auto r = fetch(http.url("/bytes"));
    EXPECT_EQ(r->error(), "");
    std::string expected = allByteValues();
    // The sizes must match before the comparison below, which takes its length from the body alone
    // and would read past the end of a shorter expected string.
    ASSERT_EQ(r->bytes().size(), expected.size());
    // char may be signed, where byte 255 reads as -1, so it is converted before comparing.
    EXPECT_TRUE(std::equal(r->bytes().begin(), r->bytes().end(), expected.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST_F(WebRequestTest, PngBodyDecodesToItsPixels) {
    auto r = fetch(http.url("/icon.png"));
    std::string error;
    auto image = r->image(&error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The fifth pixel is fully transparent but has the colour 200, 100, 50. An exact match shows
    // that decoding does not multiply colour by alpha.
    EXPECT_EQ(image->pixels, kPixels);
}

TEST_F(WebRequestTest, JpegBodyDecodes) {
    auto r = fetch(http.url("/photo.jpg"));
    std::string error;
    auto image = r->image(&error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 16);
    ASSERT_EQ(image->height, 8);
    // Both samples lie well inside their half, away from the edge at x = 8.
    const std::uint8_t* left = image->pixel(2, 4);
    const std::uint8_t* right = image->pixel(13, 4);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 50);
    EXPECT_LT(right[0], 50);
    EXPECT_GT(right[2], 200);
    // JPEG has no alpha channel; the decoded picture still has four channels, filled in as opaque.
    EXPECT_EQ(left[3], 255);
}

TEST_F(WebRequestTest, BodyThatIsNoImageGivesAnImageError) {
    auto r = fetch(http.url("/hello"));
    std::string error;
    // A decoding failure is reported through the argument of image() and leaves the request's own
    // error alone.
    EXPECT_FALSE(r->image(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(r->error(), "");  // the request itself succeeded
}

TEST_F(WebRequestTest, HttpErrorsReadAsTheirStatusLine) {
    struct Case {
        std::string url;
        long code;
        std::string error;
        std::string body;
    };
    // The server's own wording and its HTTP/1.0 have to come through unchanged, not the usual "Not
    // Found".
    RawServer customReason("HTTP/1.0 404 Gone Fishing\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
    // The status line ends after the code and a space, so the standard phrase has to be filled in.
    RawServer noReason("HTTP/1.1 503 \r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const Case cases[] = {
        {http.url("/missing"), 404, "HTTP/1.1 404 Not Found", ""},
        {http.url("/broken"), 500, "HTTP/1.1 500 Internal Server Error", "it broke"},
        {http.url("/teapot"), 418, "HTTP/1.1 418 I'm a teapot", "short and stout"},
        {customReason.url("/x"), 404, "HTTP/1.0 404 Gone Fishing", "nope"},
        {noReason.url("/x"), 503, "HTTP/1.1 503 Service Unavailable", ""},
    };
    for (const auto& c : cases) {
        auto r = fetch(c.url);
        EXPECT_EQ(r->error(), c.error) << c.url;
        EXPECT_EQ(r->responseCode(), c.code) << c.url;
        // An HTTP error does not discard the body: "it broke" can be read beside the error for
        // status 500.
        EXPECT_EQ(r->text(), c.body) << c.url;
        EXPECT_FALSE(r->image()) << c.url;
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
    // Holding the port without listening makes the connection fail at once and keeps other
    // programs from taking the port meanwhile. The socket has to live until the fetch is over.
    BoundSocket nobodyListens;
    ASSERT_GT(nobodyListens.port(), 0);
    auto r = fetch("http://127.0.0.1:" + std::to_string(nobodyListens.port()) + "/hello");
    EXPECT_TRUE(r->isDone());
    // Only the start of libcurl's message is compared, since what follows can vary between runs.
    EXPECT_NE(r->error().find("Failed to connect to 127.0.0.1 port " + std::to_string(nobodyListens.port())),
              std::string::npos)
        << r->error();
    // No HTTP response arrived, so there is no status and the code stays 0.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(WebRequestTest, StalledServerRunsIntoTheTotalTimeout) {
    WebRequestOptions options;
    // The limit of 0.3 s is well below both kWait and the 5 s of /stall, so a request that is done
    // in time can only have ended by its own timeout.
    options.totalTimeoutSeconds = 0.3;
    auto started = std::chrono::steady_clock::now();
    auto r = fetch(http.url("/stall"), options);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(r->isDone());
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    // Rules out a request that failed at once; the bound is a little under 0.3 s to allow for
    // timer rounding.
    EXPECT_GE(took, 0.25);
    EXPECT_TRUE(r->text().empty());
}

TEST_F(WebRequestTest, BodyOverTheCapIsRefused) {
    struct Case {
        std::string path;
        bool fits;
    };
    // With and without a length sent ahead; at the cap is still fine.
    const Case cases[] = {
        {"/sized/1000", true}, {"/sized/1001", false}, {"/sized/50000", false},
        {"/chunked/1000", true}, {"/chunked/1001", false}, {"/chunked/50000", false},
    };
    WebRequestOptions options;
    // 1000 is the largest body that passes, so 1000 and 1001 test both sides of the limit.
    options.maxBodyBytes = 1000;
    for (const auto& c : cases) {
        auto r = fetch(http.url(c.path), options);
        if (c.fits) {
            EXPECT_EQ(r->error(), "") << c.path;
            EXPECT_EQ(r->bytes().size(), 1000u) << c.path;
        } else {
            EXPECT_EQ(r->error(), "Maximum file size exceeded") << c.path;
            // Pieces accepted before the cap was crossed are dropped too: /chunked/1001 has
            // delivered 900 bytes by then, and none of them may remain.
            EXPECT_TRUE(r->bytes().empty()) << c.path;
        }
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheCap) {
    WebRequestOptions two;
    two.maxRedirects = 2;
    // Two redirects, 2 to 1 and 1 to 0, use up the cap exactly; starting at 3 needs one more and
    // fails.
    auto within = fetch(http.url("/redirect/2"), two);
    EXPECT_EQ(within->error(), "");
    EXPECT_EQ(within->text(), "landed");
    EXPECT_EQ(within->responseCode(), 200);

    auto beyond = fetch(http.url("/redirect/3"), two);
    EXPECT_EQ(beyond->error(), "Maximum (2) redirects followed");
    EXPECT_TRUE(beyond->bytes().empty());

    WebRequestOptions none;
    // 0 is a valid limit and forbids redirects altogether; it does not fall back to the default.
    none.maxRedirects = 0;
    EXPECT_NE(fetch(http.url("/redirect/1"), none)->error(), "");
    EXPECT_EQ(fetch(http.url("/redirect/5"))->text(), "landed");  // the default cap is 5
    EXPECT_NE(fetch(http.url("/redirect/6"))->error(), "");
}

TEST_F(WebRequestTest, RedirectToALocalFileIsRefused) {
    // The first address is a plain web address, so the check has to be made again on the
    // redirect's target. Otherwise a server could point a request at a file on this machine.
    auto r = fetch(http.url("/to-file"));
    EXPECT_NE(r->error(), "");
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(WebRequestTest, FileAddresses) {
    const testsupport::TempFolder folder{"web"};
    const fs::path& dir = folder.path();
    // The root has to be set before the first file address is asked for; TearDown() clears it
    // again.
    WebRequests::setFileRoot(dir);
    std::string png = pngFile();
    std::ofstream(dir / "icon.png", std::ios::binary) << png;

    auto r = fetch("file://" + (dir / "icon.png").string());
    EXPECT_EQ(r->error(), "");
    // Files have no HTTP status. Success therefore shows in an empty error(), not in a code of
    // 200.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(r->text(), png);
    auto image = r->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, kPixels);

    auto missing = fetch("file://" + (dir / "absent.txt").string());
    EXPECT_NE(missing->error(), "");

    WebRequestOptions small;
    small.maxBodyBytes = 10;
    // The body cap holds for files as well. The PNG signature alone takes 8 bytes, so no PNG file
    // fits in 10.
    EXPECT_EQ(fetch("file://" + (dir / "icon.png").string(), small)->error(), "Maximum file size exceeded");
}

namespace {
// A content folder with files and links, beside files of the player's that no address may read.
struct ContentTree {
    // Declared first because top is initialised from its path, and members are initialised in
    // order of declaration.
    testsupport::TempFolder folder{"webfiles"};
    fs::path top = folder.path(), content;
    ContentTree() {
        content = top / "content";
        fs::create_directories(content / "docs");
        // "content-other" begins with the text "content". A root check that compares paths as
        // plain strings would take it for a part of the content folder.
        fs::create_directories(top / "content-other");
        std::ofstream(content / "docs" / "a.txt") << "inside";
        std::ofstream(content / "docs" / "with space.txt") << "spaced";
        std::ofstream(top / "secret.txt") << "secret";
        std::ofstream(top / "content-other" / "b.txt") << "other";
        fs::create_symlink(content / "docs" / "a.txt", content / "link-in");
        // The link lies inside the content folder and its target outside, so only a check on the
        // resolved path can refuse it. The next link does the same with a whole folder.
        fs::create_symlink(top / "secret.txt", content / "link-out");
        fs::create_symlink(top, content / "folder-link-out");
        // The target is not created. fs::exists() follows links and returns false here, so a check
        // resting on it would see no file and miss that the link leads out of the folder.
        fs::create_symlink(top / "appears-later.txt", content / "dangling");
    }
};

struct FileCase {
    const char* name;
    // A function and not a string: the cases are built when the tests are registered, before any
    // ContentTree exists, and the folder's path is known only inside the test.
    std::function<std::string(const ContentTree&)> address;
    const char* result;  // the body on success, else the error text
    bool ok;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kOutside = "File address outside the content folder";

std::vector<FileCase> fileCases() {
    // The cases below capture this by copy, because they are called long after fileCases() has
    // returned and a reference would dangle.
    auto in = [](const ContentTree& t) { return t.content.string(); };
    return {
        {"inside", [=](auto& t) { return "file://" + in(t) + "/docs/a.txt"; }, "inside", true},
        // The form the content files are addressed in: "file:///" and then the content folder's path.
        {"content_file_form", [=](auto& t) { return "file:///" + in(t) + "/docs/a.txt"; }, "inside", true},
        {"localhost", [=](auto& t) { return "file://localhost" + in(t) + "/docs/a.txt"; }, "inside", true},
        {"no_authority", [=](auto& t) { return "file:" + in(t) + "/docs/a.txt"; }, "inside", true},
        {"upper_case_scheme", [=](auto& t) { return "FILE://" + in(t) + "/docs/a.txt"; }, "inside", true},
        {"percent_escapes", [=](auto& t) { return "file://" + in(t) + "/docs/with%20space.txt"; }, "spaced", true},
        {"dot_dot_that_stays_inside", [=](auto& t) { return "file://" + in(t) + "/docs/../docs/a.txt"; }, "inside",
         true},
        {"link_to_a_file_inside", [=](auto& t) { return "file://" + in(t) + "/link-in"; }, "inside", true},
        {"dot_dot_escape", [=](auto& t) { return "file://" + in(t) + "/docs/../../secret.txt"; }, kOutside, false},
        {"escaped_dot_dot_escape", [=](auto& t) { return "file://" + in(t) + "/docs/%2e%2E/%2E%2e/secret.txt"; },
         kOutside, false},
        {"link_to_a_file_outside", [=](auto& t) { return "file://" + in(t) + "/link-out"; }, kOutside, false},
        {"link_to_a_folder_outside", [=](auto& t) { return "file://" + in(t) + "/folder-link-out/secret.txt"; },
         kOutside, false},
        {"link_that_leads_nowhere", [=](auto& t) { return "file://" + in(t) + "/dangling"; }, kOutside, false},
        {"absolute_path_outside", [](auto& t) { return "file://" + (t.top / "secret.txt").string(); }, kOutside,
         false},
        {"system_file", [](auto&) { return std::string("file:///etc/hostname"); }, kOutside, false},
        {"folder_with_the_same_prefix",
         [](auto& t) { return "file://" + (t.top / "content-other" / "b.txt").string(); }, kOutside, false},
        {"the_folder_itself", [=](auto& t) { return "file://" + in(t); }, kOutside, false},
        {"another_host", [=](auto& t) { return "file://example.org" + in(t) + "/docs/a.txt"; },
         "File address of another host: only files in the content folder can be read", false},
        {"zero_byte", [=](auto& t) { return "file://" + in(t) + "/docs/a.txt%00.png"; }, "Malformed file address",
         false},
        {"broken_escape", [=](auto& t) { return "file://" + in(t) + "/docs/a.txt%2"; }, "Malformed file address",
         false},
    };
}

class FileAddress : public ::testing::TestWithParam<FileCase> {
protected:
    void TearDown() override { Application::setContentPath(before); }
    // Read when the fixture is constructed, before the test body changes the setting for the whole
    // process.
    std::string before = Application::contentPath();
};
}  // namespace

TEST_P(FileAddress, ReadsOnlyFilesInsideTheContentFolder) {
    ContentTree tree;
    // The root comes from where the engine keeps the content folder.
    Application::setContentPath(tree.content.string());
    const std::string url = GetParam().address(tree);
    auto r = fetch(url);
    if (GetParam().ok) {
        EXPECT_EQ(r->error(), "") << url;
        EXPECT_EQ(r->text(), GetParam().result) << url;
    } else {
        EXPECT_EQ(r->error(), GetParam().result) << url;
        // Several refused addresses lead to files that exist and have content, so an empty body
        // shows that nothing of them was handed out.
        EXPECT_TRUE(r->bytes().empty()) << url;
    }
}

// GoogleTest allows only letters, digits and underscores in these names and needs each one to be
// different.
INSTANTIATE_TEST_SUITE_P(Cases, FileAddress, ::testing::ValuesIn(fileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileAddressRoot, ARelativeContentFolderAndNoneAtAll) {
    ContentTree tree;
    const std::string before = Application::contentPath();
    const fs::path workingFolder = fs::current_path();
    // Has to come before the request, since the root "content" is relative and means nothing
    // without the right working folder. The address itself is absolute, so the two match only once
    // the root has been made absolute.
    fs::current_path(tree.top);
    Application::setContentPath("content");
    auto inside = WebRequest::get("file://" + (tree.content / "docs" / "a.txt").string());
    ASSERT_TRUE(WebRequests::waitUntilDone(*inside, kWait));
    EXPECT_EQ(inside->text(), "inside");
    // Put back only once the read is done, so the relative root stays valid all the while.
    fs::current_path(workingFolder);

    // An empty root takes the place of the content folder set above. The request is then done as
    // soon as get() returns, with no pumping.
    WebRequests::setFileRoot({});
    auto none = WebRequest::get("file://" + (tree.content / "docs" / "a.txt").string());
    EXPECT_TRUE(none->isDone());
    EXPECT_EQ(none->error(), "File addresses cannot be read: no content folder is set");
    // Setting the content path again replaces the empty root. A root that does not exist gets its
    // own message, so the two mistakes can be told apart.
    Application::setContentPath((tree.top / "missing").string());
    auto missing = WebRequest::get("file://" + (tree.content / "docs" / "a.txt").string());
    EXPECT_EQ(missing->error(), "File addresses cannot be read: the content folder is missing");
    Application::setContentPath(before);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedWithTheirName) {
    struct Case {
        std::string url, error;
    };
    const std::string allowed = ": only http, https and file addresses can be requested";
    // The message names the scheme in lower case, so "Twinform-Data+v1" comes back as
    // "twinform-data+v1"; digits, plus and minus are valid in a scheme. The list of temporaries
    // lives until the loop ends, so the reference stays valid.
    for (const Case& c : {
             Case{"ftp://127.0.0.1/x", "Unsupported address scheme \"ftp\"" + allowed},
             Case{"gopher://127.0.0.1/x", "Unsupported address scheme \"gopher\"" + allowed},
             Case{"dict://127.0.0.1/x", "Unsupported address scheme \"dict\"" + allowed},
             Case{"Twinform-Data+v1://player/settings", "Unsupported address scheme \"twinform-data+v1\"" + allowed},
             Case{"javascript:alert(1)", "Unsupported address scheme \"javascript\"" + allowed},
             Case{"", "Address without a scheme" + allowed},
             Case{"127.0.0.1/hello", "Address without a scheme" + allowed},
             Case{"/etc/hostname", "Address without a scheme" + allowed},
         }) {
        auto r = WebRequest::get(c.url);
        // Refused inside get(): the request is done before any advance() and is not counted as
        // pending.
        EXPECT_TRUE(r->isDone()) << c.url;
        EXPECT_EQ(r->error(), c.error) << c.url;
        EXPECT_TRUE(r->bytes().empty()) << c.url;
    }
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(WebRequests::pending(), 0u);
}

TEST_F(WebRequestTest, NothingMovesUntilTheFrameAdvancesThePump) {
    auto r = WebRequest::get(http.url("/hello"));
    EXPECT_FALSE(r->isDone());
    EXPECT_FLOAT_EQ(r->progress(), 0.0f);
    EXPECT_EQ(WebRequests::pending(), 1u);
    // Long enough for a background thread to have reached a server on this machine, if one were
    // moving transfers.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(hits.load(), 0);  // not even connected
    ASSERT_TRUE(WebRequests::waitUntilDone(*r, kWait));
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(r->text(), "hello, world");
}

TEST_F(WebRequestTest, ProgressFollowsTheBody) {
    auto r = WebRequest::get(http.url("/halves"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The pump is moved by hand because waitUntilDone() would not return halfway. The short sleep
    // gives the server's thread time to send, and the deadline ends the loop if nothing comes.
    while (r->progress() == 0.0f && std::chrono::steady_clock::now() < deadline) {
        WebRequests::advance();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 1000 of the announced 2000 bytes have arrived, and the server holds back the rest until the
    // flag below is set.
    EXPECT_FLOAT_EQ(r->progress(), 0.5f);
    EXPECT_FALSE(r->isDone());
    releaseSecondHalf = true;
    ASSERT_TRUE(WebRequests::waitUntilDone(*r, kWait));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->bytes().size(), 2000u);
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
}

TEST_F(WebRequestTest, AbortEndsTheRequest) {
    auto a = WebRequest::get(http.url("/stall"));
    auto b = WebRequest::get(http.url("/stall"));
    auto c = WebRequest::get(http.url("/stall"));
    // Starts the transfers, so the aborts below hit requests that are under way and not just
    // queued.
    WebRequests::advance();
    // Takes effect at once, without another advance(): the request is done and leaves the pump
    // while the other two stay.
    a->abort();
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(a->error(), "Request aborted");
    EXPECT_EQ(WebRequests::pending(), 2u);
    WebRequests::abortAll();
    EXPECT_EQ(WebRequests::pending(), 0u);
    for (auto& r : {b, c}) {
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->error(), "Request aborted");
    }
    a->abort();  // once done, nothing changes
    EXPECT_EQ(a->error(), "Request aborted");
    auto done = fetch(http.url("/hello"));
    // Aborting a finished request must not replace its result with an error or drop its body.
    done->abort();
    EXPECT_EQ(done->error(), "");
    EXPECT_EQ(done->text(), "hello, world");
}

TEST_F(WebRequestTest, DroppedRequestIsAbortedByThePump) {
    auto r = WebRequest::get(http.url("/stall"));
    // A weak pointer sees whether the request still exists without keeping it alive.
    std::weak_ptr<WebRequest> watch = r;
    WebRequests::advance();
    r.reset();
    EXPECT_FALSE(watch.expired());  // the pump still holds it
    EXPECT_EQ(WebRequests::pending(), 1u);
    // With the test's pointer gone, nobody can read the result any more. The pump notices this
    // when it advances, not at the moment the pointer is dropped.
    WebRequests::advance();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(WebRequests::pending(), 0u);
}

TEST_F(WebRequestTest, OfflineRefusesNetworkAddressesButNotFiles) {
    WebRequests::setOffline(true);
    auto r = WebRequest::get(http.url("/hello"));
    // Being offline does not end the request inside get(). It fails on the next advance(), so
    // callers meet it as they would a failure of the network, unlike a refused scheme.
    EXPECT_FALSE(r->isDone());
    WebRequests::advance();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Network is unreachable");
    EXPECT_EQ(hits.load(), 0);

    const testsupport::TempFolder folder{"web-offline"};
    const fs::path& dir = folder.path();
    WebRequests::setFileRoot(dir);
    std::ofstream(dir / "local.txt") << "local";
    EXPECT_EQ(fetch("file://" + (dir / "local.txt").string())->text(), "local");

    WebRequests::setOffline(false);
    // The switch is not permanent: a request made after it is turned off reaches the server.
    EXPECT_EQ(fetch(http.url("/hello"))->text(), "hello, world");
}

TEST_F(WebRequestTest, LimitsThatAreNotPositiveFallBackToTheDefaults) {
    // The redirect limit is -3 and not 0, because 0 redirects is a valid choice and would be kept.
    WebRequestOptions odd{0, -1, 0, -3};
    auto r = WebRequest::get(http.url("/hello"), odd);
    const WebRequestOptions defaults;
    EXPECT_EQ(r->options().connectTimeoutSeconds, defaults.connectTimeoutSeconds);
    EXPECT_EQ(r->options().totalTimeoutSeconds, defaults.totalTimeoutSeconds);
    EXPECT_EQ(r->options().maxBodyBytes, defaults.maxBodyBytes);
    EXPECT_EQ(r->options().maxRedirects, defaults.maxRedirects);
    // With a timeout or body cap of 0 taken literally this request could not succeed, so it also
    // shows that the replaced limits are the ones in use.
    ASSERT_TRUE(WebRequests::waitUntilDone(*r, kWait));
    EXPECT_EQ(r->text(), "hello, world");
}

namespace {
struct Downloader : Component {
    std::vector<std::string> seen;
    // The address is taken by value so that the coroutine keeps its own copy. The caller passes a
    // temporary, and a reference to it would dangle after the first suspension.
    Routine download(std::string url) {
        auto r = WebRequest::get(std::move(url));
        // The local r lives in the suspended coroutine and keeps the request owned; without an
        // owner the pump would abort it.
        co_await waitFor(r);
        seen.push_back(r->error().empty() ? r->text() : r->error());
    }
    Routine gameWait() {
        // Counts game time, so at a time scale of 0 it does not run out.
        co_await waitSeconds(0.1f);
        seen.push_back("game");
    }
};
}  // namespace

TEST_F(WebRequestTest, RoutineWaitingOnARequestResumesWhileTimeStandsStill) {
    World world;
    WebRequestsHook pumpHook;
    // The hook is what advances the transfers during tick(); the test itself does not call
    // advance().
    world.addHook(&pumpHook);
    world.setTimeScale(0);
    auto* d = world.createObject("d")->addComponent<Downloader>();
    // Started first and needing only 0.1 s, it would have many chances to add "game" if game time
    // moved at all.
    d->startRoutine(d->gameWait());
    d->startRoutine(d->download(http.url("/hello")));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWait);
    while (d->seen.empty() && std::chrono::steady_clock::now() < deadline) {
        world.tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Exactly one entry: the download has resumed and the game wait has not.
    EXPECT_EQ(d->seen, std::vector<std::string>{"hello, world"});
    // pumpHook is declared after world and so destroyed before it. Removing it here keeps the
    // world from holding a pointer to a hook that no longer exists.
    world.removeHook(&pumpHook);
}
