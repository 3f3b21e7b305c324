/*
 * Fills an object's fields from JSON by passing itself as a visitor to the object's field list,
 * which calls back with each field's name and storage. Each callback gets the matching JSON value
 * from enter, converts it if the current pass deals with that kind, and calls leave. The Values
 * pass writes plain values, sizes lists and reports unknown keys; the References pass must follow
 * it and resolves objects, templates and assets. Fields missing from the JSON keep what they held.
 * The members object_, element_ and segments_ track the position, and after the first failure
 * enter yields nothing, so the remaining callbacks do nothing.
 */
#include "platform/engine/content/JsonFieldReader.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/MethodBinding.h"

namespace engine {

namespace {

std::string found(const JsonNode& v) { return ", found " + v.describe(); }

// A number that fits a float; false otherwise (not a number, or too large).
bool toFloat(const JsonNode& v, float& out) {
    if (!v.isNumber()) return false;
    double d = v.number();
    // Written as a negated comparison so that NaN is refused as well. A number such as 1e39 is a
    // valid double but lies above the float limit of about 3.4e38.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(d);
    return true;
}

// Needs exactly n numbers. A wrong length is refused before anything is written, but a bad element
// can leave out partly filled, so callers read into a local array and assign the field on success.
bool floats(const JsonNode& v, std::size_t n, float* out) {
    if (!v.isArray() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!toFloat(v[i], out[i])) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#rrggbb" or "#rrggbbaa". For "#ff8000" the pairs give 255, 128 and 0, so red is 1, green
// about 0.502 and blue 0; the loop ends there and alpha stays 1. out is written only when all
// digits are valid.
bool hexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// Matches the raw typeid name, so a struct is recognised as a binding only if its typeName()
// returns that same text.
bool isBinding(const StructAccess& s) { return std::strcmp(s.typeName(), typeid(MethodBinding).name()) == 0; }

// The names a field list declares at its own level (for unknown-key messages).
class NameCollector final : public FieldVisitorBase {
public:
    std::vector<std::string> names;
    void visit(std::string_view n, bool&) override { add(n); }
    void visit(std::string_view n, int&) override { add(n); }
    void visit(std::string_view n, float&) override { add(n); }
    void visit(std::string_view n, double&) override { add(n); }
    void visit(std::string_view n, std::string&) override { add(n); }
    void visit(std::string_view n, Vec2&) override { add(n); }
    void visit(std::string_view n, Vec3&) override { add(n); }
    void visit(std::string_view n, Quat&) override { add(n); }
    void visit(std::string_view n, Color&) override { add(n); }
    void visitEnum(std::string_view n, int&, const EnumInfo&) override { add(n); }
    void visitRef(std::string_view n, ObjectRef&, const RefTarget&) override { add(n); }
    void visitList(std::string_view n, ListAccess&) override { add(n); }
    void visitStruct(std::string_view n, StructAccess&) override { add(n); }

private:
    // Structs and lists add just their own name, since the collector does not visit what is inside
    // them.
    void add(std::string_view n) { names.emplace_back(n); }
};

// Reads a binding's values back out of its field list.
class BindingPeek final : public FieldVisitorBase {
public:
    ObjectRef target;
    // Only the method name and the argument are filled in; the target is kept apart, in the field
    // above.
    MethodBinding binding;
    void visit(std::string_view n, bool& v) override {
        if (n == "hasArgument") binding.hasArgument = v;
    }
    void visit(std::string_view n, int& v) override {
        if (n == "argument") binding.argument = v;
    }
    void visit(std::string_view n, std::string& v) override {
        if (n == "method") binding.method = v;
    }
    void visitRef(std::string_view n, ObjectRef& r, const RefTarget&) override {
        if (n == "target") target = r;
    }
};

// Sets a binding's hasArgument through its field list, which is the access a StructAccess gives
// here. The file never states this flag; it follows from whether "argument" was written.
class BindingFlag final : public FieldVisitorBase {
public:
    explicit BindingFlag(bool has) : has_(has) {}
    void visit(std::string_view n, bool& v) override {
        if (n == "hasArgument") v = has_;
    }

private:
    bool has_;
};

// Collects every live component that passes the test, so callers can tell none from several and
// refuse to guess. The pointers are borrowed from the object.
std::vector<Component*> fitting(const GameObject& go, const std::function<bool(const Component&)>& test) {
    std::vector<Component*> out;
    for (auto& c : go.components())
        if (!c->isDestroyed() && test(*c)) out.push_back(c.get());
    return out;
}

}  // namespace

// resolver may be null for the Values pass, which does not use it. In the References pass a null
// resolver makes every reference other than a JSON null an error.
JsonFieldReader::JsonFieldReader(Pass pass, ReferenceResolver* resolver) : pass_(pass), resolver_(resolver) {}

std::string JsonFieldReader::describeObject(const Object* o) {
    if (!o) return "nothing";
    if (auto* g = dynamic_cast<const GameObject*>(o)) return "the object \"" + g->path() + "\"";
    if (auto* c = dynamic_cast<const Component*>(o))
        return c->typeName() + " on \"" + (c->gameObject() ? c->gameObject()->path() : std::string("?")) + "\"";
    return o->typeName() + " \"" + o->name() + "\"";
}

// Works in three steps: the shape of the JSON gives either a base object or an asset, a base
// object is narrowed to a component where needed, and the result is checked against the target.
// out changes only on success, so a failed lookup leaves the field as it was.
bool JsonFieldReader::resolveReference(const JsonNode& v, const RefTarget& target, ReferenceResolver& resolver,
                                       ObjectRef& out, std::string& error) {
    const std::string wanted = shortTypeName(target.typeName);
    if (v.isNull()) {
        // A JSON null is a valid reference that clears the field, whatever its type.
        out.reset();
        return true;
    }
    GameObject* base = nullptr;
    std::string_view componentType;
    std::string where;
    Object* result = nullptr;

    if (v.isString()) {
        const auto& path = v.string();
        if (path.empty() || path[0] != '/') {
            error = "expected a reference (an object path starts with \"/\")" + found(v);
            return false;
        }
        base = resolver.objectAt(path, error);
        if (!base) return false;
    } else if (v.isObject()) {
        // These two keys mark a reference to an object or template, optionally narrowed by
        // "component". They are tested before the asset form, which would otherwise take
        // {"object": "/A"} for an asset of kind "object".
        bool hasObject = v.contains("object"), hasTemplate = v.contains("template");
        if (hasObject || hasTemplate) {
            for (auto& [k, value] : v.members())
                if (k != "object" && k != "template" && k != "component") {
                    error = "unknown key \"" + std::string(k) + "\" in a reference";
                    return false;
                }
            if (hasObject && hasTemplate) {
                error = "a reference names an object or a template, not both";
                return false;
            }
            const JsonNode& name = *v.find(hasObject ? "object" : "template");
            if (!name.isString()) {
                error = std::string("expected a ") + (hasObject ? "path" : "template name") + found(name);
                return false;
            }
            std::string_view text = name.string();
            if (hasObject && (text.empty() || text[0] != '/')) {
                error = "expected an object path starting with \"/\"" + found(name);
                return false;
            }
            base = hasObject ? resolver.objectAt(text, error) : resolver.templateNamed(text, error);
            if (!base) return false;
            if (const JsonNode* c = v.find("component")) {
                if (!c->isString()) {
                    error = "expected a component type name" + found(*c);
                    return false;
                }
                componentType = c->string();
            }
        } else if (v.size() == 1) {
            // The single key is the asset kind and its value the path: {"texture":
            // "textures/red.png"} asks the resolver for kind "texture" at "textures/red.png".
            const JsonMember& only = v.members()[0];
            if (!only.value.isString()) {
                error = "expected {\"" + std::string(only.key) + "\": \"path\"}" + found(only.value);
                return false;
            }
            result = resolver.asset(only.key, only.value.string(), error);
            if (!result) return false;
        } else {
            error = "expected a reference: \"/path\", {\"object\": ...}, {\"template\": ...} or an asset such as "
                    "{\"texture\": ...}" + found(v);
            return false;
        }
    } else {
        error = "expected a reference" + found(v);
        return false;
    }

    if (!result) {
        // The contains test also brings an explicitly empty component name here, so it is looked
        // up like any other name and not treated as left out.
        if (!componentType.empty() || (v.isObject() && v.contains("component"))) {
            const ClassInfo* cls = ClassInfo::find(componentType);
            if (!cls) {
                error = "unknown component type \"" + std::string(componentType) + "\"";
                return false;
            }
            // Uses isA, so a component of a derived class fits the name of its base class. More
            // than one match is an error, as the order of components should not decide which is
            // meant.
            auto list = fitting(*base, [&](const Component& c) { return c.classInfo().isA(*cls); });
            if (list.empty()) {
                error = "no " + std::string(componentType) + " on " + describeObject(base);
                return false;
            }
            if (list.size() > 1) {
                error = "several " + std::string(componentType) + " components on " + describeObject(base);
                return false;
            }
            result = list.front();
        } else if (target.accepts(base)) {
            // Taken when the field accepts the object itself, in which case its components are not
            // searched.
            result = base;
        } else {
            // A component field given an object takes the one component of that object that fits.
            auto list = fitting(*base, [&](const Component& c) { return target.accepts(&c); });
            if (list.empty()) {
                error = "no " + wanted + " on " + describeObject(base);
                return false;
            }
            if (list.size() > 1) {
                error = "several " + wanted + " components on " + describeObject(base) +
                        "; name one with \"component\"";
                return false;
            }
            result = list.front();
        }
    }
    // Still needed for assets and for components picked by name, as both were chosen without
    // looking at the target type.
    if (!target.accepts(result)) {
        error = "expected " + wanted + ", found " + describeObject(result);
        return false;
    }
    out = ObjectRef(result);
    return true;
}

bool JsonFieldReader::read(Component& component, const JsonNode& fields, std::string& error) {
    return read(component.typeName(), [&](FieldVisitor& v) { component.visitFields(v); }, fields, error);
}

// Resets the error and position first, so one reader can be used for several objects in turn.
// error is written only on failure.
bool JsonFieldReader::read(std::string_view typeName, const std::function<void(FieldVisitor&)>& visitFields,
                           const JsonNode& fields, std::string& error) {
    typeName_ = typeName;
    error_.clear();
    segments_.clear();
    element_ = nullptr;
    if (!fields.isObject()) {
        fail("expected an object of fields" + found(fields));
    } else {
        visitObject(fields, visitFields);
    }
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    return true;
}

bool JsonFieldReader::visitObject(const JsonNode& fields, const std::function<void(FieldVisitor&)>& visitFields) {
    // Nested structs come back through this function, so the outer object and its match count are
    // saved and put back afterwards.
    const JsonNode* savedObject = object_;
    std::size_t savedMatched = matched_;
    object_ = &fields;
    matched_ = 0;
    visitFields(*this);
    // enter counts the keys that fields asked for, so a smaller count than the object's size
    // points to an unknown key: with 3 keys and 2 matches, one was not claimed. The names are
    // gathered only in that case, and only in the Values pass.
    if (pass_ == Pass::Values && error_.empty() && matched_ != fields.size()) checkUnknownKeys(fields, visitFields);
    object_ = savedObject;
    matched_ = savedMatched;
    return error_.empty();
}

void JsonFieldReader::checkUnknownKeys(const JsonNode& fields, const std::function<void(FieldVisitor&)>& visitFields) {
    // Visits the same field list a second time, just to learn the names it declares.
    NameCollector names;
    visitFields(names);
    for (auto& [key, value] : fields.members()) {
        bool known = false;
        for (auto& n : names.names) known = known || n == key;
        if (known) continue;
        std::string list;
        for (auto& n : names.names) list += (list.empty() ? "" : ", ") + n;
        // Puts the unknown key into the path, so the message points at it and not at the object
        // around it.
        segments_.push_back({key, -1});
        fail(list.empty() ? "unknown field (there are no fields)" : "unknown field (fields: " + list + ")");
        segments_.pop_back();
        return;
    }
}

// Finds the JSON value for the field being visited. A null value means that the field is absent or
// an error was already recorded, and the caller then returns without calling leave.
JsonFieldReader::Entered JsonFieldReader::enter(std::string_view name) {
    if (!error_.empty()) return {nullptr, false};
    if (element_) {
        const JsonNode* e = element_;
        // An element is handed out once. If it is a struct, its own fields must be looked up by
        // name in object_ and not be given the element again. pushed is false because visitList
        // has already added the index.
        element_ = nullptr;
        return {e, false};
    }
    if (!object_) return {nullptr, false};
    const JsonNode* value = object_->find(name);
    if (!value) return {nullptr, false};
    // Counted in both passes and whatever the value's type, so a key of the wrong type is reported
    // by its visit method and not as unknown.
    ++matched_;
    segments_.push_back({name, -1});
    return {value, true};
}

// Removes a segment only if enter added one, which keeps the path balanced for list elements.
void JsonFieldReader::leave(const Entered& e) {
    if (e.pushed) segments_.pop_back();
}

void JsonFieldReader::fail(std::string message) {
    // The first error stands; later ones are often just its consequences.
    if (!error_.empty()) return;
    std::string out(typeName_);
    // Segments with an index print as [2], the others as .name, giving for example
    // "Spawner.waves[2].count: expected an integer, found true".
    for (auto& s : segments_) {
        if (s.index >= 0)
            out.append("[").append(std::to_string(s.index)).append("]");
        else
            out.append(".").append(s.name);
    }
    error_ = out + ": " + message;
}

// In the References pass the value is entered and left without being read, as in the other
// plain-value overloads below.
void JsonFieldReader::visit(std::string_view name, bool& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        if (e.value->isBool())
            v = e.value->boolean();
        else
            fail("expected true or false" + found(*e.value));
    }
    leave(e);
}

void JsonFieldReader::visit(std::string_view name, int& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        // The two integer types are checked apart because one is read as signed and the other as
        // unsigned 64 bits, and both are compared before narrowing. 2147483648 is out of range,
        // while 2.0 is a Float and so not an integer at all.
        const JsonNode& j = *e.value;
        if (j.type() == JsonNode::Type::Unsigned) {
            auto u = j.unsignedInteger();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                fail(j.numberText() + " is out of range for an integer");
            else
                v = static_cast<int>(u);
        } else if (j.type() == JsonNode::Type::Int) {
            auto i = j.integer();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                fail(j.numberText() + " is out of range for an integer");
            else
                v = static_cast<int>(i);
        } else {
            fail("expected an integer" + found(j));
        }
    }
    leave(e);
}

void JsonFieldReader::visit(std::string_view name, float& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        // Integers are accepted as well. The two tests are separate so that 1e39 is reported as
        // out of range and not as something other than a number.
        if (!e.value->isNumber())
            fail("expected a number" + found(*e.value));
        else if (!toFloat(*e.value, v))
            fail(e.value->numberText() + " is out of range for a float");
    }
    leave(e);
}

// Has no range check, since the parsed value is already a double or converts to one.
void JsonFieldReader::visit(std::string_view name, double& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        if (e.value->isNumber())
            v = e.value->number();
        else
            fail("expected a number" + found(*e.value));
    }
    leave(e);
}

void JsonFieldReader::visit(std::string_view name, std::string& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        if (e.value->isString())
            v = std::string(e.value->string());
        else
            fail("expected a string" + found(*e.value));
    }
    leave(e);
}

void JsonFieldReader::visit(std::string_view name, Vec2& v) {
    auto e = enter(name);
    if (!e.value) return;
    float f[2];
    if (pass_ == Pass::Values) {
        if (floats(*e.value, 2, f))
            v = Vec2(f[0], f[1]);
        else
            fail("expected [x, y]" + found(*e.value));
    }
    leave(e);
}

void JsonFieldReader::visit(std::string_view name, Vec3& v) {
    auto e = enter(name);
    if (!e.value) return;
    float f[3];
    if (pass_ == Pass::Values) {
        if (floats(*e.value, 3, f))
            v = Vec3(f[0], f[1], f[2]);
        else
            fail("expected [x, y, z]" + found(*e.value));
    }
    leave(e);
}

// Three numbers are euler angles in degrees and four are a quaternion. floats insists on the exact
// length, so the two forms cannot be confused.
void JsonFieldReader::visit(std::string_view name, Quat& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        float f[4];
        if (floats(*e.value, 3, f)) {
            v = Quat::euler(f[0], f[1], f[2]);
        } else if (floats(*e.value, 4, f)) {
            // Computed in double because squaring a large float could overflow. The result is
            // divided by the length, so [0, 0, 0, 2] becomes [0, 0, 0, 1]; a length of 1e-6 or
            // less gives no usable direction and is refused.
            double len = std::sqrt(double(f[0]) * f[0] + double(f[1]) * f[1] + double(f[2]) * f[2] +
                                   double(f[3]) * f[3]);
            if (!(len > 1e-6) || !std::isfinite(len))
                fail("[x, y, z, w] must not be all zero");
            else
                v = Quat(float(f[0] / len), float(f[1] / len), float(f[2] / len), float(f[3] / len));
        } else {
            fail("expected [x, y, z] in degrees or a quaternion [x, y, z, w]" + found(*e.value));
        }
    }
    leave(e);
}

void JsonFieldReader::visit(std::string_view name, Color& v) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        // Alpha starts at 1 and stays so for three numbers, as the failed or shorter read does not
        // touch the fourth entry.
        float f[4] = {1, 1, 1, 1};
        const JsonNode& j = *e.value;
        if (floats(j, 3, f) || floats(j, 4, f))
            v = Color(f[0], f[1], f[2], f[3]);
        else if (!(j.isString() && hexColor(j.string(), v)))
            fail("expected [r, g, b], [r, g, b, a] or \"#rrggbb\"" + found(j));
    }
    leave(e);
}

void JsonFieldReader::visitEnum(std::string_view name, int& v, const EnumInfo& info) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::Values) {
        // Only names are accepted; a number leaves the pointer null and fails, even if it equals
        // one of the enumeration's values.
        const int* value = e.value->isString() ? info.valueOf(e.value->string()) : nullptr;
        if (value) {
            v = *value;
        } else {
            fail("expected one of " + info.choices() + found(*e.value));
        }
    }
    leave(e);
}

// Does nothing with the value in the Values pass, yet still enters it, so the key counts as known
// there.
void JsonFieldReader::visitRef(std::string_view name, ObjectRef& ref, const RefTarget& target) {
    auto e = enter(name);
    if (!e.value) return;
    if (pass_ == Pass::References) {
        std::string message;
        if (!resolver_) {
            // A JSON null needs no lookup, so it is let through and the field is left unchanged.
            if (!e.value->isNull()) fail("references cannot be resolved here");
        } else if (!resolveReference(*e.value, target, *resolver_, ref, message)) {
            fail(message);
        }
    }
    leave(e);
}

// Runs in both passes, since elements may hold plain values and references alike. A list of fixed
// size must be matched exactly; any other list takes the array's length, so an empty array clears
// it.
void JsonFieldReader::visitList(std::string_view name, ListAccess& list) {
    auto e = enter(name);
    if (!e.value) return;
    const JsonNode& j = *e.value;
    if (!j.isArray()) {
        fail("expected an array" + found(j));
    } else if (!list.resizable() && j.size() != list.size()) {
        fail("expected an array of " + std::to_string(list.size()) + found(j));
    } else {
        // Resizing is left to the Values pass; the References pass finds the list at its new size
        // and fills in the references of the elements already there.
        if (pass_ == Pass::Values && list.resizable()) list.resize(j.size());
        std::size_t n = std::min(list.size(), j.size());
        for (std::size_t i = 0; i < n && error_.empty(); ++i) {
            segments_.push_back({{}, static_cast<long>(i)});
            // Hands the element to the next enter call, which takes it without looking at the
            // name.
            element_ = &j[i];
            list.visitElement(*this, i, name);
            // Cleared in case the visit did not take the element, so it cannot leak into the next
            // field.
            element_ = nullptr;
            segments_.pop_back();
        }
    }
    leave(e);
}

void JsonFieldReader::visitStruct(std::string_view name, StructAccess& s) {
    auto e = enter(name);
    if (!e.value) return;
    // Tested first because a binding has rules of its own that the general struct path does not
    // check.
    if (isBinding(s))
        readBinding(*e.value, s);
    else if (!e.value->isObject())
        fail("expected an object" + found(*e.value));
    else
        visitObject(*e.value, [&](FieldVisitor& v) { s.visitFields(v); });
    leave(e);
}

// Values checks the keys and stores the method and argument; References resolves the target and
// then checks that the method exists on it. The second half reads the method name stored by the
// first, so the order of the passes matters here too.
void JsonFieldReader::readBinding(const JsonNode& value, StructAccess& s) {
    auto visitFields = [&](FieldVisitor& v) { s.visitFields(v); };
    if (!value.isObject()) {
        fail("expected a binding {\"target\": ..., \"method\": ...}" + found(value));
        return;
    }
    if (pass_ == Pass::Values) {
        for (auto& [key, v] : value.members()) {
            // Checked by hand because the field list also has hasArgument, which the general check
            // would accept from a file.
            if (key == "target" || key == "method" || key == "argument") continue;
            segments_.push_back({key, -1});
            fail("unknown field (a binding has target, method and an optional argument)");
            segments_.pop_back();
            return;
        }
        if (!value.contains("target") || !value.contains("method")) {
            fail("a binding needs \"target\" and \"method\"");
            return;
        }
        if (!visitObject(value, visitFields)) return;
        // Runs after the values are read and also writes false, so a flag left from earlier does
        // not survive when "argument" is absent.
        BindingFlag flag(value.contains("argument"));
        s.visitFields(flag);
        return;
    }
    if (!visitObject(value, visitFields)) return;
    BindingPeek peek;
    s.visitFields(peek);
    // Null for an empty target and for an object that is not a component, so "target": null
    // resolves as a reference but is refused here.
    auto* component = dynamic_cast<Component*>(peek.target.get());
    if (!component) {
        segments_.push_back({"target", -1});
        fail("a binding needs a component to call");
        segments_.pop_back();
        return;
    }
    std::string message;
    // Without an argument of its own, a binding of a value event (a slider's) may name a one-float method
    // that receives the event's value.
    const MethodInfo* m = component->classInfo().findMethod(peek.binding.method);
    // An unknown method leaves m null, so the test is false and the findMethod call below supplies
    // the message.
    bool eventValue = m && !peek.binding.hasArgument && m->params.size() == 1 && m->params[0] == ValueKind::Float;
    // The lookup serves only as a check at load time; its result is not kept.
    if (!eventValue && !peek.binding.findMethod(component->classInfo(), message)) {
        segments_.push_back({"method", -1});
        fail(message);
        segments_.pop_back();
    }
}

}  // namespace engine
