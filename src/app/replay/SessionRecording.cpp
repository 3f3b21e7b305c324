/*
 * Reads a recording file into memory and supplies the setting and network spellings used in it.
 * load takes the file line by line through readLine, parses each line as JSON and dispatches on
 * its "type", with the order enforced as it goes: the session line first, frames numbered without
 * gaps, nothing whole after the end line. The helpers report a bad line by throwing LineError,
 * which load catches and turns into a message with the file name and the current line number, so
 * the count must be raised before a line is examined.
 */
#include "app/replay/SessionRecording.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <sstream>

#include "app/replay/EventCodec.h"

namespace app::replay {

using nlohmann::json;

// load finds a network state by comparing the text with this function's result for each of the
// three enumerators, so a spelling changed here changes what is accepted too. A value outside the
// enumerators gives "lan".
const char* SessionRecording::networkName(engine::Reachability r) {
    switch (r) {
        case engine::Reachability::NotReachable: return "none";
        case engine::Reachability::ViaCarrierDataNetwork: return "carrier";
        case engine::Reachability::ViaLocalAreaNetwork: return "lan";
    }
    return "lan";
}

// The key name carries the stored type, so a float of 1 comes back as a float and not as an int.
// The last branch relies on the value being a string once int and float are ruled out; std::get
// would throw otherwise.
nlohmann::ordered_json SessionRecording::settingLine(const std::string& key, const std::optional<engine::PrefValue>& value) {
    nlohmann::ordered_json j{{"type", "setting"}, {"key", key}};
    if (!value)
        j["absent"] = true;
    else if (auto* i = std::get_if<int>(&*value))
        j["int"] = *i;
    else if (auto* f = std::get_if<float>(&*value))
        j["float"] = *f;
    else
        j["string"] = std::get<std::string>(*value);
    return j;
}

std::string SessionRecording::describe(const std::optional<engine::PrefValue>& value) {
    if (!value) return "(deleted)";
    if (auto* i = std::get_if<int>(&*value)) return std::to_string(*i) + " (int)";
    if (auto* f = std::get_if<float>(&*value)) {
        std::ostringstream s;
        s << *f << " (float)";
        return s.str();
    }
    return "\"" + std::get<std::string>(*value) + "\" (string)";
}

namespace {

// Thrown by the helpers and by load itself, and caught inside load, so it does not reach load's
// callers.
struct LineError {
    std::string text;
};

// Takes the type test as a member pointer, so one helper covers texts, numbers, lists and objects.
// A missing key and a value of the wrong type give the same message. The returned reference points
// into j and is good only while j lives.
const json& need(const json& j, const char* key, bool (json::*is)() const noexcept, const char* what) {
    auto it = j.find(key);
    if (it == j.end() || !((*it).*is)()) throw LineError{std::string("needs ") + what + " \"" + key + "\""};
    return *it;
}

// The next line of in, without its line break. False at the end of the file; cut is set when the file ends
// inside a line (what was read of it is dropped), tooLong when the line passes the cap.
bool readLine(std::istream& in, std::string& line, bool& cut, bool& tooLong) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        // c keeps the stream's wider integer type until after the end-of-file test; narrowed to
        // char first, a 0xFF byte could be mistaken for the end of the file.
        const auto c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line with no line break counts as cut even if its JSON is complete, because
            // nothing shows that all of it was written. A file ending in a line break arrives here
            // with an empty line and is not cut.
            cut = !line.empty();
            line.clear();
            return false;
        }
        if (c == '\n') return true;
        // The line break is tested before the cap, so a line of exactly 4194304 bytes is still
        // accepted and the next byte is what trips it. Stopping here also bounds the memory one
        // line can take.
        if (line.size() >= SessionRecording::kMaxLineBytes) {
            tooLong = true;
            return false;
        }
        line += static_cast<char>(c);
    }
}

// An int the engine keeps in 32 bits; a larger number is refused rather than wrapped.
int int32Of(const json& v, const char* what) {
    // is_number_integer is true for unsigned values as well, so they are handled first: 2147483648
    // ends at the range error, while -2147483648 passes through the signed branch.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    } else {
        throw LineError{std::string("needs a whole number ") + what};
    }
    throw LineError{std::string(what) + " is outside the 32-bit range"};
}

}  // namespace

// A file that cannot be opened leaves the object as it was. Any later failure comes after the
// reset, so the object then holds whatever was read before the bad line and should not be used as
// a session.
bool SessionRecording::load(const std::string& fileName, std::string& error) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + fileName;
        return false;
    }
    *this = SessionRecording{};
    file = fileName;
    long long lineNo = 0;
    std::string line;
    try {
        for (;;) {
            bool cut = false, tooLong = false;
            const bool got = readLine(in, line, cut, tooLong);
            if (tooLong) {
                ++lineNo;
                throw LineError{"a line longer than " + std::to_string(kMaxLineBytes) + " bytes"};
            }
            if (!got) {
                if (cut) {
                    // A write that failed part way: the whole lines before it still make a session.
                    cutLine = lineNo + 1;
                    // With no whole line before it, a cut line leaves nothing to play, so it is an
                    // error. Otherwise loading succeeds: five whole lines and part of a sixth give
                    // cutLine 6.
                    if (lineNo == 0) {
                        ++lineNo;
                        throw LineError{"truncated: the line is cut off (the file ends without a line break)"};
                    }
                }
                break;
            }
            ++lineNo;
            json j;
            try {
                // A blank line is no JSON value either, so it is refused here rather than skipped.
                j = json::parse(line);
            } catch (const json::parse_error&) {
                throw LineError{"not a JSON object"};
            }
            if (!j.is_object()) throw LineError{"not a JSON object"};
            const std::string type = need(j, "type", &json::is_string, "a text").get<std::string>();
            if (lineNo == 1) {
                if (type != "session") throw LineError{"not a recording: the first line must be the session line"};
                auto v = need(j, "version", &json::is_number_integer, "a whole number").get<long long>();
                if (v != kVersion)
                    throw LineError{"recording version " + std::to_string(v) + " is not supported (this build reads version " +
                                    std::to_string(kVersion) + ")"};
                // The parser stores non-negative integers as unsigned, so this test admits the
                // full 64-bit range and turns away -1 and 1.5.
                seed = need(j, "seed", &json::is_number_unsigned, "a non-negative whole number").get<std::uint64_t>();
                const std::string p = need(j, "platform", &json::is_string, "a text").get<std::string>();
                if (p == "android")
                    platform = engine::RuntimePlatform::Android;
                else if (p == "desktop")
                    platform = engine::RuntimePlatform::Desktop;
                else
                    throw LineError{"unknown platform \"" + p + "\""};
                const std::string n = need(j, "network", &json::is_string, "a text").get<std::string>();
                bool known = false;
                for (auto r : {engine::Reachability::NotReachable, engine::Reachability::ViaCarrierDataNetwork,
                               engine::Reachability::ViaLocalAreaNetwork})
                    if (n == networkName(r)) network = r, known = true;
                if (!known) throw LineError{"unknown network state \"" + n + "\""};
                startScene = need(j, "scene", &json::is_string, "a text").get<std::string>();
                continue;
            }
            if (ended) throw LineError{"a line after the end line"};
            if (type == "setting") {
                const std::string key = need(j, "key", &json::is_string, "a text").get<std::string>();
                std::optional<engine::PrefValue> v;
                // The first key found in this order decides, so a line with both "int" and
                // "string" is read as an int. "absent":true leaves v empty, which records that the
                // setting was not there; "absent":false on its own is refused.
                if (j.contains("int"))
                    v = int32Of(need(j, "int", &json::is_number_integer, "a whole number"), "\"int\"");
                else if (j.contains("float"))
                    v = need(j, "float", &json::is_number, "a number").get<float>();
                else if (j.contains("string"))
                    v = need(j, "string", &json::is_string, "a text").get<std::string>();
                else if (!j.value("absent", false))
                    throw LineError{"a setting needs \"int\", \"float\", \"string\" or \"absent\""};
                settings.emplace(key, v);  // the first reading is the starting value
            } else if (type == "frame") {
                auto n = need(j, "frame", &json::is_number_integer, "a whole number").get<long long>();
                // Numbers must run on from 1, which lets frame n be found at frames[n - 1]. With
                // two frames read, a line numbered 4 is refused because 3 should come.
                if (n != static_cast<long long>(frames.size()) + 1)
                    throw LineError{"frame " + std::to_string(n) + " where frame " + std::to_string(frames.size() + 1) +
                                    " should come"};
                RecordedFrame f;
                f.line = lineNo;
                f.step = need(j, "step", &json::is_number, "a number").get<double>();
                if (!(f.step >= 0) || f.step > 3600) throw LineError{"a frame step must be 0 to 3600 seconds"};
                if (j.contains("events")) {
                    for (const json& e : need(j, "events", &json::is_array, "a list")) {
                        RecordedEvent r;
                        std::string why;
                        if (!EventCodec::fromJson(e, r.event, r.targetPath, why)) throw LineError{"event: " + why};
                        f.events.push_back(std::move(r));
                    }
                }
                if (j.contains("axes")) {
                    for (auto& [name, v] : need(j, "axes", &json::is_object, "an object").items()) {
                        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                            throw LineError{"axis \"" + name + "\" needs [x, y]"};
                        f.axes.emplace_back(name, engine::Vec2{v[0].get<float>(), v[1].get<float>()});
                    }
                }
                if (j.contains("screen")) {
                    const json& sc = need(j, "screen", &json::is_array, "a list");
                    // Gives 0 for anything that is not a whole number from 1 to 65536, such as 0,
                    // -5, 70000 or 12.5. Since 0 is no valid side, the caller can use it as the
                    // failure mark.
                    auto side = [](const json& v) {
                        return v.is_number_unsigned() && v.get<std::uint64_t>() >= 1 && v.get<std::uint64_t>() <= 65536
                                   ? static_cast<int>(v.get<std::uint64_t>())
                                   : v.is_number_integer() && v.get<std::int64_t>() >= 1 && v.get<std::int64_t>() <= 65536
                                         ? static_cast<int>(v.get<std::int64_t>())
                                         : 0;
                    };
                    if (sc.size() != 2 || side(sc[0]) == 0 || side(sc[1]) == 0)
                        throw LineError{"\"screen\" needs [width, height] in pixels (1 to 65536)"};
                    f.screenWidth = side(sc[0]);
                    f.screenHeight = side(sc[1]);
                }
                // Added only once the whole line has passed its checks, so frames holds no
                // half-read frame.
                frames.push_back(std::move(f));
            } else if (type == "hash") {
                auto n = need(j, "frame", &json::is_number_integer, "a whole number").get<long long>();
                // A hash may name any frame already read, not just the latest. If two lines name
                // the same frame the later one replaces the earlier, unlike settings, where the
                // first is kept.
                if (n < 1 || n > static_cast<long long>(frames.size()))
                    throw LineError{"a hash for frame " + std::to_string(n) + ", which is not recorded before it"};
                hashes[n] = need(j, "hash", &json::is_string, "a text").get<std::string>();
            } else if (type == "end") {
                auto n = need(j, "frames", &json::is_number_integer, "a whole number").get<long long>();
                // Catches whole frame lines missing from the end of the list, which the frame
                // numbering alone would not notice.
                if (n != static_cast<long long>(frames.size()))
                    throw LineError{"the end line counts " + std::to_string(n) + " frames but " +
                                    std::to_string(frames.size()) + " are recorded"};
                endScene = need(j, "scene", &json::is_string, "a text").get<std::string>();
                endHash = need(j, "hash", &json::is_string, "a text").get<std::string>();
                ended = true;
            } else if (type == "session") {
                throw LineError{"a second session line"};
            } else {
                throw LineError{"unknown line type \"" + type + "\""};
            }
        }
        if (lineNo == 0) throw LineError{"empty file"};
    } catch (const LineError& e) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + e.text;
        return false;
    } catch (const json::exception& e) {
        // Covers library errors other than the parse errors handled above, for example the type
        // error from "absent":"yes", where a boolean is expected.
        error = fileName + ":" + std::to_string(lineNo) + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace app::replay
