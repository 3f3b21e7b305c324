/*
 * Turns Values into text, text into Values, and Values into typed fields. text() writes a value
 * out, Value::parse reads a string as the kind its caller names, and the assign functions store a
 * Value in a field, converting between a few related kinds. Parsing and storing share one
 * convention: failure returns false with a message in error and leaves the destination as it was.
 * Numbers are checked against the range of int or float before they are narrowed, so an oversized
 * one is reported instead of wrapping or becoming infinite.
 */
#include "platform/engine/core/Value.h"

#include <type_traits>

#include "platform/engine/core/FloatChars.h"

#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

const char* kindName(ValueKind k) {
    switch (k) {
        case ValueKind::None: return "none";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Double: return "double";
        case ValueKind::String: return "string";
        case ValueKind::Vec2: return "vector2";
        case ValueKind::Vec3: return "vector";
        case ValueKind::Quat: return "rotation";
        case ValueKind::Color: return "colour";
        case ValueKind::Enum: return "enumeration";
        case ValueKind::Object: return "object";
        case ValueKind::List: return "list";
        case ValueKind::Struct: return "struct";
        case ValueKind::Routine: return "routine";
    }
    return "?";
}

// ---------------------------------------------------------------- values

Value Value::enumeration(int value, const EnumInfo& info) {
    // A number the enumeration does not know gets an empty name but keeps its value in i, so
    // text() prints the number and assignEnum can still fall back on it.
    const std::string* name = info.nameOf(value);
    Value e = enumName(name ? *name : std::string());
    e.i = value;
    e.enumInfo = &info;
    return e;
}

Value Value::enumName(std::string name) {
    Value e;
    e.kind = ValueKind::Enum;
    e.s = std::move(name);
    // A name alone carries no number; assignEnum looks the number up from the name when the value
    // is stored.
    e.i = -1;
    return e;
}

Value Value::vector(const double* comps, std::size_t count) {
    Value out;
    if (count < 2 || count > 4) return out;
    // Four components are labelled a colour, never a rotation. A caller wanting a rotation takes
    // quat() of the result, as parse does, since both kinds keep their four numbers in v.
    out.kind = count == 2 ? ValueKind::Vec2 : count == 3 ? ValueKind::Vec3 : ValueKind::Color;
    for (std::size_t k = 0; k < count; ++k) out.v[k] = comps[k];
    return out;
}

std::size_t Value::components() const {
    switch (kind) {
        case ValueKind::Vec2: return 2;
        case ValueKind::Vec3: return 3;
        case ValueKind::Quat:
        case ValueKind::Color: return 4;
        // Zero also tells that the kind is not a vector.
        default: return 0;
    }
}

Quat Value::quat() const {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
}

Color Value::color() const {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
}

// ---------------------------------------------------------------- text

namespace {

// NaN and the infinities fail this test as well, so passing it means the cast to float is well
// defined and stays finite.
bool fitsFloat(double d) { return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }

std::string numberText(double x) {
    // Most numbers come from single-precision fields: print those as such, so 0.1 reads as 0.1. Others (the
    // clocks are doubles) with nine significant digits, far finer than any comparison needs.
    if (fitsFloat(x) && static_cast<double>(static_cast<float>(x)) == x) return fmt::format("{}", static_cast<float>(x));
    return fmt::format("{:.9g}", x);
}

// An empty handle reads as "destroyed" if it once pointed at something and as "null" if it was
// never set.
std::string objectText(const ObjectRef& r) {
    Object* o = r.get();
    if (!o) return r.assigned() ? "destroyed" : "null";
    // Scene objects are told by their path and components by the object they sit on; other
    // objects, such as assets, fall through to type and name.
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
    if (auto* c = dynamic_cast<Component*>(o))
        return c->typeName() + " on " + (c->gameObject() ? c->gameObject()->path() : std::string("?"));
    return o->typeName() + " " + quote(o->name());
}

}  // namespace

std::string Value::text() const {
    switch (kind) {
        case ValueKind::None: return "none";
        case ValueKind::Bool: return b ? "true" : "false";
        case ValueKind::Int: return std::to_string(i);
        case ValueKind::Float:
        case ValueKind::Double: return numberText(d);
        case ValueKind::String: return quote(s);
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Quat:
        case ValueKind::Color: {
            std::string out = "(";
            for (std::size_t k = 0; k < components(); ++k) out += (k ? ", " : "") + numberText(v[k]);
            return out + ")";
        }
        // The number stands in when the value has no known name.
        case ValueKind::Enum: return s.empty() ? std::to_string(i) : s;
        case ValueKind::Object: return objectText(ref);
        case ValueKind::List:
        case ValueKind::Struct: {
            const bool list = kind == ValueKind::List;
            std::string out = list ? "[" : "{";
            for (std::size_t k = 0; k < items.size(); ++k) {
                if (k) out += ", ";
                // A struct's keys run parallel to its items, so keys must hold at least as many
                // entries. A struct with x = 1 and y = 2 prints as {x: 1, y: 2}, the same items in
                // a list as [1, 2].
                if (!list) out += keys[k] + ": ";
                out += items[k].text();
            }
            return out + (list ? "]" : "}");
        }
        case ValueKind::Routine: return "routine";
    }
    return "?";
}

// Escapes just the quote, the backslash and the newline, the same three readQuoted understands, so
// quoted text reads back unchanged. A new escape has to be added to both.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Expects pos at the opening quote and does not check it. On success pos ends just past the
// closing quote, so a caller can go on reading from there; on failure pos and out keep their old
// values.
bool readQuoted(std::string_view text, std::size_t& pos, std::string& out, std::string& error) {
    std::size_t p = pos + 1;  // past the opening quote
    std::string s;
    while (true) {
        if (p >= text.size()) {
            error = "unterminated";
            return false;
        }
        char c = text[p++];
        if (c == '"') break;
        if (c != '\\') {
            s += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, and the string cannot be closed
        // either.
        if (p >= text.size()) {
            error = "unterminated";
            return false;
        }
        char e = text[p++];
        if (e == 'n') {
            s += '\n';
        } else if (e == '"' || e == '\\') {
            s += e;
        } else {
            error = std::string("unknown escape \"\\") + e + "\"";
            return false;
        }
    }
    pos = p;
    out = std::move(s);
    return true;
}

bool unquote(std::string_view text, std::string& out) {
    if (text.empty() || text.front() != '"') return false;
    std::size_t pos = 0;
    std::string error;
    std::string s;
    // The closing quote must be the last character: "a" followed by more text stops at position 3,
    // short of the end, and is refused.
    if (!readQuoted(text, pos, s, error) || pos != text.size()) return false;
    out = std::move(s);
    return true;
}

namespace {

// from_chars on the whole text after an optional "+"; the error code tells a number too large from no number.
template <typename N>
std::errc readWhole(std::string_view text, N& out) {
    // std::from_chars takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::errc::invalid_argument;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<N>)
        r = FloatChars::read(text.data(), text.data() + text.size(), out);
    else
        r = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number followed by anything else is no number: "12x" stops at the x, and "1.5" read as an
    // integer stops at the point.
    if (r.ec == std::errc() && r.ptr != text.data() + text.size()) return std::errc::invalid_argument;
    return r.ec;
}

}  // namespace

bool parseNumber(std::string_view text, double& out) {
    double d = 0;
    // Infinity and NaN count as no number here, even if the reader accepts their spelling.
    if (readWhole(text, d) != std::errc() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// Accepts the whole range of long long; the narrower range of int is checked in Value::parse and
// assign.
bool parseInteger(std::string_view text, long long& out) {
    long long n = 0;
    if (readWhole(text, n) != std::errc()) return false;
    out = n;
    return true;
}

// ---------------------------------------------------------------- reading text as a kind

namespace {

// Strips spaces and tabs only, and returns a view into the same characters, so the caller's text
// must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string outOfRangeFor(double d, const char* what) { return fmt::format("{} is out of range for {}", d, what); }

// Form means the text is not shaped like the value; Range means it is well formed but too large to
// hold. The two lead to different messages, and only Range sets the caller's outOfRange flag.
enum class Read { Ok, Form, Range };

// Trims first, so tuple components may have blanks around them. After Range, out need not hold a
// usable number.
Read readNumber(std::string_view s, double& out) {
    std::errc ec = readWhole(trim(s), out);
    if (ec == std::errc::result_out_of_range) return Read::Range;
    if (ec != std::errc() || !std::isfinite(out)) return Read::Form;
    return Read::Ok;
}

// "(a, b, ...)" with components in a float's range (every vector kind stores floats).
Read readTuple(std::string_view s, std::vector<double>& out, double& outside) {
    s = trim(s);
    // The size test comes first because front() and back() need a character to look at.
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return Read::Form;
    s = s.substr(1, s.size() - 2);
    out.clear();
    Read result = Read::Ok;
    while (true) {
        auto comma = s.find(',');
        double d = 0;
        // An empty piece is malformed, so "()" and "(1, )" both end here as Form.
        Read r = readNumber(s.substr(0, comma), d);
        if (r == Read::Form) return Read::Form;
        // Reading goes on after an oversized component, so that out gets its full count and a
        // malformed component further on still wins: "(1e99, 2)" gives Range with 1e99 in outside,
        // while "(1e99, x)" gives Form.
        if (r == Read::Range || !fitsFloat(d)) {
            result = Read::Range;
            // A number too large even for a double has no value to report, so infinity takes its
            // place in the message.
            outside = r == Read::Range ? std::numeric_limits<double>::infinity() : d;
        }
        out.push_back(d);
        if (comma == std::string_view::npos) return result;
        s = s.substr(comma + 1);
    }
}

}  // namespace

// Reads raw as the given kind, ignoring blanks around it. The info matters only for enumerations
// and may be null, as may outOfRange, which is set to true only for well-formed numbers that do
// not fit.
bool Value::parse(ValueKind kind, const EnumInfo* info, std::string_view raw, Value& out, std::string& error,
                  bool* outOfRange) {
    std::string_view text = trim(raw);
    if (outOfRange) *outOfRange = false;
    auto bad = [&](const std::string& expected) {
        error = "expected " + expected + ", found " + std::string(text);
        return false;
    };
    auto range = [&](std::string message) {
        if (outOfRange) *outOfRange = true;
        error = std::move(message);
        return false;
    };
    std::vector<double> t;
    double outside = 0;
    auto tuple = [&](std::initializer_list<std::size_t> sizes, const char* expected) {
        Read r = readTuple(text, t, outside);
        bool sized = false;
        // The count is judged before the range, so "(1e99, 2)" read as a Vec3 is reported as
        // having the wrong form, not as too large.
        for (std::size_t n : sizes) sized = sized || t.size() == n;
        if (r == Read::Form || !sized) return bad(expected);
        if (r == Read::Range) return range(outOfRangeFor(outside, "a float"));
        return true;
    };
    switch (kind) {
        case ValueKind::Bool:
            if (text == "true" || text == "false") {
                out = Value(text == "true");
                return true;
            }
            return bad("true or false");
        case ValueKind::Int: {
            // Read as a long long first, so that 3000000000 is reported as out of range for an int
            // and not as malformed.
            long long n = 0;
            std::errc ec = readWhole(text, n);
            if (ec == std::errc::result_out_of_range) return range(std::string(text) + " is out of range for an int");
            if (ec != std::errc()) return bad("an integer");
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return range(std::to_string(n) + " is out of range for an int");
            out = Value(n);
            return true;
        }
        case ValueKind::Float:
        case ValueKind::Double: {
            double d = 0;
            Read r = readNumber(text, d);
            if (r == Read::Range) return range(std::string(text) + " is out of range for a number");
            if (r == Read::Form) return bad("a number");
            // Past a float's range the field would silently become infinite.
            if (kind == ValueKind::Float && !fitsFloat(d)) return range(outOfRangeFor(d, "a float"));
            out = Value(d);
            // Both kinds share this path, so the result is labelled with the one asked for.
            out.kind = kind;
            return true;
        }
        case ValueKind::String: {
            std::string s;
            if (!unquote(text, s)) return bad("a string in double quotes");
            out = Value(std::move(s));
            return true;
        }
        case ValueKind::Vec2:
            if (!tuple({2}, "(x, y)")) return false;
            out = Value::vector(t.data(), 2);
            return true;
        case ValueKind::Vec3:
            if (!tuple({3}, "(x, y, z)")) return false;
            out = Value::vector(t.data(), 3);
            return true;
        case ValueKind::Quat: {
            if (!tuple({3, 4}, "(x, y, z, w) or euler degrees (x, y, z)")) return false;
            // Three components are euler degrees, four are x, y, z and w. The count alone decides,
            // and tuple has already limited it to these two.
            Quat q = t.size() == 3 ? Quat::euler(Value::vector(t.data(), 3).vec3()) : Value::vector(t.data(), 4).quat();
            // An all-zero rotation has no length to normalize. The test is on floats, so
            // components too small for a float count as zero too.
            if (t.size() == 4 && q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) return bad("a rotation that is not all zero");
            out = Value(q.normalized());
            return true;
        }
        case ValueKind::Color:
            if (!tuple({3, 4}, "(r, g, b) or (r, g, b, a)")) return false;
            // A colour given without alpha is opaque.
            if (t.size() == 3) t.push_back(1.0);
            out = Value::vector(t.data(), 4);
            return true;
        case ValueKind::Enum: {
            std::string name(text);
            std::string unq;
            // The name may be written bare or in double quotes; text that does not unquote is
            // taken as it stands.
            if (unquote(text, unq)) name = unq;
            // Without an info any name passes here, and a wrong one shows up only when assignEnum
            // stores it.
            if (info && !info->valueOf(name)) return bad("one of " + info->choices());
            out = Value::enumName(name);
            return true;
        }
        case ValueKind::Object:
            // A reference cannot be looked up from text alone here, so null is the one spelling
            // accepted.
            if (text == "null") {
                out = Value(ObjectRef());
                return true;
            }
            return bad("null (write other references as a target)");
        case ValueKind::List: error = "a list is written element by element"; return false;
        case ValueKind::Struct: error = "a struct is written field by field"; return false;
        case ValueKind::None:
        case ValueKind::Routine: error = std::string("no text reads as a ") + kindName(kind); return false;
    }
    return false;
}

// ---------------------------------------------------------------- storing values

namespace {

// Returns false in every case, so a caller can report and fail in one statement. Storing the
// integer 3 in a bool gives "expected a bool, found int 3".
bool mismatch(ValueKind want, const Value& v, std::string& error) {
    std::string name = kindName(want);
    // Picks the article from the first letter, giving "an int" but "a vector"; a new kind name
    // should read well with that.
    bool vowel = std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    error = std::string("expected ") + (vowel ? "an " : "a ") + name + ", found " + kindName(v.kind) + " " + v.text();
    return false;
}

bool integral(double d, long long& out) {
    // The limit lies just below 2 to the power 53, up to which a double holds each whole number
    // exactly, and well inside long long, so the cast below cannot overflow. 3.0 passes and 2.5
    // does not.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15) return false;
    out = static_cast<long long>(d);
    return true;
}

}  // namespace

bool assign(bool& to, const Value& v, std::string& error) {
    // Numbers are not taken as truth values: 0 and 1 are refused.
    if (v.kind != ValueKind::Bool) return mismatch(ValueKind::Bool, v, error);
    to = v.b;
    return true;
}

bool assign(int& to, const Value& v, std::string& error) {
    long long n = 0;
    if (v.kind == ValueKind::Int)
        n = v.i;
    else if (!((v.kind == ValueKind::Float || v.kind == ValueKind::Double) && integral(v.d, n)))
        return mismatch(ValueKind::Int, v, error);
    // Needed for both sources, since an integer value and a whole double can each exceed an int.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        error = std::to_string(n) + " is out of range for an int";
        return false;
    }
    to = static_cast<int>(n);
    return true;
}

bool assign(double& to, const Value& v, std::string& error) {
    if (!v.isNumber()) return mismatch(ValueKind::Double, v, error);
    to = v.number();
    return true;
}

bool assign(float& to, const Value& v, std::string& error) {
    if (!v.isNumber()) {
        error = "expected a number, found " + std::string(kindName(v.kind)) + " " + v.text();
        return false;
    }
    double d = v.number();
    // Only the range is checked. A double with finer digits than a float can hold is rounded
    // without a message.
    if (!fitsFloat(d)) {
        error = outOfRangeFor(d, "a float");
        return false;
    }
    to = static_cast<float>(d);
    return true;
}

bool assign(std::string& to, const Value& v, std::string& error) {
    if (v.kind != ValueKind::String) return mismatch(ValueKind::String, v, error);
    to = v.s;
    return true;
}

bool assign(Vec2& to, const Value& v, std::string& error) {
    // A Vec3 is accepted as well, and its z is lost.
    if (v.kind != ValueKind::Vec2 && v.kind != ValueKind::Vec3) return mismatch(ValueKind::Vec2, v, error);
    to = v.vec2();
    return true;
}

bool assign(Vec3& to, const Value& v, std::string& error) {
    if (v.kind != ValueKind::Vec3 && v.kind != ValueKind::Vec2) return mismatch(ValueKind::Vec3, v, error);
    // A Vec2 lies in the plane z = 0, so (3, 4) becomes (3, 4, 0).
    to = v.kind == ValueKind::Vec3 ? v.vec3() : Vec3(v.vec2().x, v.vec2().y, 0);
    return true;
}

// Three components are euler degrees, as in Value::parse. A rotation is normalized on the way in,
// so the field gets a unit rotation even if the value was built by hand.
bool assign(Quat& to, const Value& v, std::string& error) {
    if (v.kind == ValueKind::Quat)
        to = v.quat().normalized();
    else if (v.kind == ValueKind::Vec3)
        to = Quat::euler(v.vec3());
    else
        return mismatch(ValueKind::Quat, v, error);
    return true;
}

// Three components are red, green and blue with full alpha, matching how Value::parse completes a
// short colour.
bool assign(Color& to, const Value& v, std::string& error) {
    if (v.kind == ValueKind::Color)
        to = v.color();
    else if (v.kind == ValueKind::Vec3)
        to = Color(v.vec3().x, v.vec3().y, v.vec3().z, 1);
    else
        return mismatch(ValueKind::Color, v, error);
    return true;
}

bool assignEnum(int& to, const Value& v, const EnumInfo& info, std::string& error) {
    if (v.kind == ValueKind::Enum || v.kind == ValueKind::String) {
        // The name goes first and the number in i is ignored when the name is known, so a value
        // made by enumName needs no number.
        if (const int* value = info.valueOf(v.s)) {
            to = *value;
            return true;
        }
        // A nameless value comes from enumeration() with a number its own info did not know; it is
        // stored if this info has a name for that number.
        if (v.kind == ValueKind::Enum && v.s.empty() && info.nameOf(static_cast<int>(v.i))) {
            to = static_cast<int>(v.i);
            return true;
        }
        error = "\"" + v.s + "\" is not one of " + info.choices();
        return false;
    }
    // The range is tested before the cast, since 4294967296 narrowed to an int would become 0 and
    // could pass for a valid choice. Numbers the enumeration does not name are refused.
    if (v.kind == ValueKind::Int && v.i >= std::numeric_limits<int>::min() && v.i <= std::numeric_limits<int>::max() &&
        info.nameOf(static_cast<int>(v.i))) {
        to = static_cast<int>(v.i);
        return true;
    }
    error = "expected one of " + info.choices() + ", found " + kindName(v.kind) + " " + v.text();
    return false;
}

}  // namespace engine
