/*
 * Reads script literals as engine values and decides whether two values satisfy a comparison,
 * supplying the wording for the errors of both. Reading hands the literal to the engine's parser
 * for the wanted kind and, when that refuses, describes what would have fitted. Comparing works
 * down a fixed ladder of kind pairs: absent values, numbers, texts, then pairs that know only
 * equality. A pair that fits no rung throws. No state is kept between calls.
 */
#include "app/driver/Values.h"

#include <cmath>

namespace driver {

using engine::Value;
using K = engine::ValueKind;

const char* kindPhrase(K k) {
    switch (k) {
        case K::None: return "none";
        case K::Bool: return "a yes/no value";
        case K::Int: return "a whole number";
        case K::Float:
        case K::Double: return "a number";
        case K::String: return "a text";
        case K::Vec2:
        case K::Vec3:
        case K::Color: return "a vector";
        case K::Quat: return "a rotation";
        case K::Enum: return "an enumeration value";
        case K::Object: return "an object reference";
        case K::List: return "a list";
        case K::Struct: return "a structure";
        case K::Routine: return "a routine";
    }
    // Reached only when k matches none of the cases above; leaving out a default lets a compiler
    // warn about a kind without a phrase.
    return "?";
}

namespace {

std::string wantedFor(K kind, const engine::EnumInfo* info) {
    switch (kind) {
        case K::Bool: return "true or false";
        case K::Int: return "a whole number";
        case K::Float:
        case K::Double: return "a number";
        case K::String: return "a text";
        case K::Vec2: return "a vector (x, y)";
        case K::Vec3: return "a vector (x, y, z)";
        case K::Quat: return "a rotation (x, y, z, w) or euler degrees (x, y, z)";
        case K::Color: return "a colour (r, g, b) or (r, g, b, a)";
        case K::Enum: {
            if (!info) return "an enumeration name";
            std::string names;
            // The separator goes in front of each name but the first, so Idle, Running and Done
            // become "Idle, Running, Done".
            for (auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
            return "one of " + names;
        }
        case K::Object: return "a target or null";
        // Lists, structures and routines land here, giving for instance "a list, which a script
        // cannot write".
        default: return std::string(kindPhrase(kind)) + ", which a script cannot write";
    }
}

}  // namespace

bool literalValue(const Literal& l, K kind, const engine::EnumInfo* info, Value& out, Misfit& why) {
    // Clears what an earlier call left, so a reused Misfit carries no stale outOfRange into this
    // result.
    why = Misfit();
    if (kind == K::String) {
        // Texts need no quotes in a script: a bare word is the text it spells.
        if (l.kind == Literal::Kind::Vector) {
            why.wanted = wantedFor(kind, info);
            return false;
        }
        out = Value(l.text);
        return true;
    }
    std::string error;
    // An object kind skips the parser and fails with "a target or null", since resolving a target
    // needs a world. The parser's own error text is dropped in favour of wantedFor; only its
    // outOfRange flag is passed on.
    if (kind != K::Object && Value::parse(kind, info, l.source, out, error, &why.outOfRange)) return true;
    why.wanted = wantedFor(kind, info);
    return false;
}

namespace {

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

bool vectorsEqual(const Value& a, const Value& b) {
    // The count comes from a alone, so both sides must have equally many components; compareValues
    // checks that first.
    const std::size_t n = a.components();
    bool same = true;
    for (std::size_t k = 0; k < n; ++k) same = same && near(a.v[k], b.v[k]);
    if (same) return true;
    // q and -q are the same rotation.
    if (a.kind == K::Quat || b.kind == K::Quat) {
        // (0, 0, 0, 1) against (0, 0, 0, -1) fails the first pass, the last parts being 2 apart,
        // and passes here with b negated. All parts must flip together.
        for (std::size_t k = 0; k < n; ++k)
            if (!near(a.v[k], -b.v[k])) return false;
        return true;
    }
    return false;
}

// Never returns, which lets compareValues end in a call to this without a return statement.
[[noreturn]] void incomparable(const Value& found, CompareOp op, const Value& expected) {
    throw ScriptError(std::string("cannot compare ") + kindPhrase(found.kind) + " (" + found.text() + ") " +
                      opText(op) + " " + kindPhrase(expected.kind) + " (" + expected.text() + ")");
}

// sign is negative, zero or positive as found lies below, level with or above expected. Callers
// settle == and != themselves, so the default is not an answer for those.
bool ordered(CompareOp op, int sign) {
    switch (op) {
        case CompareOp::Lt: return sign < 0;
        case CompareOp::Le: return sign <= 0;
        case CompareOp::Gt: return sign > 0;
        case CompareOp::Ge: return sign >= 0;
        default: return false;
    }
}

}  // namespace

bool compareValues(const Value& found, CompareOp op, const Value& expected) {
    const bool equality = op == CompareOp::Eq || op == CompareOp::Ne;
    auto result = [&](bool equal) { return op == CompareOp::Eq ? equal : !equal; };

    // Two absent values are equal, and an absent value against 0 is unequal rather than an error;
    // ordering one throws.
    if (found.kind == K::None || expected.kind == K::None) {
        if (!equality) incomparable(found, op, expected);
        return result(found.kind == expected.kind);
    }
    if (found.isNumber() && expected.isNumber()) {
        double a = found.number(), b = expected.number();
        // Nearness is tested before order so that the operators agree: 1.00005 against 1 gives
        // sign 0, so == and <= hold while < does not.
        int sign = near(a, b) ? 0 : (a < b ? -1 : 1);
        return equality ? result(sign == 0) : ordered(op, sign);
    }
    // Lets an enumeration take part through its text, against a string or another enumeration.
    auto textOf = [](const Value& d, std::string& out) {
        if (d.kind != K::String && d.kind != K::Enum) return false;
        out = d.kind == K::Enum ? d.text() : d.s;
        return true;
    };
    std::string a, b;
    if (textOf(found, a) && textOf(expected, b)) {
        // Plain string order: case counts, and digits compare as characters, so the text "10" is
        // below "9".
        int sign = a == b ? 0 : (a < b ? -1 : 1);
        return equality ? result(sign == 0) : ordered(op, sign);
    }
    // The pairs below have no order, so past this point op is == or !=.
    if (!equality) incomparable(found, op, expected);
    if (found.kind == K::Bool && expected.kind == K::Bool) return result(found.b == expected.b);
    if (found.components() > 0 && expected.components() > 0) {
        // Different sizes throw even for !=, rather than counting as unequal.
        if (found.components() != expected.components()) incomparable(found, op, expected);
        return result(vectorsEqual(found, expected));
    }
    // Identity, not content: the same pointer on both sides, so two empty references are equal.
    if (found.kind == K::Object && expected.kind == K::Object) return result(found.ref.get() == expected.ref.get());
    // A reference compared with a text compares the name (assets are named by their content path).
    if ((found.kind == K::Object && expected.kind == K::String) || (found.kind == K::String && expected.kind == K::Object)) {
        const Value& obj = found.kind == K::Object ? found : expected;
        const Value& txt = found.kind == K::Object ? expected : found;
        // An empty reference matches no name, so == gives false and != gives true without calling
        // name().
        return result(obj.ref.get() && obj.ref.get()->name() == txt.s);
    }
    incomparable(found, op, expected);
}

}  // namespace driver
