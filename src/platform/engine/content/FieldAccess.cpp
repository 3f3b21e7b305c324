#include "platform/engine/content/FieldAccess.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "platform/engine/content/JsonFieldReader.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

const char* fieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vector2";
        case FieldKind::Vec3: return "vector";
        case FieldKind::Quat: return "rotation";
        case FieldKind::Color: return "colour";
        case FieldKind::Enum: return "enumeration";
        case FieldKind::Ref: return "reference";
        case FieldKind::List: return "list";
        case FieldKind::Struct: return "struct";
    }
    return "?";
}

// ---------------------------------------------------------------- values

FieldValue FieldValue::ofBool(bool v) {
    FieldValue f;
    f.kind = FieldKind::Bool;
    f.b = v;
    return f;
}
FieldValue FieldValue::ofInt(long long v) {
    FieldValue f;
    f.kind = FieldKind::Int;
    f.i = v;
    return f;
}
FieldValue FieldValue::ofFloat(double v) {
    FieldValue f;
    f.kind = FieldKind::Float;
    f.d = v;
    return f;
}
FieldValue FieldValue::ofString(std::string v) {
    FieldValue f;
    f.kind = FieldKind::String;
    f.s = std::move(v);
    return f;
}
FieldValue FieldValue::ofVec2(Vec2 v) {
    FieldValue f;
    f.kind = FieldKind::Vec2;
    f.v2 = v;
    return f;
}
FieldValue FieldValue::ofVec3(Vec3 v) {
    FieldValue f;
    f.kind = FieldKind::Vec3;
    f.v3 = v;
    return f;
}
FieldValue FieldValue::ofQuat(Quat v) {
    FieldValue f;
    f.kind = FieldKind::Quat;
    f.q = v;
    return f;
}
FieldValue FieldValue::ofColor(Color v) {
    FieldValue f;
    f.kind = FieldKind::Color;
    f.c = v;
    return f;
}
FieldValue FieldValue::ofEnum(std::string name) {
    FieldValue f;
    f.kind = FieldKind::Enum;
    f.s = std::move(name);
    f.i = -1;
    return f;
}
FieldValue FieldValue::ofRef(ObjectRef r) {
    FieldValue f;
    f.kind = FieldKind::Ref;
    f.ref = std::move(r);
    return f;
}

std::optional<FieldValue> FieldValue::fromValue(const Value& v) {
    struct Visitor {
        std::optional<FieldValue> operator()(std::monostate) const { return std::nullopt; }
        std::optional<FieldValue> operator()(bool b) const { return ofBool(b); }
        std::optional<FieldValue> operator()(int i) const { return ofInt(i); }
        std::optional<FieldValue> operator()(float f) const { return ofFloat(f); }
        std::optional<FieldValue> operator()(const std::string& s) const { return ofString(s); }
        std::optional<FieldValue> operator()(const Vec3& p) const { return ofVec3(p); }
        std::optional<FieldValue> operator()(const ObjectRef& r) const { return ofRef(r); }
    };
    return std::visit(Visitor{}, v);
}

namespace {

std::string num(float f) { return fmt::format("{}", f); }

std::string refText(const ObjectRef& r) {
    Object* o = r.get();
    if (!o) return "null";
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
    if (auto* c = dynamic_cast<Component*>(o))
        return c->typeName() + " on " + (c->gameObject() ? c->gameObject()->path() : std::string("?"));
    return o->typeName() + " " + FieldAccess::quote(o->name());
}

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return JsonFieldReader::shortTypeName(status == 0 && d ? d.get() : name);
}

}  // namespace

std::string FieldValue::text() const {
    switch (kind) {
        case FieldKind::Bool: return b ? "true" : "false";
        case FieldKind::Int: return std::to_string(i);
        case FieldKind::Float: return num(static_cast<float>(d));
        case FieldKind::Double: return fmt::format("{}", d);
        case FieldKind::String: return FieldAccess::quote(s);
        case FieldKind::Vec2: return "(" + num(v2.x) + ", " + num(v2.y) + ")";
        case FieldKind::Vec3: return "(" + num(v3.x) + ", " + num(v3.y) + ", " + num(v3.z) + ")";
        case FieldKind::Quat: return "(" + num(q.x) + ", " + num(q.y) + ", " + num(q.z) + ", " + num(q.w) + ")";
        case FieldKind::Color: return "(" + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + ")";
        case FieldKind::Enum: return s.empty() ? std::to_string(i) : s;
        case FieldKind::Ref: return refText(ref);
        case FieldKind::List:
        case FieldKind::Struct: return rendered;
    }
    return {};
}

std::optional<Value> FieldValue::toValue() const {
    switch (kind) {
        case FieldKind::Bool: return Value(b);
        case FieldKind::Int:
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
            return Value(static_cast<int>(i));
        case FieldKind::Float:
        case FieldKind::Double: return Value(static_cast<float>(d));
        case FieldKind::String: return Value(s);
        case FieldKind::Vec2: return Value(Vec3(v2.x, v2.y, 0));
        case FieldKind::Vec3: return Value(v3);
        case FieldKind::Enum: return Value(s);
        case FieldKind::Ref: return Value(ref);
        default: return std::nullopt;
    }
}

// ---------------------------------------------------------------- roots and paths

FieldRoot FieldRoot::of(Component& c) {
    return {c.typeName(), [&c](FieldVisitor& v) { c.visitFields(v); }};
}

FieldRoot FieldRoot::of(const StaticClassInfo& s) { return {s.name, s.visitFields}; }

FieldRoot FieldRoot::of(Asset& a) {
    return {a.typeName(), [&a](FieldVisitor& v) { a.visitFields(v); }};
}

bool FieldAccess::parsePath(std::string_view path, std::vector<FieldStep>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    auto bad = [&](const std::string& why) {
        error = "bad field path \"" + std::string(path) + "\": " + why;
        return false;
    };
    if (path.empty()) return bad("it is empty");
    while (i < path.size()) {
        char ch = path[i];
        if (ch == '[') {
            std::size_t close = path.find(']', i);
            if (close == std::string_view::npos) return bad("\"[\" without \"]\"");
            std::string_view digits = path.substr(i + 1, close - i - 1);
            std::size_t index = 0;
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size())
                return bad("an index must be a number");
            out.push_back({FieldStep::Kind::Index, {}, index});
            i = close + 1;
            continue;
        }
        if (ch == '.') {
            ++i;
            if (i >= path.size() || path[i] == '.' || path[i] == '[') return bad("a name must follow \".\"");
        } else if (!out.empty()) {
            return bad("expected \".\" or \"[\" after \"" + std::string(path.substr(0, i)) + "\"");
        }
        std::size_t end = i;
        while (end < path.size() && path[end] != '.' && path[end] != '[') {
            if (path[end] == ']') return bad("\"]\" without \"[\"");
            ++end;
        }
        if (end == i) return bad("a name is missing");
        out.push_back({FieldStep::Kind::Name, std::string(path.substr(i, end - i)), 0});
        i = end;
    }
    return true;
}

namespace {

std::string stepsText(const std::vector<FieldStep>& steps, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < steps.size(); ++i)
        s += steps[i].kind == FieldStep::Kind::Index ? "[" + std::to_string(steps[i].index) + "]" : "." + steps[i].name;
    return s;
}

// Renders a gathered list or struct whole: [a, b], {field: value, ...} (nested ones are rendered already).
std::string render(const FieldValue& v) {
    const bool list = v.kind == FieldKind::List;
    std::string out = list ? "[" : "{";
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ", ";
        if (!list) out += v.keys[i] + ": ";
        out += v.items[i].text();
    }
    return out + (list ? "]" : "}");
}

// Collects a list's elements or a struct's fields as values, nested lists and structs included.
class Gatherer final : public FieldVisitor {
public:
    std::vector<std::string> names;
    std::vector<FieldValue> values;

    void visit(std::string_view n, bool& v) override { add(n, FieldValue::ofBool(v)); }
    void visit(std::string_view n, int& v) override { add(n, FieldValue::ofInt(v)); }
    void visit(std::string_view n, float& v) override { add(n, FieldValue::ofFloat(v)); }
    void visit(std::string_view n, double& v) override {
        FieldValue f = FieldValue::ofFloat(v);
        f.kind = FieldKind::Double;
        add(n, std::move(f));
    }
    void visit(std::string_view n, std::string& v) override { add(n, FieldValue::ofString(v)); }
    void visit(std::string_view n, Vec2& v) override { add(n, FieldValue::ofVec2(v)); }
    void visit(std::string_view n, Vec3& v) override { add(n, FieldValue::ofVec3(v)); }
    void visit(std::string_view n, Quat& v) override { add(n, FieldValue::ofQuat(v)); }
    void visit(std::string_view n, Color& v) override { add(n, FieldValue::ofColor(v)); }
    void visitEnum(std::string_view n, int& v, const EnumInfo& info) override { add(n, enumValue(v, info)); }
    void visitRef(std::string_view n, ObjectRef& r, const RefTarget& target) override {
        FieldValue f = FieldValue::ofRef(r);
        f.refTarget = &target;
        add(n, std::move(f));
    }
    void visitList(std::string_view n, ListAccess& list) override {
        Gatherer g;
        for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(g, i, n);
        FieldValue f;
        f.kind = FieldKind::List;
        f.i = static_cast<long long>(list.size());
        f.resizable = list.resizable();
        f.items = std::move(g.values);
        f.rendered = render(f);
        add(n, std::move(f));
    }
    void visitStruct(std::string_view n, StructAccess& s) override {
        Gatherer g;
        s.visitFields(g);
        FieldValue f;
        f.kind = FieldKind::Struct;
        f.s = demangle(s.typeName());
        f.items = std::move(g.values);
        f.keys = std::move(g.names);
        f.rendered = render(f);
        add(n, std::move(f));
    }

    static FieldValue enumValue(int v, const EnumInfo& info) {
        FieldValue f = FieldValue::ofEnum(info.nameOf(v) ? *info.nameOf(v) : std::string());
        f.i = v;
        f.enumInfo = &info;
        return f;
    }

private:
    void add(std::string_view n, FieldValue v) {
        names.emplace_back(n);
        values.push_back(std::move(v));
    }
};

enum class Op { Read, Write, Kind };

// ---- writing with conversions

bool integral(double d, long long& out) {
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15) return false;
    out = static_cast<long long>(d);
    return true;
}

class Assign {
public:
    explicit Assign(std::string& error) : error_(error) {}

    bool to(bool& t, const FieldValue& v) {
        if (v.kind != FieldKind::Bool) return mismatch(FieldKind::Bool, v);
        t = v.b;
        return true;
    }
    bool to(int& t, const FieldValue& v) {
        long long n = 0;
        if (v.kind == FieldKind::Int)
            n = v.i;
        else if (!((v.kind == FieldKind::Float || v.kind == FieldKind::Double) && integral(v.d, n)))
            return mismatch(FieldKind::Int, v);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            error_ = std::to_string(n) + " is out of range for an int";
            return false;
        }
        t = static_cast<int>(n);
        return true;
    }
    bool to(double& t, const FieldValue& v) {
        if (v.kind == FieldKind::Int)
            t = static_cast<double>(v.i);
        else if (v.kind == FieldKind::Float || v.kind == FieldKind::Double)
            t = v.d;
        else
            return mismatch(FieldKind::Double, v);
        return true;
    }
    bool to(float& t, const FieldValue& v) {
        double d = 0;
        if (!to(d, v)) {
            error_ = "expected a number, found " + describe(v);
            return false;
        }
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            error_ = fmt::format("{} is out of range for a float", d);
            return false;
        }
        t = static_cast<float>(d);
        return true;
    }
    bool to(std::string& t, const FieldValue& v) {
        if (v.kind != FieldKind::String) return mismatch(FieldKind::String, v);
        t = v.s;
        return true;
    }
    bool to(Vec2& t, const FieldValue& v) {
        if (v.kind == FieldKind::Vec2)
            t = v.v2;
        else if (v.kind == FieldKind::Vec3)
            t = Vec2(v.v3.x, v.v3.y);
        else
            return mismatch(FieldKind::Vec2, v);
        return true;
    }
    bool to(Vec3& t, const FieldValue& v) {
        if (v.kind == FieldKind::Vec3)
            t = v.v3;
        else if (v.kind == FieldKind::Vec2)
            t = Vec3(v.v2.x, v.v2.y, 0);
        else
            return mismatch(FieldKind::Vec3, v);
        return true;
    }
    bool to(Quat& t, const FieldValue& v) {
        if (v.kind == FieldKind::Quat)
            t = v.q.normalized();
        else if (v.kind == FieldKind::Vec3)
            t = Quat::euler(v.v3);
        else
            return mismatch(FieldKind::Quat, v);
        return true;
    }
    bool to(Color& t, const FieldValue& v) {
        if (v.kind == FieldKind::Color)
            t = v.c;
        else if (v.kind == FieldKind::Vec3)
            t = Color(v.v3.x, v.v3.y, v.v3.z, 1);
        else
            return mismatch(FieldKind::Color, v);
        return true;
    }
    bool toEnum(int& t, const FieldValue& v, const EnumInfo& info) {
        if (v.kind == FieldKind::Enum || v.kind == FieldKind::String) {
            if (const int* value = info.valueOf(v.s)) {
                t = *value;
                return true;
            }
            if (v.kind == FieldKind::Enum && v.s.empty() && info.nameOf(static_cast<int>(v.i))) {
                t = static_cast<int>(v.i);
                return true;
            }
            error_ = "\"" + v.s + "\" is not one of " + names(info);
            return false;
        }
        if (v.kind == FieldKind::Int && v.i >= std::numeric_limits<int>::min() &&
            v.i <= std::numeric_limits<int>::max() && info.nameOf(static_cast<int>(v.i))) {
            t = static_cast<int>(v.i);
            return true;
        }
        error_ = "expected one of " + names(info) + ", found " + describe(v);
        return false;
    }
    bool toRef(ObjectRef& t, const FieldValue& v, const RefTarget& target) {
        if (v.kind != FieldKind::Ref) return mismatch(FieldKind::Ref, v);
        Object* o = v.ref.get();
        if (o && !target.accepts(o)) {
            error_ = "expected " + JsonFieldReader::shortTypeName(target.typeName) + ", found " +
                     JsonFieldReader::describeObject(o);
            return false;
        }
        t = v.ref;
        return true;
    }

    static std::string names(const EnumInfo& info) {
        std::string s = JsonFieldReader::shortTypeName(info.typeName) + " (";
        for (std::size_t i = 0; i < info.values.size(); ++i) s += (i ? ", " : "") + info.values[i].first;
        return s + ")";
    }

private:
    static std::string describe(const FieldValue& v) { return std::string(fieldKindName(v.kind)) + " " + v.text(); }
    bool mismatch(FieldKind want, const FieldValue& v) {
        std::string name = fieldKindName(want);
        bool vowel = std::string_view("aeiou").find(name[0]) != std::string_view::npos;
        error_ = std::string("expected ") + (vowel ? "an " : "a ") + name + ", found " + describe(v);
        return false;
    }
    std::string& error_;
};

// Finds the field a path names and reads, writes or reports its kind.
class Seeker final : public FieldVisitor {
public:
    enum class Status { NotFound, Done, Follow, Stopped, Failed };

    Seeker(const std::vector<FieldStep>& steps, std::size_t pos, Op op, const FieldValue* value,
           const std::string_view* text, std::string where)
        : steps_(steps), pos_(pos), op_(op), value_(value), text_(text), where_(std::move(where)) {}

    Status status = Status::NotFound;
    FieldValue out;
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enumInfo = nullptr;
    ObjectRef follow;
    std::string error;
    FieldMiss miss;

    std::size_t pos() const { return pos_; }
    const std::string& where() const { return where_; }

    void visit(std::string_view n, bool& v) override { leaf(n, v, FieldKind::Bool); }
    void visit(std::string_view n, int& v) override { leaf(n, v, FieldKind::Int); }
    void visit(std::string_view n, float& v) override { leaf(n, v, FieldKind::Float); }
    void visit(std::string_view n, double& v) override { leaf(n, v, FieldKind::Double); }
    void visit(std::string_view n, std::string& v) override { leaf(n, v, FieldKind::String); }
    void visit(std::string_view n, Vec2& v) override { leaf(n, v, FieldKind::Vec2); }
    void visit(std::string_view n, Vec3& v) override { leaf(n, v, FieldKind::Vec3); }
    void visit(std::string_view n, Quat& v) override { leaf(n, v, FieldKind::Quat); }
    void visit(std::string_view n, Color& v) override { leaf(n, v, FieldKind::Color); }

    void visitEnum(std::string_view n, int& v, const EnumInfo& info) override {
        if (!take(n) || !atEnd("an enumeration")) return;
        kind = FieldKind::Enum;
        enumInfo = &info;
        if (op_ == Op::Read) {
            out = Gatherer::enumValue(v, info);
        } else if (op_ == Op::Write) {
            FieldValue parsed;
            const FieldValue* src = source(FieldKind::Enum, &info, parsed);
            if (!src) return;
            Assign a(error);
            if (!a.toEnum(v, *src, info)) return failHere();
        }
        status = Status::Done;
    }

    void visitRef(std::string_view n, ObjectRef& r, const RefTarget& target) override {
        if (!take(n)) return;
        if (pos_ < steps_.size()) {
            Object* o = r.get();
            if (!o) return missed(FieldMiss::Reason::EmptyRef, n), fail(where_ + " is null");
            if (dynamic_cast<Component*>(o) || dynamic_cast<Asset*>(o)) {
                follow = r;
                status = Status::Follow;
            } else {
                out = FieldValue::ofRef(r);
                out.refTarget = &target;
                status = Status::Stopped;
            }
            return;
        }
        kind = FieldKind::Ref;
        if (op_ == Op::Read) {
            out = FieldValue::ofRef(r);
            out.refTarget = &target;
        } else if (op_ == Op::Write) {
            FieldValue parsed;
            const FieldValue* src = source(FieldKind::Ref, nullptr, parsed);
            if (!src) return;
            Assign a(error);
            if (!a.toRef(r, *src, target)) return failHere();
        }
        status = Status::Done;
    }

    void visitList(std::string_view n, ListAccess& list) override {
        if (!take(n)) return;
        if (pos_ == steps_.size()) {
            kind = FieldKind::List;
            if (op_ == Op::Write) return fail(where_ + " is a list: write its elements or its length");
            if (op_ == Op::Read) {
                Gatherer g;
                g.visitList(n, list);
                out = std::move(g.values.front());
            }
            status = Status::Done;
            return;
        }
        const FieldStep& step = steps_[pos_];
        if (step.kind == FieldStep::Kind::Name && step.name == "length") {
            ++pos_;
            where_ += ".length";
            if (!atEnd("a number")) return;
            kind = FieldKind::Int;
            if (op_ == Op::Read) {
                out = FieldValue::ofInt(static_cast<long long>(list.size()));
            } else if (op_ == Op::Write) {
                if (!list.resizable()) return fail(where_ + ": the list has a fixed length");
                FieldValue parsed;
                const FieldValue* src = source(FieldKind::Int, nullptr, parsed);
                if (!src) return;
                int size = 0;
                Assign a(error);
                if (!a.to(size, *src)) return failHere();
                if (size < 0 || size > 1000000) return fail(where_ + ": " + std::to_string(size) + " is not a length");
                list.resize(static_cast<std::size_t>(size));
            }
            status = Status::Done;
            return;
        }
        if (step.kind != FieldStep::Kind::Index) return fail(where_ + " is a list: use [index] or .length");
        if (step.index >= list.size())
            return missed(FieldMiss::Reason::OutOfRange, n, list.size()), fail(where_ + "[" + std::to_string(step.index) + "]: index out of range (" +
                        std::to_string(list.size()) + " elements)");
        ++pos_;
        where_ += "[" + std::to_string(step.index) + "]";
        element_ = true;
        list.visitElement(*this, step.index, n);
        element_ = false;
    }

    void visitStruct(std::string_view n, StructAccess& s) override {
        if (!take(n)) return;
        if (pos_ == steps_.size()) {
            kind = FieldKind::Struct;
            if (op_ == Op::Write) return fail(where_ + " is a struct: write its fields");
            if (op_ == Op::Read) {
                Gatherer g;
                g.visitStruct(n, s);
                out = std::move(g.values.front());
            }
            status = Status::Done;
            return;
        }
        if (steps_[pos_].kind == FieldStep::Kind::Index) return fail(where_ + " is not a list");
        s.visitFields(*this);
        if (status == Status::NotFound) {
            missed(FieldMiss::Reason::NoField, n);
            fail(where_ + " has no field \"" + steps_[pos_].name + "\"");
        }
    }

private:
    bool take(std::string_view n) {
        if (status != Status::NotFound) return false;
        if (element_) {
            element_ = false;
            return true;
        }
        if (pos_ >= steps_.size() || steps_[pos_].kind != FieldStep::Kind::Name || steps_[pos_].name != n) return false;
        ++pos_;
        where_.append(".").append(n);
        return true;
    }

    bool atEnd(const char* what) {
        if (pos_ == steps_.size()) return true;
        fail(where_ + " is " + what + "; it has no \"" + stepsText(steps_, pos_) + "\"");
        return false;
    }

    void fail(std::string message) {
        error = std::move(message);
        status = Status::Failed;
        if (miss.reason == FieldMiss::Reason::None) missed(FieldMiss::Reason::Other, {});
    }
    void missed(FieldMiss::Reason reason, std::string_view holder, std::size_t length = 0) {
        miss.reason = reason;
        miss.step = pos_;
        miss.holder = std::string(holder);
        miss.length = length;
    }
    void failHere() { fail(where_ + ": " + error); }

    // The value to write, parsed from text when the write came as text.
    const FieldValue* source(FieldKind k, const EnumInfo* info, FieldValue& parsed) {
        if (!text_) return value_;
        std::string message;
        if (!FieldAccess::parseText(k, info, *text_, parsed, message)) {
            fail(where_ + ": " + message);
            return nullptr;
        }
        return &parsed;
    }

    template <typename T>
    void leaf(std::string_view n, T& v, FieldKind k) {
        if (!take(n)) return;
        const char* what = k == FieldKind::Bool ? "true or false" : k == FieldKind::String ? "a string" : "a value";
        if (!atEnd(what)) return;
        kind = k;
        if (op_ == Op::Read) {
            out = read(v);
            if (k == FieldKind::Double) out.kind = FieldKind::Double;
        } else if (op_ == Op::Write) {
            FieldValue parsed;
            const FieldValue* src = source(k, nullptr, parsed);
            if (!src) return;
            Assign a(error);
            if (!a.to(v, *src)) return failHere();
        }
        status = Status::Done;
    }

    static FieldValue read(bool v) { return FieldValue::ofBool(v); }
    static FieldValue read(int v) { return FieldValue::ofInt(v); }
    static FieldValue read(float v) { return FieldValue::ofFloat(v); }
    static FieldValue read(double v) { return FieldValue::ofFloat(v); }
    static FieldValue read(const std::string& v) { return FieldValue::ofString(v); }
    static FieldValue read(Vec2 v) { return FieldValue::ofVec2(v); }
    static FieldValue read(Vec3 v) { return FieldValue::ofVec3(v); }
    static FieldValue read(Quat v) { return FieldValue::ofQuat(v); }
    static FieldValue read(Color v) { return FieldValue::ofColor(v); }

    const std::vector<FieldStep>& steps_;
    std::size_t pos_;
    Op op_;
    const FieldValue* value_;
    const std::string_view* text_;
    std::string where_;
    bool element_ = false;
};

struct Walk {
    FieldValue out;
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enumInfo = nullptr;
    std::string rest;
    FieldMiss miss;
};

bool walk(const FieldRoot& root, std::string_view path, Op op, const FieldValue* value, const std::string_view* text,
          Walk& result, std::string& error) {
    std::vector<FieldStep> steps;
    result.miss = FieldMiss();
    result.miss.reason = FieldMiss::Reason::Other;
    if (!FieldAccess::parsePath(path, steps, error)) return false;
    if (steps.front().kind == FieldStep::Kind::Index) {
        error = root.typeName + " is not a list";
        return false;
    }
    FieldRoot current = root;
    std::size_t pos = 0;
    std::string where = root.typeName;
    for (;;) {
        if (!current.visitFields) {
            error = where + " has no fields";
            return false;
        }
        Seeker seeker(steps, pos, op, value, text, where);
        current.visitFields(seeker);
        switch (seeker.status) {
            case Seeker::Status::NotFound:
                error = where + " has no field \"" + steps[pos].name + "\"";
                result.miss.reason = FieldMiss::Reason::NoField;
                result.miss.step = pos;
                for (std::size_t k = pos; k-- > 0;)
                    if (steps[k].kind == FieldStep::Kind::Name) {
                        result.miss.holder = steps[k].name;
                        break;
                    }
                return false;
            case Seeker::Status::Failed:
                error = seeker.error;
                result.miss = seeker.miss;
                return false;
            case Seeker::Status::Done:
                result.miss = FieldMiss();
                result.out = std::move(seeker.out);
                result.kind = seeker.kind;
                result.enumInfo = seeker.enumInfo;
                result.rest.clear();
                return true;
            case Seeker::Status::Stopped:
                result.out = std::move(seeker.out);
                result.kind = FieldKind::Ref;
                result.rest = stepsText(steps, seeker.pos());
                if (op != Op::Read) {
                    error = seeker.where() + " is " + JsonFieldReader::describeObject(result.out.ref.get()) +
                            ", which has no fields";
                    return false;
                }
                result.miss = FieldMiss();
                return true;
            case Seeker::Status::Follow: {
                Object* target = seeker.follow.get();
                pos = seeker.pos();
                where = seeker.where();
                if (auto* c = dynamic_cast<Component*>(target))
                    current = FieldRoot::of(*c);
                else
                    current = FieldRoot::of(*static_cast<Asset*>(target));
                if (steps[pos].kind == FieldStep::Kind::Index) {
                    error = where + " is " + JsonFieldReader::describeObject(target) + ", not a list";
                    return false;
                }
                break;
            }
        }
    }
}

}  // namespace

bool FieldAccess::resolve(const FieldRoot& root, std::string_view path, FieldValue& out, std::string& rest,
                          std::string& error) {
    Walk w;
    if (!walk(root, path, Op::Read, nullptr, nullptr, w, error)) return false;
    out = std::move(w.out);
    rest = std::move(w.rest);
    return true;
}

bool FieldAccess::read(const FieldRoot& root, std::string_view path, FieldValue& out, std::string& error) {
    FieldMiss miss;
    return read(root, path, out, error, miss);
}

bool FieldAccess::read(const FieldRoot& root, std::string_view path, FieldValue& out, std::string& error,
                       FieldMiss& miss) {
    Walk w;
    bool ok = walk(root, path, Op::Read, nullptr, nullptr, w, error);
    miss = std::move(w.miss);
    if (!ok) return false;
    if (!w.rest.empty()) {
        error = "\"" + std::string(path) + "\" goes on past " + w.out.text() + ", which has no fields";
        miss.reason = FieldMiss::Reason::Other;
        return false;
    }
    out = std::move(w.out);
    return true;
}

bool FieldAccess::write(const FieldRoot& root, std::string_view path, const FieldValue& value, std::string& error) {
    FieldMiss miss;
    return write(root, path, value, error, miss);
}

bool FieldAccess::write(const FieldRoot& root, std::string_view path, const FieldValue& value, std::string& error,
                        FieldMiss& miss) {
    Walk w;
    bool ok = walk(root, path, Op::Write, &value, nullptr, w, error);
    miss = std::move(w.miss);
    return ok;
}

bool FieldAccess::writeValue(const FieldRoot& root, std::string_view path, const Value& value, std::string& error) {
    auto f = FieldValue::fromValue(value);
    if (!f) {
        error = "no value to write";
        return false;
    }
    return write(root, path, *f, error);
}

bool FieldAccess::writeText(const FieldRoot& root, std::string_view path, std::string_view text, std::string& error) {
    Walk w;
    return walk(root, path, Op::Write, nullptr, &text, w, error);
}

bool FieldAccess::kindOf(const FieldRoot& root, std::string_view path, FieldKind& kind, std::string& error) {
    Walk w;
    if (!walk(root, path, Op::Kind, nullptr, nullptr, w, error)) return false;
    kind = w.kind;
    return true;
}

std::vector<std::string> FieldAccess::fieldNames(const FieldRoot& root) {
    class Names final : public FieldVisitorBase {
    public:
        std::vector<std::string> names;
        void visit(std::string_view n, bool&) override { names.emplace_back(n); }
        void visit(std::string_view n, int&) override { names.emplace_back(n); }
        void visit(std::string_view n, float&) override { names.emplace_back(n); }
        void visit(std::string_view n, double&) override { names.emplace_back(n); }
        void visit(std::string_view n, std::string&) override { names.emplace_back(n); }
        void visit(std::string_view n, Vec2&) override { names.emplace_back(n); }
        void visit(std::string_view n, Vec3&) override { names.emplace_back(n); }
        void visit(std::string_view n, Quat&) override { names.emplace_back(n); }
        void visit(std::string_view n, Color&) override { names.emplace_back(n); }
        void visitEnum(std::string_view n, int&, const EnumInfo&) override { names.emplace_back(n); }
        void visitRef(std::string_view n, ObjectRef&, const RefTarget&) override { names.emplace_back(n); }
        void visitList(std::string_view n, ListAccess&) override { names.emplace_back(n); }
        void visitStruct(std::string_view n, StructAccess&) override { names.emplace_back(n); }
    } names;
    if (root.visitFields) root.visitFields(names);
    return names.names;
}

// ---------------------------------------------------------------- text

std::string FieldAccess::quote(std::string_view s) {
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

bool FieldAccess::unquote(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    std::string s;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') return false;
        if (c != '\\') {
            s += c;
            continue;
        }
        if (i + 2 >= text.size()) return false;
        char e = text[++i];
        if (e == 'n')
            s += '\n';
        else if (e == '"' || e == '\\')
            s += e;
        else
            return false;
    }
    out = std::move(s);
    return true;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool parseNumber(std::string_view s, double& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool parseTuple(std::string_view s, std::vector<float>& out) {
    s = trim(s);
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
    s = s.substr(1, s.size() - 2);
    out.clear();
    while (true) {
        auto comma = s.find(',');
        double d = 0;
        if (!parseNumber(s.substr(0, comma), d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out.push_back(static_cast<float>(d));
        if (comma == std::string_view::npos) return true;
        s = s.substr(comma + 1);
    }
}

}  // namespace

bool FieldAccess::parseText(FieldKind kind, const EnumInfo* enumInfo, std::string_view raw, FieldValue& out,
                            std::string& error) {
    std::string_view text = trim(raw);
    auto bad = [&](const std::string& expected) {
        error = "expected " + expected + ", found " + std::string(text);
        return false;
    };
    std::vector<float> t;
    switch (kind) {
        case FieldKind::Bool:
            if (text == "true" || text == "false") {
                out = FieldValue::ofBool(text == "true");
                return true;
            }
            return bad("true or false");
        case FieldKind::Int: {
            long long n = 0;
            std::string_view digits = text;
            if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size()) return bad("an integer");
            out = FieldValue::ofInt(n);
            return true;
        }
        case FieldKind::Float:
        case FieldKind::Double: {
            double d = 0;
            if (!parseNumber(text, d)) return bad("a number");
            out = FieldValue::ofFloat(d);
            out.kind = kind;
            return true;
        }
        case FieldKind::String: {
            std::string s;
            if (!unquote(text, s)) return bad("a string in double quotes");
            out = FieldValue::ofString(std::move(s));
            return true;
        }
        case FieldKind::Vec2:
            if (!parseTuple(text, t) || t.size() != 2) return bad("(x, y)");
            out = FieldValue::ofVec2({t[0], t[1]});
            return true;
        case FieldKind::Vec3:
            if (!parseTuple(text, t) || t.size() != 3) return bad("(x, y, z)");
            out = FieldValue::ofVec3({t[0], t[1], t[2]});
            return true;
        case FieldKind::Quat:
            if (parseTuple(text, t) && t.size() == 3) {
                out = FieldValue::ofQuat(Quat::euler(t[0], t[1], t[2]));
                return true;
            }
            if (!parseTuple(text, t) || t.size() != 4) return bad("(x, y, z, w) or euler degrees (x, y, z)");
            if (t[0] == 0 && t[1] == 0 && t[2] == 0 && t[3] == 0) return bad("a rotation that is not all zero");
            out = FieldValue::ofQuat(Quat(t[0], t[1], t[2], t[3]).normalized());
            return true;
        case FieldKind::Color:
            if (!parseTuple(text, t) || (t.size() != 3 && t.size() != 4)) return bad("(r, g, b) or (r, g, b, a)");
            out = FieldValue::ofColor({t[0], t[1], t[2], t.size() == 4 ? t[3] : 1.0f});
            return true;
        case FieldKind::Enum: {
            std::string name(text);
            std::string unq;
            if (unquote(text, unq)) name = unq;
            if (enumInfo && !enumInfo->valueOf(name)) return bad("one of " + Assign::names(*enumInfo));
            out = FieldValue::ofEnum(name);
            return true;
        }
        case FieldKind::Ref:
            if (text == "null") {
                out = FieldValue::ofRef({});
                return true;
            }
            return bad("null (write other references as a target)");
        case FieldKind::List: error = "a list is written element by element"; return false;
        case FieldKind::Struct: error = "a struct is written field by field"; return false;
    }
    return false;
}

}  // namespace engine
