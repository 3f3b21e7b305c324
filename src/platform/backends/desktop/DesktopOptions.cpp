/*
 * Recognises one command-line argument per call and stores its value once it has passed its
 * checks. The caller steps i through argv: NotMine leaves the index, options and error untouched
 * so that another parser can try, Taken may have moved i onto the option's value, and Error comes
 * with a message. A rejected value leaves the earlier setting in place, and a repeated option
 * overwrites it.
 */
#include "platform/backends/desktop/DesktopOptions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// The whole text must be a number: "60fps" fails because parsing stops at the f, and a number too
// large for int fails through ec. out may be changed even on failure, so callers parse into a
// local.
bool parseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
}  // namespace

// The limits and defaults in this text are written by hand and must be changed together with the
// checks below and the defaults in the header.
const char* DesktopOptions::usageLines() {
    return "  --fullscreen             open the window full screen (on the desktop's resolution)\n"
           "  --window WxH             the window's size in pixels (default 1280x720)\n"
           "  --vsync on|off           wait for the display's refresh (default: the stored setting, on)\n"
           "  --fps-cap N              at most N frames a second (0: no cap; default: the stored setting)\n"
           "  --screenshot FILE        with --frames N: render N frames, save the last as PNG, exit\n"
           "                           (with --replay: its last frame, or frame N with --frames N)\n"
           "  --render-scale S         draw the 3D scene at S (0.5 to 1) of the window's resolution\n"
           "                           (default: the stored setting, else about 720 rows)\n"
           "  --frame-stats            at the end, print the frame intervals' median, p95, p99 and max\n";
}

DesktopOptions::Parse DesktopOptions::parseArgument(DesktopOptions& o, int& i, int argc, const char* const* argv,
                                                    std::string& error) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like, even if it starts with dashes, and leaves i
    // on it.
    auto value = [&](const char* what) -> const char* {
        if (i + 1 >= argc) {
            error = a + " needs " + what;
            return nullptr;
        }
        return argv[++i];
    };
    if (a == "--fullscreen") {
        o.fullscreen = true;
        return Parse::Taken;
    }
    if (a == "--window") {
        const char* v = value("a size such as 1280x720");
        if (!v) return Parse::Error;
        std::string_view s = v;
        auto x = s.find('x');
        int w = 0, h = 0;
        // The missing x is tested first, as the substr calls rely on its position. "1280x720x2"
        // fails because "720x2" is no whole number.
        if (x == std::string_view::npos || !parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h) || w < 64 ||
            h < 64 || w > 16384 || h > 16384) {
            error = "--window needs a size WIDTHxHEIGHT between 64x64 and 16384x16384, not \"" + std::string(s) + "\"";
            return Parse::Error;
        }
        o.width = w;
        o.height = h;
        o.sizeGiven = true;
        return Parse::Taken;
    }
    if (a == "--vsync") {
        const char* v = value("on or off");
        if (!v) return Parse::Error;
        if (std::strcmp(v, "on") == 0)
            o.vsync = true;
        else if (std::strcmp(v, "off") == 0)
            o.vsync = false;
        else {
            error = "--vsync must be on or off, not \"" + std::string(v) + "\"";
            return Parse::Error;
        }
        return Parse::Taken;
    }
    if (a == "--fps-cap") {
        const char* v = value("a number");
        if (!v) return Parse::Error;
        int n = 0;
        // 0 is accepted and stored, which differs from leaving fpsCap empty: it asks for no cap in
        // place of the stored setting.
        if (!parseInt(v, n) || n < 0 || n > kMaxFpsCap) {
            error = "--fps-cap needs a whole number from 0 to " + std::to_string(kMaxFpsCap) + ", not \"" + v + "\"";
            return Parse::Error;
        }
        o.fpsCap = n;
        return Parse::Taken;
    }
    if (a == "--screenshot") {
        const char* v = value("a file");
        if (!v) return Parse::Error;
        if (!*v) {
            error = "--screenshot needs a file";
            return Parse::Error;
        }
        o.screenshot = v;
        return Parse::Taken;
    }
    if (a == "--render-scale") {
        const char* v = value("a number from 0.5 to 1");
        if (!v) return Parse::Error;
        char* end = nullptr;
        const float f = std::strtof(v, &end);
        // An empty text also leaves end at the terminator, so it needs its own test. The range is
        // written as a negated condition so that "nan", which fails both comparisons, is refused.
        if (!*v || *end || !(f >= 0.5f && f <= 1.0f)) {
            error = "--render-scale needs a number from 0.5 to 1, not \"" + std::string(v) + "\"";
            return Parse::Error;
        }
        o.renderScale = f;
        return Parse::Taken;
    }
    if (a == "--frame-stats") {
        o.frameStats = true;
        return Parse::Taken;
    }
    return Parse::NotMine;
}

}  // namespace engine
