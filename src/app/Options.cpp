/*
 * Turns the command line into an Options value, or into an error message that says why it was
 * refused. Parsing first splits "--name=value" words, then walks the resulting list once, filling
 * in fields as options are met. Words that match no name here go to engine::DesktopOptions, whose
 * help lines are likewise joined into the usage text. Rules about which options go together are
 * checked after the walk, so the order in which they were typed does not affect those rules.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The text is assembled once, on the first call, because the desktop lines come from a call; the
// static string keeps the returned pointer valid after the function returns. The frame limit is
// written out here as digits while parseOptions checks kMaxFrames, so a change to one has to be
// made in the other too.
const char* usageText() {
    static const std::string text = std::string("Usage: twinform [OPTIONS]\n"
           "\n"
           "  --help                   show this help and exit\n"
           "  --version                show the version and the commit it was built from, and exit\n"
           "  --list-types             list the registered component classes, static classes and asset kinds\n"
           "                           (\"component NAME\", \"static NAME\", \"asset KIND\"; one a line, sorted)\n"
           "  --headless               run without a window (fixed 1/60 s frames, no sound)\n"
           "  --script FILE            with --headless: run an automation script (\"-\" reads standard input)\n"
           "  --frames N               without a script: stop after N frames, 0 to 1000000000\n"
           "                           (0: start up and load the first scene, run no frame)\n"
           "  --scene NAME             start at that scene of the build list instead of the first\n"
           "  --data-dir DIR           keep settings and logs in DIR (default: XDG folders; or $TWINFORM_DATA_DIR)\n"
           "  --content-dir DIR        read scenes and content files from DIR (default: $TWINFORM_CONTENT_DIR, else\n"
           "                           ../share/twinform/content or ../../content beside the program, else content/)\n"
           "  --seed N                 seed the random generator\n"
           "  --platform android|desktop  which platform's rules apply (default: desktop)\n"
           "  --offline                behave as if the device had no internet connection\n"
           "  --verbose                the terminal also shows the publisher layer's diagnostic lines (the log\n"
           "                           file always has them)\n"
           "  --record FILE            keep the session (settings read, frame steps, input) in FILE as it is played\n"
           "  --replay FILE            play a recording back, then print the scene, the settings written and the\n"
           "                           world hash (the recording's seed, platform, network and settings apply)\n"
           "  --check                  with --replay: exit 1 if the world ends unlike the recording's\n") +
        engine::DesktopOptions::usageLines() +
        "\n"
        "An option's value is the next word or follows \"=\" (--frames 5, --frames=5).\n"
        "\n"
        "Exit status: 0 done (a script: every expectation held); 1 the game could not start (a script: an\n"
        "expectation failed); 2 usage error (a script: a script or scene error); 3 out of memory.\n";
    return text.c_str();
}

namespace {
// Accepts a word only when the whole of it is a decimal number that fits 64 bits. "12" gives 12;
// "", "5x", "-1", "+1" and " 7" are refused, as is a number too large for the type, which
// from_chars reports through ec.
bool parseUnsigned(const char* s, std::uint64_t& out) {
    auto end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end && p != s;
}
}  // namespace

// Gives nullopt with the reason in error at the first problem found. An option given twice keeps
// its last value: "--frames 5 --frames 7" leaves 7.
std::optional<Options> parseOptions(int rawArgc, const char* const* rawArgv, std::string& error) {
    Options o;
    // "--name=value" reads as "--name value"; the split-off values are marked, so that an option which takes
    // no value can refuse one instead of reading it as the next option.
    std::vector<std::string> words;
    // Runs parallel to words, one mark for each, so both must grow together; argv[i] below is
    // described by attached[i].
    std::vector<bool> attached;
    for (int i = 0; i < rawArgc; ++i) {
        std::string_view w = rawArgv[i];
        const std::size_t eq = w.find('=');
        // The program name at index 0 is left whole even if its path holds "=". The split is at
        // the first "=", so "--data-dir=a=b" becomes "--data-dir" and "a=b", and "--frames=" gives
        // an empty value. With eq > 2 a bare "--=x" has no name to split off and stays one word.
        if (i > 0 && w.substr(0, 2) == "--" && eq != std::string_view::npos && eq > 2) {
            words.emplace_back(w.substr(0, eq));
            attached.push_back(false);
            words.emplace_back(w.substr(eq + 1));
            attached.push_back(true);
        } else {
            words.emplace_back(w);
            attached.push_back(false);
        }
    }
    // Filled once words is complete: a later push_back could move the strings and leave these
    // pointers dangling.
    std::vector<const char*> pointers;
    for (const std::string& w : words) pointers.push_back(w.c_str());
    const int argc = static_cast<int>(pointers.size());
    const char* const* argv = pointers.data();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Reached when the option before took a word that was itself split. "--data-dir --x=y"
        // takes "--x" as the folder, leaving "y" to be refused here; "--data-dir=--x=y" passes the
        // whole "--x=y".
        if (attached[static_cast<std::size_t>(i)]) {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
        const int at = i;
        // After each option: a value given with "=" must have been taken by it.
        auto tookAttached = [&] {
            // An i still equal to at means the option took no word. For "--offline=yes" that
            // leaves "yes" waiting, and the message can name the option instead of calling "yes"
            // unknown.
            if (i == at && at + 1 < argc && attached[static_cast<std::size_t>(at + 1)]) {
                error = a + " takes no value";
                return false;
            }
            return true;
        };
        // Moves i onto the value, so the loop's own ++i then goes to the next option. The next
        // word is taken whatever it looks like: "--script --headless" names a file "--headless".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so "--help --check" still fails for want of --replay.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--list-types") {
            o.listTypes = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--content-dir") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.contentDir = v;
        } else if (a == "--script") {
            const char* v = value("a file (or -)");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            std::uint64_t n = 0;
            if (!parseUnsigned(v, n)) {
                error = "--seed needs a non-negative whole number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--frames") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            std::uint64_t n = 0;
            // The limit is checked while n is unsigned, so a huge number is refused before the
            // cast could make it negative, which the checks below read as "not given".
            if (!parseUnsigned(v, n) || n > static_cast<std::uint64_t>(kMaxFrames)) {
                error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
            o.frames = static_cast<long long>(n);
        } else if (a == "--platform") {
            const char* v = value("android or desktop");
            if (!v) return std::nullopt;
            std::string p = v;
            if (p == "android")
                o.platform = engine::RuntimePlatform::Android;
            else if (p == "desktop")
                o.platform = engine::RuntimePlatform::Desktop;
            else {
                error = "--platform must be android or desktop, not \"" + p + "\"";
                return std::nullopt;
            }
        } else if (a == "--record" || a == "--replay") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return std::nullopt;
            o.startScene = v;
        } else {
            // An option accepted here still goes through tookAttached, so i must have moved past a
            // value given with "=".
            auto taken = engine::DesktopOptions::parseArgument(o.desktop, i, argc, argv, error);
            if (taken == engine::DesktopOptions::Parse::Error) return std::nullopt;
            if (taken == engine::DesktopOptions::Parse::NotMine) {
                error = "unknown option \"" + a + "\"";
                return std::nullopt;
            }
        }
        if (!tookAttached()) return std::nullopt;
    }
    // A replay's screenshot is of its last frame, or of frame N with --frames N.
    if (!o.desktop.screenshot.empty() && (o.headless || (o.frames < 0 && o.replay.empty()))) {
        // Headless is reported first, since adding --frames would not help there.
        error = o.headless ? "--screenshot needs the window (not --headless)" : "--screenshot needs --frames N";
        return std::nullopt;
    }
    if (!o.script.empty() && !o.headless) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    if (o.check && o.replay.empty()) {
        error = "--check needs --replay FILE";
        return std::nullopt;
    }
    if (!o.replay.empty()) {
        // Names the first clash in this order. Seed and platform count as given whatever their
        // value, so "--seed 0" clashes too; --frames is let through when a screenshot is asked
        // for.
        const char* clash = !o.record.empty() ? "--record" : !o.script.empty() ? "--script" : o.seed ? "--seed"
                          : o.platform ? "--platform" : o.offline ? "--offline" : !o.startScene.empty() ? "--scene"
                          : o.frames >= 0 && o.desktop.screenshot.empty() ? "--frames" : nullptr;
        if (clash) {
            error = std::string("--replay takes no ") + clash + ": the recording holds the session";
            return std::nullopt;
        }
        // Without a screenshot, --frames was already refused above, so this catches --check
        // combined with both --screenshot and --frames.
        if (o.check && o.frames >= 0) {
            error = "--check compares the whole recording: drop --frames";
            return std::nullopt;
        }
    }
    if (!o.record.empty() && !o.script.empty()) {
        error = "--record plays the game, not a script (drop --script)";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
