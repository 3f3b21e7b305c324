#include "app/driver/Values.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace driver {

DValue DValue::boolean(bool x) {
    DValue d;
    d.kind = Kind::Bool;
    d.b = x;
    return d;
}

DValue DValue::integer(long long x) {
    DValue d;
    d.kind = Kind::Int;
    d.i = x;
    return d;
}

DValue DValue::number(double x) {
    DValue d;
    d.kind = Kind::Float;
    d.f = x;
    return d;
}

DValue DValue::text(std::string x) {
    DValue d;
    d.kind = Kind::String;
    d.s = std::move(x);
    return d;
}

DValue DValue::vector(std::vector<double> comps) {
    DValue d;
    d.kind = Kind::Vector;
    d.v = std::move(comps);
    return d;
}

DValue DValue::quat(double x, double y, double z, double w) {
    DValue d;
    d.kind = Kind::Quat;
    d.v = {x, y, z, w};
    return d;
}

DValue DValue::enumeration(int value, const engine::EnumInfo& info) {
    DValue d;
    d.kind = Kind::Enum;
    d.i = value;
    d.enumInfo = &info;
    const std::string* n = info.nameOf(value);
    d.s = n ? *n : std::to_string(value);
    return d;
}

DValue DValue::object(engine::ObjectRef r) {
    DValue d;
    d.kind = Kind::Object;
    d.ref = std::move(r);
    return d;
}

const char* kindName(DValue::Kind k) {
    switch (k) {
        case DValue::Kind::None: return "none";
        case DValue::Kind::Bool: return "a yes/no value";
        case DValue::Kind::Int: return "a whole number";
        case DValue::Kind::Float: return "a number";
        case DValue::Kind::String: return "a text";
        case DValue::Kind::Vector: return "a vector";
        case DValue::Kind::Quat: return "a rotation";
        case DValue::Kind::Enum: return "an enumeration value";
        case DValue::Kind::Object: return "an object reference";
        case DValue::Kind::List: return "a list";
        case DValue::Kind::Struct: return "a structure";
    }
    return "?";
}

namespace {
std::string number(double x) {
    // Most numbers come from single-precision fields: print those as such, so 0.1 reads as 0.1. Others (the
    // clocks are doubles) with nine significant digits, far finer than the comparison tolerance.
    float f = static_cast<float>(x);
    if (static_cast<double>(f) == x) return fmt::format("{}", f);
    return fmt::format("{:.9g}", x);
}
}  // namespace

std::string describeObject(const engine::ObjectRef& r) {
    engine::Object* o = r.get();
    if (!o) return r.assigned() ? "destroyed" : "null";
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g->path();
    if (auto* c = dynamic_cast<engine::Component*>(o))
        return c->typeName() + " on " + (c->gameObject() ? c->gameObject()->path() : std::string("?"));
    return o->typeName() + " " + quoted(o->name());
}

std::string describe(const DValue& v) {
    switch (v.kind) {
        case DValue::Kind::None: return "none";
        case DValue::Kind::Bool: return v.b ? "true" : "false";
        case DValue::Kind::Int: return std::to_string(v.i);
        case DValue::Kind::Float: return number(v.f);
        case DValue::Kind::String: return quoted(v.s);
        case DValue::Kind::Enum: return v.s;
        case DValue::Kind::Vector:
        case DValue::Kind::Quat: {
            std::string out = "(";
            for (std::size_t k = 0; k < v.v.size(); ++k) {
                if (k) out += ", ";
                out += number(v.v[k]);
            }
            return out + ")";
        }
        case DValue::Kind::Object: return describeObject(v.ref);
        case DValue::Kind::List: {
            std::string out = "[";
            for (std::size_t k = 0; k < v.items.size(); ++k) {
                if (k) out += ", ";
                out += describe(v.items[k]);
            }
            return out + "]";
        }
        case DValue::Kind::Struct: {
            std::string out = "{";
            for (std::size_t k = 0; k < v.items.size(); ++k) {
                if (k) out += ", ";
                out += v.keys[k] + ": " + describe(v.items[k]);
            }
            return out + "}";
        }
    }
    return "?";
}

DValue fromEngineValue(const engine::Value& v) {
    auto f = engine::FieldValue::fromValue(v);
    return f ? fromFieldValue(*f) : DValue::none();
}

DValue fromFieldValue(const engine::FieldValue& f) {
    using K = engine::FieldKind;
    switch (f.kind) {
        case K::Bool: return DValue::boolean(f.b);
        case K::Int: return DValue::integer(f.i);
        case K::Float:
        case K::Double: return DValue::number(f.d);
        case K::String: return DValue::text(f.s);
        case K::Vec2: return DValue::vector({f.v2.x, f.v2.y});
        case K::Vec3: return DValue::vector({f.v3.x, f.v3.y, f.v3.z});
        case K::Quat: return DValue::quat(f.q.x, f.q.y, f.q.z, f.q.w);
        case K::Color: return DValue::vector({f.c.r, f.c.g, f.c.b, f.c.a});
        case K::Enum: {
            if (f.enumInfo) return DValue::enumeration(static_cast<int>(f.i), *f.enumInfo);
            DValue d;  // a value to write, known by name only
            d.kind = DValue::Kind::Enum;
            d.i = f.i;
            d.s = f.s;
            return d;
        }
        case K::Ref: return DValue::object(f.ref);
        case K::List:
        case K::Struct: {
            DValue d;
            d.kind = f.kind == K::List ? DValue::Kind::List : DValue::Kind::Struct;
            for (const auto& item : f.items) d.items.push_back(fromFieldValue(item));
            d.keys = f.keys;
            return d;
        }
    }
    return DValue::none();
}

namespace {

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

bool vectorsEqual(const DValue& a, const DValue& b) {
    if (a.v.size() != b.v.size()) return false;
    bool same = true;
    for (std::size_t k = 0; k < a.v.size(); ++k) same = same && near(a.v[k], b.v[k]);
    if (same) return true;
    // q and -q are the same rotation.
    if (a.kind == DValue::Kind::Quat || b.kind == DValue::Kind::Quat) {
        for (std::size_t k = 0; k < a.v.size(); ++k)
            if (!near(a.v[k], -b.v[k])) return false;
        return true;
    }
    return false;
}

[[noreturn]] void incomparable(const DValue& found, CompareOp op, const DValue& expected) {
    throw ScriptError(std::string("cannot compare ") + kindName(found.kind) + " (" + describe(found) + ") " +
                      opText(op) + " " + kindName(expected.kind) + " (" + describe(expected) + ")");
}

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

bool compareValues(const DValue& found, CompareOp op, const DValue& expected) {
    using K = DValue::Kind;
    const bool equality = op == CompareOp::Eq || op == CompareOp::Ne;
    auto result = [&](bool equal) { return op == CompareOp::Eq ? equal : !equal; };

    if (found.kind == K::None || expected.kind == K::None) {
        if (!equality) incomparable(found, op, expected);
        return result(found.kind == expected.kind);
    }
    if (found.isNumber() && expected.isNumber()) {
        double a = found.asDouble(), b = expected.asDouble();
        int sign = near(a, b) ? 0 : (a < b ? -1 : 1);
        return equality ? result(sign == 0) : ordered(op, sign);
    }
    auto textOf = [](const DValue& d, std::string& out) {
        if (d.kind != K::String && d.kind != K::Enum) return false;
        out = d.s;
        return true;
    };
    std::string a, b;
    if (textOf(found, a) && textOf(expected, b)) {
        int sign = a == b ? 0 : (a < b ? -1 : 1);
        return equality ? result(sign == 0) : ordered(op, sign);
    }
    if (!equality) incomparable(found, op, expected);
    if (found.kind == K::Bool && expected.kind == K::Bool) return result(found.b == expected.b);
    if ((found.kind == K::Vector || found.kind == K::Quat) && (expected.kind == K::Vector || expected.kind == K::Quat)) {
        if (found.v.size() != expected.v.size()) incomparable(found, op, expected);
        return result(vectorsEqual(found, expected));
    }
    if (found.kind == K::Object && expected.kind == K::Object) return result(found.ref.get() == expected.ref.get());
    // A reference compared with a text compares the name (assets are named by their content path).
    if ((found.kind == K::Object && expected.kind == K::String) || (found.kind == K::String && expected.kind == K::Object)) {
        const DValue& obj = found.kind == K::Object ? found : expected;
        const DValue& txt = found.kind == K::Object ? expected : found;
        return result(obj.ref.get() && obj.ref.get()->name() == txt.s);
    }
    incomparable(found, op, expected);
}

}  // namespace driver
