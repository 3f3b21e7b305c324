/*
 * Finds, reads and writes object fields by a text path such as "slots[2].name". A path is first
 * cut into name and index steps. A visitor then runs over the fields of one object and uses up
 * steps until it settles on a field or meets a reference to a component or asset. In that case the
 * loop in walk starts a new visitor on the referenced object at the next step. The public calls
 * are thin wrappers that choose the operation and copy results out only on success, while failures
 * carry a message and, for some overloads, a FieldMiss telling where the path broke.
 */
#include "platform/engine/content/FieldAccess.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/engine/content/JsonFieldReader.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

namespace {

// The demangler returns a malloc'd buffer, so the pointer releases it with std::free. If
// demangling fails, the raw name is shortened instead, so the result never depends on a null
// buffer.
std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return shortTypeName(status == 0 && d ? d.get() : name);
}

}  // namespace

// ---------------------------------------------------------------- roots and paths

FieldRoot FieldRoot::of(Component& c) {
    // The lambda holds the component by reference: the root must not be used after the component
    // is gone. The asset overload has the same rule.
    return {c.typeName(), [&c](FieldVisitor& v) { c.visitFields(v); }};
}

// The visitor is taken over as it is, and may be unset; walk and fieldNames both test for that
// before calling it.
FieldRoot FieldRoot::of(const StaticClassInfo& s) { return {s.name, s.visitFields}; }

FieldRoot FieldRoot::of(Asset& a) {
    return {a.typeName(), [&a](FieldVisitor& v) { a.visitFields(v); }};
}

// Cuts "a.b[2]" into Name a, Name b, Index 2. A leading index such as "[0]" parses here and is
// refused later by walk. On failure out keeps the steps found before the bad spot, so use it only
// when this returns true.
bool FieldAccess::parsePath(std::string_view path, std::vector<FieldStep>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    // Returns false so that each check can set the message and leave in one statement.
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
            // Parsing into an unsigned type refuses a minus sign, and a number too large sets ec.
            // The test of p refuses trailing characters: for "[12x]" parsing stops at x, short of
            // the end.
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size())
                return bad("an index must be a number");
            out.push_back({FieldStep::Kind::Index, {}, index});
            i = close + 1;
            continue;
        }
        // A dot must be followed by a name, so "a..b", "a.[0]" and "a." all fail here. Without a
        // dot, a name may stand only at the start of the path: "a[0]b" reaches the other branch
        // and is refused.
        if (ch == '.') {
            ++i;
            if (i >= path.size() || path[i] == '.' || path[i] == '[') return bad("a name must follow \".\"");
        } else if (!out.empty()) {
            return bad("expected \".\" or \"[\" after \"" + std::string(path.substr(0, i)) + "\"");
        }
        // The name runs up to the next "." or "[", which is left for the next round. A stray "]"
        // is caught here, as index brackets are consumed whole above.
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

// Writes the steps back as path text from a given position, with the dot in front of names: Name
// x, Index 1 gives ".x[1]". It can be appended directly to the text of what came before.
std::string stepsText(const std::vector<FieldStep>& steps, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < steps.size(); ++i)
        s += steps[i].kind == FieldStep::Kind::Index ? "[" + std::to_string(steps[i].index) + "]" : "." + steps[i].name;
    return s;
}

// Collects a list's elements or a struct's fields as values, nested lists and structs included.
class Gatherer final : public FieldVisitor {
public:
    // Both vectors grow together in add, so names[k] belongs to values[k]. visitStruct relies on
    // this when it hands them over as keys and items.
    std::vector<std::string> names;
    std::vector<Value> values;

    void visit(std::string_view n, bool& v) override { add(n, Value(v)); }
    void visit(std::string_view n, int& v) override { add(n, Value(v)); }
    void visit(std::string_view n, float& v) override { add(n, Value(v)); }
    void visit(std::string_view n, double& v) override { add(n, Value(v)); }
    void visit(std::string_view n, std::string& v) override { add(n, Value(v)); }
    void visit(std::string_view n, Vec2& v) override { add(n, Value(v)); }
    void visit(std::string_view n, Vec3& v) override { add(n, Value(v)); }
    void visit(std::string_view n, Quat& v) override { add(n, Value(v)); }
    void visit(std::string_view n, Color& v) override { add(n, Value(v)); }
    void visitEnum(std::string_view n, int& v, const EnumInfo& info) override { add(n, Value::enumeration(v, info)); }
    // The value keeps the address of the target description, not a copy, so that description must
    // outlive the value.
    void visitRef(std::string_view n, ObjectRef& r, const RefTarget& target) override {
        Value f(r);
        f.refTarget = &target;
        add(n, std::move(f));
    }
    // Each nesting level gets a Gatherer of its own, so the elements end up inside one list value
    // rather than among the outer fields. Elements are visited under the list's name, which says
    // nothing about them, so the gathered names are dropped.
    void visitList(std::string_view n, ListAccess& list) override {
        Gatherer g;
        for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(g, i, n);
        Value f;
        f.kind = ValueKind::List;
        f.i = static_cast<long long>(list.size());
        f.resizable = list.resizable();
        f.items = std::move(g.values);
        add(n, std::move(f));
    }
    // Unlike a list, a struct keeps the names: fields x = 1 and y = 2 give items {1, 2} with keys
    // {"x", "y"}.
    void visitStruct(std::string_view n, StructAccess& s) override {
        Gatherer g;
        s.visitFields(g);
        Value f;
        f.kind = ValueKind::Struct;
        f.s = demangle(s.typeName());
        f.items = std::move(g.values);
        f.keys = std::move(g.names);
        add(n, std::move(f));
    }


private:
    void add(std::string_view n, Value v) {
        names.emplace_back(n);
        values.push_back(std::move(v));
    }
};

// Kind changes nothing and copies no value, but it takes the same route as the others, so a null
// reference or an index out of range on the way fails it too.
enum class Op { Read, Write, Kind };

// Finds the field a path names and reads, writes or reports its kind.
class Seeker final : public FieldVisitor {
public:
    // NotFound is also the state while searching; once it changes, take turns down all further
    // fields. Follow means a component or asset was reached with steps left, Stopped that another
    // sort of object was, and Failed that error and miss are filled in.
    enum class Status { NotFound, Done, Follow, Stopped, Failed };

    // For a write exactly one of value and text is set; for Read and Kind both are null. Steps,
    // value and text are borrowed and must outlive the seeker.
    Seeker(const std::vector<FieldStep>& steps, std::size_t pos, Op op, const Value* value,
           const std::string_view* text, std::string where)
        : steps_(steps), pos_(pos), op_(op), value_(value), text_(text), where_(std::move(where)) {}

    Status status = Status::NotFound;
    Value out;
    ValueKind kind = ValueKind::Int;
    const EnumInfo* enumInfo = nullptr;
    ObjectRef follow;
    std::string error;
    FieldMiss miss;

    std::size_t pos() const { return pos_; }
    const std::string& where() const { return where_; }

    void visit(std::string_view n, bool& v) override { leaf(n, v, ValueKind::Bool); }
    void visit(std::string_view n, int& v) override { leaf(n, v, ValueKind::Int); }
    void visit(std::string_view n, float& v) override { leaf(n, v, ValueKind::Float); }
    void visit(std::string_view n, double& v) override { leaf(n, v, ValueKind::Double); }
    void visit(std::string_view n, std::string& v) override { leaf(n, v, ValueKind::String); }
    void visit(std::string_view n, Vec2& v) override { leaf(n, v, ValueKind::Vec2); }
    void visit(std::string_view n, Vec3& v) override { leaf(n, v, ValueKind::Vec3); }
    void visit(std::string_view n, Quat& v) override { leaf(n, v, ValueKind::Quat); }
    void visit(std::string_view n, Color& v) override { leaf(n, v, ValueKind::Color); }

    // Has its own version of what leaf does, since parsing, reading and assigning an enumeration
    // all need its EnumInfo, which a plain int does not carry.
    void visitEnum(std::string_view n, int& v, const EnumInfo& info) override {
        if (!take(n) || !atEnd("an enumeration")) return;
        kind = ValueKind::Enum;
        enumInfo = &info;
        if (op_ == Op::Read) {
            out = Value::enumeration(v, info);
        } else if (op_ == Op::Write) {
            Value parsed;
            const Value* src = source(ValueKind::Enum, &info, parsed);
            if (!src) return;
            // assignEnum leaves its reason in the error member, and failHere then puts the path in
            // front of it.
            if (!assignEnum(v, *src, info, error)) return failHere();
        }
        status = Status::Done;
    }

    void visitRef(std::string_view n, ObjectRef& r, const RefTarget& target) override {
        if (!take(n)) return;
        // Steps remain, so the path goes through the reference and the operation applies to
        // something behind it; the reference itself is not written.
        if (pos_ < steps_.size()) {
            Object* o = r.get();
            // missed has to run before fail: fail fills in the reason Other when none is set, and
            // would otherwise hide EmptyRef.
            if (!o) return missed(FieldMiss::Reason::EmptyRef, n), fail(where_ + " is null");
            if (dynamic_cast<Component*>(o) || dynamic_cast<Asset*>(o)) {
                // The referenced object is not visited from here. Its reference is handed to walk,
                // which goes on from pos() with a fresh seeker.
                follow = r;
                status = Status::Follow;
            } else {
                // No fields can be visited on this object, so the reference becomes the result and
                // the unused steps are left for walk to turn into rest.
                out = Value(r);
                out.refTarget = &target;
                status = Status::Stopped;
            }
            return;
        }
        kind = ValueKind::Object;
        if (op_ == Op::Read) {
            out = Value(r);
            out.refTarget = &target;
        } else if (op_ == Op::Write) {
            Value parsed;
            const Value* src = source(ValueKind::Object, nullptr, parsed);
            if (!src) return;
            if (!assignRef(r, *src, target)) return failHere();
        }
        status = Status::Done;
    }

    // Handles three cases after the name: the path ends at the list, goes on with ".length", or
    // goes on with an index. Other names are refused.
    void visitList(std::string_view n, ListAccess& list) override {
        if (!take(n)) return;
        if (pos_ == steps_.size()) {
            kind = ValueKind::List;
            if (op_ == Op::Write) return fail(where_ + " is a list: write its elements or its length");
            if (op_ == Op::Read) {
                Gatherer g;
                // visitList adds exactly one value to the empty gatherer, so front() is that whole
                // list.
                g.visitList(n, list);
                out = std::move(g.values.front());
            }
            status = Status::Done;
            return;
        }
        const FieldStep& step = steps_[pos_];
        // "length" is not a real field but is answered from the list's size; writing it resizes
        // the list, so "slots.length" set to 3 leaves three elements.
        if (step.kind == FieldStep::Kind::Name && step.name == "length") {
            ++pos_;
            where_ += ".length";
            if (!atEnd("a number")) return;
            kind = ValueKind::Int;
            if (op_ == Op::Read) {
                out = Value(static_cast<long long>(list.size()));
            } else if (op_ == Op::Write) {
                if (!list.resizable()) return fail(where_ + ": the list has a fixed length");
                Value parsed;
                const Value* src = source(ValueKind::Int, nullptr, parsed);
                if (!src) return;
                int size = 0;
                if (!assign(size, *src, error)) return failHere();
                // The bounds are checked as int before the cast, because a negative number cast to
                // size_t would become a huge length. Zero and 1000000 are both accepted.
                if (size < 0 || size > 1000000) return fail(where_ + ": " + std::to_string(size) + " is not a length");
                list.resize(static_cast<std::size_t>(size));
            }
            status = Status::Done;
            return;
        }
        if (step.kind != FieldStep::Kind::Index) return fail(where_ + " is a list: use [index] or .length");
        // Neither pos_ nor where_ has moved yet, so the miss points at the index step itself. For
        // "slots[3]" on a list of three, step is 1, holder is "slots" and length is 3.
        if (step.index >= list.size())
            return missed(FieldMiss::Reason::OutOfRange, n, list.size()), fail(where_ + "[" + std::to_string(step.index) + "]: index out of range (" +
                        std::to_string(list.size()) + " elements)");
        ++pos_;
        where_ += "[" + std::to_string(step.index) + "]";
        // The element is visited under the list's name, which no longer matches the next step. The
        // flag makes take accept that one visit without comparing. In "slots[2].name" the struct
        // element is let in this way, and its fields are then compared with "name".
        element_ = true;
        list.visitElement(*this, step.index, n);
        element_ = false;
    }

    void visitStruct(std::string_view n, StructAccess& s) override {
        if (!take(n)) return;
        if (pos_ == steps_.size()) {
            kind = ValueKind::Struct;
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
        // The same seeker goes into the struct, with pos_ already past the struct's name.
        s.visitFields(*this);
        // A miss inside the struct must end the search. If the status stayed NotFound, a sibling
        // visited after the struct could match the inner name: "size.x" would land on an outer
        // field x.
        if (status == Status::NotFound) {
            missed(FieldMiss::Reason::NoField, n);
            fail(where_ + " has no field \"" + steps_[pos_].name + "\"");
        }
    }

private:
    // Decides whether the visited field is the one the path names, and on a match moves pos_ and
    // where_ forward. Call it once per visit and first, since it changes state.
    bool take(std::string_view n) {
        if (status != Status::NotFound) return false;
        if (element_) {
            // Cleared at once, so that the fields of a struct element or the elements of a nested
            // list are matched normally again.
            element_ = false;
            return true;
        }
        if (pos_ >= steps_.size() || steps_[pos_].kind != FieldStep::Kind::Name || steps_[pos_].name != n) return false;
        ++pos_;
        where_.append(".").append(n);
        return true;
    }

    // For fields that cannot be entered. Leftover steps become the error: "score.x" on an int
    // reports that score is a value and has no ".x".
    bool atEnd(const char* what) {
        if (pos_ == steps_.size()) return true;
        fail(where_ + " is " + what + "; it has no \"" + stepsText(steps_, pos_) + "\"");
        return false;
    }

    // Keeps a reason recorded earlier by missed and falls back to Other, so a failed seeker always
    // has a reason set.
    void fail(std::string message) {
        error = std::move(message);
        status = Status::Failed;
        if (miss.reason == FieldMiss::Reason::None) missed(FieldMiss::Reason::Other, {});
    }
    // Stores the current pos_ as the step, so call it before moving past the step that failed.
    void missed(FieldMiss::Reason reason, std::string_view holder, std::size_t length = 0) {
        miss.reason = reason;
        miss.step = pos_;
        miss.holder = std::string(holder);
        miss.length = length;
    }
    void failHere() { fail(where_ + ": " + error); }

    // The value to write, parsed from text when the write came as text.
    const Value* source(ValueKind k, const EnumInfo* info, Value& parsed) {
        // The pointer returned is either the caller's value or &parsed, which is why parsed lives
        // in the calling method. On null, fail has already run and the caller just returns.
        if (!text_) return value_;
        std::string message;
        if (!Value::parse(k, info, *text_, parsed, message)) {
            fail(where_ + ": " + message);
            return nullptr;
        }
        return &parsed;
    }

    // Shared by the field types that need no extra description. Text is parsed by the field's own
    // kind, then assign either stores the value or gives the reason it could not.
    template <typename T>
    void leaf(std::string_view n, T& v, ValueKind k) {
        if (!take(n)) return;
        const char* what = k == ValueKind::Bool ? "true or false" : k == ValueKind::String ? "a string" : "a value";
        if (!atEnd(what)) return;
        kind = k;
        if (op_ == Op::Read) {
            out = Value(v);
        } else if (op_ == Op::Write) {
            Value parsed;
            const Value* src = source(k, nullptr, parsed);
            if (!src) return;
            if (!assign(v, *src, error)) return failHere();
        }
        status = Status::Done;
    }

    // A reference takes only what its field's class accepts.
    bool assignRef(ObjectRef& to, const Value& v, const RefTarget& target) {
        if (v.kind != ValueKind::Object) {
            error = std::string("expected an object, found ") + kindName(v.kind) + " " + v.text();
            return false;
        }
        Object* o = v.ref.get();
        // A null reference passes for every target class, which is how a field is emptied. The
        // field is set only after both checks, so a refused write leaves it as it was.
        if (o && !target.accepts(o)) {
            error = "expected " + shortTypeName(target.typeName) + ", found " + JsonFieldReader::describeObject(o);
            return false;
        }
        to = v.ref;
        return true;
    }

    const std::vector<FieldStep>& steps_;
    std::size_t pos_;
    Op op_;
    const Value* value_;
    const std::string_view* text_;
    // The path walked so far, beginning with the root's type name, as shown in messages: for
    // instance "Button.onClick[0]".
    std::string where_;
    bool element_ = false;
};

// What a finished walk hands back. rest is non-empty only when the path went on past an object
// without visitable fields; out then holds that object.
struct Walk {
    Value out;
    ValueKind kind = ValueKind::Int;
    const EnumInfo* enumInfo = nullptr;
    std::string rest;
    FieldMiss miss;
};

// Runs one seeker per object on the path. Each Follow has used up at least one step, so the loop
// ends even when objects refer to each other in a circle.
bool walk(const FieldRoot& root, std::string_view path, Op op, const Value* value, const std::string_view* text,
          Walk& result, std::string& error) {
    std::vector<FieldStep> steps;
    result.miss = FieldMiss();
    // Preset for failures that do not come from a seeker, such as a bad path; the successful exits
    // reset it.
    result.miss.reason = FieldMiss::Reason::Other;
    if (!FieldAccess::parsePath(path, steps, error)) return false;
    // front() is valid because parsePath refuses an empty path.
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
                // Looks back for the nearest name before the missing step, skipping indexes. For
                // "slots[1].hp", with hp missing on the object in slots[1], the holder is "slots".
                // When the first step is missing the loop does not run and the holder stays empty.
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
                result.kind = ValueKind::Object;
                result.rest = stepsText(steps, seeker.pos());
                // A read may end here and leave the rest to its caller. A write or kind query
                // needs the actual field, so it fails, with the miss still at the preset Other.
                if (op != Op::Read) {
                    error = seeker.where() + " is " + JsonFieldReader::describeObject(result.out.ref.get()) +
                            ", which has no fields";
                    return false;
                }
                result.miss = FieldMiss();
                return true;
            case Seeker::Status::Follow: {
                Object* target = seeker.follow.get();
                // where carries on from the seeker rather than starting again at the new object's
                // type, so messages show the full route from the root.
                pos = seeker.pos();
                where = seeker.where();
                if (auto* c = dynamic_cast<Component*>(target))
                    current = FieldRoot::of(*c);
                else
                    current = FieldRoot::of(*static_cast<Asset*>(target));
                // visitRef follows only with steps left, so steps[pos] exists. A component or
                // asset has named fields, so "target[0]" is refused before another round starts.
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

// The lenient form of read: when the path runs past an object without visitable fields, it
// succeeds with that object in out and the remainder, such as ".a.b", in rest. On failure out and
// rest are left untouched.
bool FieldAccess::resolve(const FieldRoot& root, std::string_view path, Value& out, std::string& rest,
                          std::string& error) {
    Walk w;
    if (!walk(root, path, Op::Read, nullptr, nullptr, w, error)) return false;
    out = std::move(w.out);
    rest = std::move(w.rest);
    return true;
}

bool FieldAccess::read(const FieldRoot& root, std::string_view path, Value& out, std::string& error) {
    FieldMiss miss;
    return read(root, path, out, error, miss);
}

bool FieldAccess::read(const FieldRoot& root, std::string_view path, Value& out, std::string& error,
                       FieldMiss& miss) {
    Walk w;
    bool ok = walk(root, path, Op::Read, nullptr, nullptr, w, error);
    miss = std::move(w.miss);
    if (!ok) return false;
    // walk counts this as success and has cleared the miss, so the reason must be set again here.
    // out is assigned only after this check.
    if (!w.rest.empty()) {
        error = "\"" + std::string(path) + "\" goes on past " + w.out.text() + ", which has no fields";
        miss.reason = FieldMiss::Reason::Other;
        return false;
    }
    out = std::move(w.out);
    return true;
}

bool FieldAccess::write(const FieldRoot& root, std::string_view path, const Value& value, std::string& error) {
    FieldMiss miss;
    return write(root, path, value, error, miss);
}

bool FieldAccess::write(const FieldRoot& root, std::string_view path, const Value& value, std::string& error,
                        FieldMiss& miss) {
    // Refused before the walk starts, so no field is visited and the miss is still filled in for
    // the caller.
    if (value.kind == ValueKind::None) {
        miss = FieldMiss();
        miss.reason = FieldMiss::Reason::Other;
        error = "no value to write";
        return false;
    }
    Walk w;
    bool ok = walk(root, path, Op::Write, &value, nullptr, w, error);
    miss = std::move(w.miss);
    return ok;
}

// The field's own kind decides how the text is parsed, so the same "3" can become a number in one
// field and a string in another.
bool FieldAccess::writeText(const FieldRoot& root, std::string_view path, std::string_view text, std::string& error) {
    Walk w;
    return walk(root, path, Op::Write, nullptr, &text, w, error);
}

// Needs a real object, not just its type, as the walk goes through the list elements and
// references that exist now. kind is set only on success.
bool FieldAccess::kindOf(const FieldRoot& root, std::string_view path, ValueKind& kind, std::string& error) {
    Walk w;
    if (!walk(root, path, Op::Kind, nullptr, nullptr, w, error)) return false;
    kind = w.kind;
    return true;
}

// Lists the root's own fields in visiting order, without entering lists, structs or references. A
// root with no visitor gives an empty result rather than an error.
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

}  // namespace engine
