#include "app/driver/Target.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/engine/core/Asset.h"

namespace driver {

using engine::Component;
using engine::Object;
using engine::GameObject;
using engine::ObjectRef;

// ---------------------------------------------------------------- walking fields

namespace {

// A field reached by a walk: its kind and, while the walk holds it, its storage.
struct FieldLeaf {
    enum class Kind { Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color, Enum, Ref, List, Struct, Length };
    Kind kind = Kind::Int;
    std::string name;
    void* ptr = nullptr;
    const engine::EnumInfo* enumInfo = nullptr;
    const engine::RefTarget* refTarget = nullptr;
    engine::ListAccess* list = nullptr;
    engine::StructAccess* strct = nullptr;
};

const char* leafKindName(FieldLeaf::Kind k) {
    switch (k) {
        case FieldLeaf::Kind::Bool: return "a yes/no field";
        case FieldLeaf::Kind::Int: return "a whole-number field";
        case FieldLeaf::Kind::Float:
        case FieldLeaf::Kind::Double: return "a number field";
        case FieldLeaf::Kind::String: return "a text field";
        case FieldLeaf::Kind::Vec2:
        case FieldLeaf::Kind::Vec3: return "a vector field";
        case FieldLeaf::Kind::Quat: return "a rotation field";
        case FieldLeaf::Kind::Color: return "a colour field";
        case FieldLeaf::Kind::Enum: return "an enumeration field";
        case FieldLeaf::Kind::Ref: return "a reference field";
        case FieldLeaf::Kind::List: return "a list";
        case FieldLeaf::Kind::Struct: return "a structure";
        case FieldLeaf::Kind::Length: return "a list's length";
    }
    return "?";
}

enum class WalkFailure { None, NoField, NotStruct, NotList, OutOfRange, Gone };

class Walker : public engine::FieldVisitor {
public:
    Walker(const std::vector<FieldStep>& steps, const std::function<void(FieldLeaf&)>& fn) : steps_(steps), fn_(fn) {}

    bool found() const { return found_; }
    WalkFailure failure() const { return failure_; }
    const std::string& error() const { return error_; }

    void visit(std::string_view n, bool& v) override { offer(n, FieldLeaf::Kind::Bool, &v); }
    void visit(std::string_view n, int& v) override { offer(n, FieldLeaf::Kind::Int, &v); }
    void visit(std::string_view n, float& v) override { offer(n, FieldLeaf::Kind::Float, &v); }
    void visit(std::string_view n, double& v) override { offer(n, FieldLeaf::Kind::Double, &v); }
    void visit(std::string_view n, std::string& v) override { offer(n, FieldLeaf::Kind::String, &v); }
    void visit(std::string_view n, engine::Vec2& v) override { offer(n, FieldLeaf::Kind::Vec2, &v); }
    void visit(std::string_view n, engine::Vec3& v) override { offer(n, FieldLeaf::Kind::Vec3, &v); }
    void visit(std::string_view n, engine::Quat& v) override { offer(n, FieldLeaf::Kind::Quat, &v); }
    void visit(std::string_view n, engine::Color& v) override { offer(n, FieldLeaf::Kind::Color, &v); }
    void visitEnum(std::string_view n, int& v, const engine::EnumInfo& info) override {
        if (!take(n)) return;
        FieldLeaf l = make(n, FieldLeaf::Kind::Enum, &v);
        l.enumInfo = &info;
        reach(l);
    }
    void visitRef(std::string_view n, ObjectRef& ref, const engine::RefTarget& target) override {
        if (!take(n)) return;
        FieldLeaf l = make(n, FieldLeaf::Kind::Ref, &ref);
        l.refTarget = &target;
        reach(l);
    }
    void visitList(std::string_view n, engine::ListAccess& list) override {
        if (!take(n)) return;
        FieldLeaf l = make(n, FieldLeaf::Kind::List, nullptr);
        l.list = &list;
        reach(l);
    }
    void visitStruct(std::string_view n, engine::StructAccess& s) override {
        if (!take(n)) return;
        FieldLeaf l = make(n, FieldLeaf::Kind::Struct, nullptr);
        l.strct = &s;
        reach(l);
    }

private:
    static FieldLeaf make(std::string_view n, FieldLeaf::Kind k, void* p) {
        FieldLeaf l;
        l.kind = k;
        l.name = std::string(n);
        l.ptr = p;
        return l;
    }
    bool take(std::string_view n) {
        if (done_) return false;
        if (element_) {
            element_ = false;
            return true;
        }
        const FieldStep& st = steps_[i_];
        return st.kind == FieldStep::Kind::Member && st.name == n;
    }
    void offer(std::string_view n, FieldLeaf::Kind k, void* p) {
        if (!take(n)) return;
        FieldLeaf l = make(n, k, p);
        reach(l);
    }
    void fail(WalkFailure f, std::string why) {
        done_ = true;
        failure_ = f;
        error_ = std::move(why);
    }
    // The walk has arrived at steps_[i_]; go on or hand the leaf over.
    void reach(FieldLeaf& l) {
        if (i_ + 1 == steps_.size()) {
            done_ = found_ = true;
            fn_(l);
            return;
        }
        const FieldStep& next = steps_[i_ + 1];
        switch (next.kind) {
            case FieldStep::Kind::Member:
                if (l.kind != FieldLeaf::Kind::Struct) {
                    fail(WalkFailure::NotStruct, "\"" + l.name + "\" is " + leafKindName(l.kind) + ", it has no field \"" +
                                                     next.name + "\"");
                    return;
                }
                ++i_;
                l.strct->visitFields(*this);
                if (!done_) fail(WalkFailure::NoField, "\"" + l.name + "\" has no field \"" + next.name + "\"");
                return;
            case FieldStep::Kind::Element:
                if (l.kind != FieldLeaf::Kind::List) {
                    fail(WalkFailure::NotList, "\"" + l.name + "\" is " + leafKindName(l.kind) + ", not a list");
                    return;
                }
                if (next.index >= l.list->size()) {
                    fail(WalkFailure::OutOfRange, "index " + std::to_string(next.index) + " is past the end of \"" +
                                                      l.name + "\" (length " + std::to_string(l.list->size()) + ")");
                    return;
                }
                ++i_;
                element_ = true;
                l.list->visitElement(*this, next.index, l.name);
                if (!done_) fail(WalkFailure::NoField, "element " + std::to_string(next.index) + " of \"" + l.name +
                                                           "\" could not be read");
                return;
            case FieldStep::Kind::Length: {
                if (l.kind != FieldLeaf::Kind::List) {
                    fail(WalkFailure::NotList, "\"" + l.name + "\" is " + leafKindName(l.kind) + ", it has no length");
                    return;
                }
                ++i_;
                FieldLeaf len = make(l.name, FieldLeaf::Kind::Length, nullptr);
                len.list = l.list;
                reach(len);
                return;
            }
        }
    }

    const std::vector<FieldStep>& steps_;
    const std::function<void(FieldLeaf&)>& fn_;
    std::size_t i_ = 0;
    bool done_ = false;
    bool found_ = false;
    bool element_ = false;
    WalkFailure failure_ = WalkFailure::None;
    std::string error_;
};

WalkFailure walk(const FieldPlace& place, const std::function<void(FieldLeaf&)>& fn, std::string& error) {
    if (place.steps.empty()) {
        error = "no field named";
        return WalkFailure::NoField;
    }
    Walker w(place.steps, fn);
    if (place.statics) {
        if (place.statics->visitFields) place.statics->visitFields(w);
    } else {
        auto* c = dynamic_cast<Component*>(place.owner.get());
        if (!c || c->isDestroyed()) {
            error = "the component holding it is destroyed";
            return WalkFailure::Gone;
        }
        c->visitFields(w);
    }
    if (w.found()) return WalkFailure::None;
    if (w.failure() != WalkFailure::None) {
        error = w.error();
        return w.failure();
    }
    error = "no field \"" + place.steps.front().name + "\"";
    return WalkFailure::NoField;
}

// The shape of a leaf, kept after the walk (kinds and type descriptions only; no storage pointers).
struct LeafInfo {
    FieldLeaf::Kind kind = FieldLeaf::Kind::Int;
    const engine::EnumInfo* enumInfo = nullptr;
    const engine::RefTarget* refTarget = nullptr;
    bool resizable = false;
    ObjectRef ref;  // Ref: the current target
};

// Converts whatever a visitor is shown into a value (lists and structures included).
class Collector : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    std::vector<DValue> values;

    void visit(std::string_view n, bool& v) override { add(n, DValue::boolean(v)); }
    void visit(std::string_view n, int& v) override { add(n, DValue::integer(v)); }
    void visit(std::string_view n, float& v) override { add(n, DValue::number(v)); }
    void visit(std::string_view n, double& v) override { add(n, DValue::number(v)); }
    void visit(std::string_view n, std::string& v) override { add(n, DValue::text(v)); }
    void visit(std::string_view n, engine::Vec2& v) override { add(n, DValue::vector({v.x, v.y})); }
    void visit(std::string_view n, engine::Vec3& v) override { add(n, DValue::vector({v.x, v.y, v.z})); }
    void visit(std::string_view n, engine::Quat& v) override { add(n, DValue::quat(v.x, v.y, v.z, v.w)); }
    void visit(std::string_view n, engine::Color& v) override { add(n, DValue::vector({v.r, v.g, v.b, v.a})); }
    void visitEnum(std::string_view n, int& v, const engine::EnumInfo& info) override {
        add(n, DValue::enumeration(v, info));
    }
    void visitRef(std::string_view n, ObjectRef& ref, const engine::RefTarget&) override { add(n, DValue::object(ref)); }
    void visitList(std::string_view n, engine::ListAccess& list) override { add(n, listValue(list, n)); }
    void visitStruct(std::string_view n, engine::StructAccess& s) override { add(n, structValue(s)); }

    static DValue listValue(engine::ListAccess& list, std::string_view n) {
        Collector c;
        for (std::size_t k = 0; k < list.size(); ++k) list.visitElement(c, k, n);
        DValue d;
        d.kind = DValue::Kind::List;
        d.items = std::move(c.values);
        return d;
    }
    static DValue structValue(engine::StructAccess& s) {
        Collector c;
        s.visitFields(c);
        DValue d;
        d.kind = DValue::Kind::Struct;
        d.items = std::move(c.values);
        d.keys = std::move(c.names);
        return d;
    }

private:
    void add(std::string_view n, DValue v) {
        names.emplace_back(n);
        values.push_back(std::move(v));
    }
};

DValue leafValue(FieldLeaf& l) {
    switch (l.kind) {
        case FieldLeaf::Kind::Bool: return DValue::boolean(*static_cast<bool*>(l.ptr));
        case FieldLeaf::Kind::Int: return DValue::integer(*static_cast<int*>(l.ptr));
        case FieldLeaf::Kind::Float: return DValue::number(*static_cast<float*>(l.ptr));
        case FieldLeaf::Kind::Double: return DValue::number(*static_cast<double*>(l.ptr));
        case FieldLeaf::Kind::String: return DValue::text(*static_cast<std::string*>(l.ptr));
        case FieldLeaf::Kind::Vec2: {
            auto& v = *static_cast<engine::Vec2*>(l.ptr);
            return DValue::vector({v.x, v.y});
        }
        case FieldLeaf::Kind::Vec3: {
            auto& v = *static_cast<engine::Vec3*>(l.ptr);
            return DValue::vector({v.x, v.y, v.z});
        }
        case FieldLeaf::Kind::Quat: {
            auto& v = *static_cast<engine::Quat*>(l.ptr);
            return DValue::quat(v.x, v.y, v.z, v.w);
        }
        case FieldLeaf::Kind::Color: {
            auto& v = *static_cast<engine::Color*>(l.ptr);
            return DValue::vector({v.r, v.g, v.b, v.a});
        }
        case FieldLeaf::Kind::Enum: return DValue::enumeration(*static_cast<int*>(l.ptr), *l.enumInfo);
        case FieldLeaf::Kind::Ref: return DValue::object(*static_cast<ObjectRef*>(l.ptr));
        case FieldLeaf::Kind::List: return Collector::listValue(*l.list, l.name);
        case FieldLeaf::Kind::Struct: return Collector::structValue(*l.strct);
        case FieldLeaf::Kind::Length: return DValue::integer(static_cast<long long>(l.list->size()));
    }
    return DValue::none();
}

class NameLister : public engine::FieldVisitorBase {
public:
    std::vector<std::string> names;
    void visit(std::string_view n, bool&) override { add(n); }
    void visit(std::string_view n, int&) override { add(n); }
    void visit(std::string_view n, float&) override { add(n); }
    void visit(std::string_view n, double&) override { add(n); }
    void visit(std::string_view n, std::string&) override { add(n); }
    void visit(std::string_view n, engine::Vec2&) override { add(n); }
    void visit(std::string_view n, engine::Vec3&) override { add(n); }
    void visit(std::string_view n, engine::Quat&) override { add(n); }
    void visit(std::string_view n, engine::Color&) override { add(n); }
    void visitEnum(std::string_view n, int&, const engine::EnumInfo&) override { add(n); }
    void visitRef(std::string_view n, ObjectRef&, const engine::RefTarget&) override { add(n); }
    void visitList(std::string_view n, engine::ListAccess&) override { add(n); }
    void visitStruct(std::string_view n, engine::StructAccess&) override { add(n); }

private:
    void add(std::string_view n) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.emplace_back(n);
    }
};

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string unknownTarget(const std::string& text, const std::string& why) {
    return "unknown target \"" + text + "\": " + why;
}

LeafInfo probe(const FieldPlace& place, const std::string& text) {
    LeafInfo info;
    std::string error;
    WalkFailure f = walk(
        place,
        [&](FieldLeaf& l) {
            info.kind = l.kind;
            info.enumInfo = l.enumInfo;
            info.refTarget = l.refTarget;
            if (l.list) info.resizable = l.list->resizable();
            if (l.kind == FieldLeaf::Kind::Ref) info.ref = *static_cast<ObjectRef*>(l.ptr);
        },
        error);
    if (f == WalkFailure::OutOfRange || f == WalkFailure::Gone) throw AbsentError(unknownTarget(text, error));
    if (f != WalkFailure::None) throw ScriptError(unknownTarget(text, error));
    return info;
}

Node nodeForObject(Object* o, const std::string& text) {
    Node n;
    n.text = text;
    n.ref = ObjectRef(o);
    if (dynamic_cast<GameObject*>(o))
        n.kind = Node::Kind::Object;
    else if (dynamic_cast<Component*>(o))
        n.kind = Node::Kind::Component;
    else
        throw ScriptError("\"" + text + "\" refers to " + o->typeName() + ", which is not an object or component");
    return n;
}

bool alive(const Object* o) {
    if (!o) return false;
    if (auto* g = dynamic_cast<const GameObject*>(o)) return !g->isDestroyed();
    if (auto* c = dynamic_cast<const Component*>(o)) return !c->isDestroyed();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- nodes

GameObject* Node::object() const {
    if (kind == Kind::Object) return dynamic_cast<GameObject*>(ref.get());
    if (kind == Kind::Component)
        if (auto* c = dynamic_cast<Component*>(ref.get())) return c->gameObject();
    return nullptr;
}

Component* Node::component() const { return kind == Kind::Component ? dynamic_cast<Component*>(ref.get()) : nullptr; }

std::vector<std::string> Resolver::fieldNames(Component& c) {
    NameLister l;
    c.visitFields(l);
    return l.names;
}

bool Resolver::hasField(Component& c, std::string_view name) {
    auto names = fieldNames(c);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---------------------------------------------------------------- resolution

Node Resolver::resolve(const Target& t) {
    Node n = resolveBase(t);
    for (const TargetStep& step : t.steps) n = applyStep(n, step, t.text);
    n.text = t.text;
    return n;
}

Node Resolver::resolveBase(const Target& t) {
    const TargetBase& b = t.base;
    switch (b.kind) {
        case TargetBase::Kind::Type: {
            const engine::ClassInfo* info = engine::ClassInfo::find(b.name);
            if (!info)
                throw ScriptError(unknownTarget(t.text, "there is no component type named \"" + b.name +
                                                            "\" (objects are written /Path/To/Object)"));
            auto all = world_.componentsOf(*info);
            if (b.index) {
                if (static_cast<std::size_t>(*b.index) >= all.size())
                    throw AbsentError(unknownTarget(t.text, "there are " + std::to_string(all.size()) + " " + b.name +
                                                                " components, so no " + b.name + "[" +
                                                                std::to_string(*b.index) + "]"));
                return nodeForObject(all[static_cast<std::size_t>(*b.index)], t.text);
            }
            if (all.empty()) throw AbsentError(unknownTarget(t.text, "there is no " + b.name + " in the loaded scenes"));
            if (all.size() > 1)
                throw ScriptError("ambiguous target \"" + t.text + "\": there are " + std::to_string(all.size()) + " " +
                                  b.name + " components (pick one with " + b.name + "[i])");
            return nodeForObject(all.front(), t.text);
        }
        case TargetBase::Kind::Static: {
            const engine::StaticClassInfo* info = engine::StaticClassInfo::find(b.name);
            if (!info) throw ScriptError(unknownTarget(t.text, "there is no registered static class \"" + b.name + "\""));
            Node n;
            n.text = t.text;
            if (b.member.empty()) {
                n.kind = Node::Kind::StaticClass;
                n.statics = info;
                return n;
            }
            NameLister names;
            if (info->visitFields) info->visitFields(names);
            if (std::find(names.names.begin(), names.names.end(), b.member) != names.names.end()) {
                n.kind = Node::Kind::Field;
                n.field.statics = info;
                n.field.steps.push_back({FieldStep::Kind::Member, b.member, 0});
                n.field.text = t.text;
                return n;
            }
            const engine::MethodInfo* m = info->methods.find(b.member);
            if (m && m->params.empty() && m->invoke && m->result != engine::ValueKind::None) {
                engine::Value v;
                try {
                    v = m->invoke(nullptr, {});
                } catch (const std::exception& e) {
                    throw ScriptError("reading \"" + t.text + "\" failed: " + e.what());
                }
                n.kind = Node::Kind::Value;
                n.value = fromEngineValue(v);
                return n;
            }
            std::vector<std::string> props = names.names;
            for (auto& [name, method] : info->methods.all())
                if (method.params.empty() && method.result != engine::ValueKind::None) props.push_back(name);
            throw ScriptError(unknownTarget(t.text, b.name + " has no static field or property \"" + b.member +
                                                        "\" (it has: " + joinNames(props) + ")"));
        }
        case TargetBase::Kind::Path: {
            engine::Scene* scenes[] = {world_.activeScene(), &world_.keptScene()};
            GameObject* at = nullptr;
            for (engine::Scene* s : scenes) {
                if (!s) continue;
                for (GameObject* r : s->roots())
                    if (!r->isDestroyed() && r->name() == b.segments.front()) {
                        at = r;
                        break;
                    }
                if (at) break;
            }
            if (!at) throw AbsentError(unknownTarget(t.text, "no object named \"" + b.segments.front() + "\" at the scene root"));
            for (std::size_t k = 1; k < b.segments.size(); ++k) {
                GameObject* next = nullptr;
                for (GameObject* ch : at->children())
                    if (!ch->isDestroyed() && ch->name() == b.segments[k]) {
                        next = ch;
                        break;
                    }
                if (!next)
                    throw AbsentError(unknownTarget(t.text, at->path() + " has no child named \"" + b.segments[k] + "\""));
                at = next;
            }
            return nodeForObject(at, t.text);
        }
        case TargetBase::Kind::Tag: {
            auto all = world_.findAllWithTag(b.name);
            if (b.index) {
                if (static_cast<std::size_t>(*b.index) >= all.size())
                    throw AbsentError(unknownTarget(t.text, "there are " + std::to_string(all.size()) +
                                                                " active objects tagged \"" + b.name + "\""));
                return nodeForObject(all[static_cast<std::size_t>(*b.index)], t.text);
            }
            if (all.empty()) throw AbsentError(unknownTarget(t.text, "no active object is tagged \"" + b.name + "\""));
            if (all.size() > 1)
                throw ScriptError("ambiguous target \"" + t.text + "\": " + std::to_string(all.size()) +
                                  " active objects are tagged \"" + b.name + "\" (pick one with tag:" + b.name + "[i])");
            return nodeForObject(all.front(), t.text);
        }
        case TargetBase::Kind::Variable: {
            auto it = vars_.find(b.name);
            if (it == vars_.end())
                throw ScriptError(unknownTarget(t.text, "$" + b.name + " was never set (keep " + b.name + " TARGET)"));
            Node n = it->second;
            if ((n.kind == Node::Kind::Object || n.kind == Node::Kind::Component) && !alive(n.ref.get()))
                throw AbsentError(unknownTarget(t.text, "what $" + b.name + " stood for is destroyed"));
            return n;
        }
    }
    throw ScriptError(unknownTarget(t.text, "unreadable target"));
}

Node Resolver::follow(const Node& n) {
    if (n.kind == Node::Kind::Field) {
        LeafInfo leaf = probe(n.field, n.text);
        if (leaf.kind != FieldLeaf::Kind::Ref) return n;
        Object* o = leaf.ref.get();
        if (!alive(o))
            throw AbsentError(unknownTarget(n.text, std::string("the reference is ") +
                                                        (leaf.ref.assigned() ? "to something destroyed" : "empty")));
        return nodeForObject(o, n.text);
    }
    if (n.kind == Node::Kind::Value && n.value.kind == DValue::Kind::Object) {
        Object* o = n.value.ref.get();
        if (!alive(o)) throw AbsentError(unknownTarget(n.text, "it is empty or destroyed"));
        return nodeForObject(o, n.text);
    }
    return n;
}

Node Resolver::applyStep(const Node& in, const TargetStep& step, const std::string& text) {
    Node n = follow(in);
    if (n.kind == Node::Kind::Field) return fieldStep(n, step, text);
    if (n.kind == Node::Kind::Value || n.kind == Node::Kind::StaticClass)
        throw ScriptError(unknownTarget(text, "nothing can follow " + describe(n.value) + " (a plain value)"));

    if (!alive(n.ref.get())) throw AbsentError(unknownTarget(text, "it is destroyed"));
    switch (step.kind) {
        case TargetStep::Kind::Field: {
            if (Component* c = n.component()) {
                if (!hasField(*c, step.name))
                    throw ScriptError(unknownTarget(text, c->typeName() + " has no field \"" + step.name +
                                                              "\" (its fields: " + joinNames(fieldNames(*c)) + ")"));
                Node f;
                f.kind = Node::Kind::Field;
                f.field.owner = ObjectRef(c);
                f.field.steps.push_back({FieldStep::Kind::Member, step.name, 0});
                f.field.text = text;
                f.text = text;
                return f;
            }
            return objectFieldStep(*n.object(), step.name, text);
        }
        case TargetStep::Kind::Index:
            throw ScriptError(unknownTarget(text, "[" + std::to_string(step.index) + "] applies to a list, not to " +
                                                      describeObject(n.ref)));
        case TargetStep::Kind::Child: {
            GameObject* go = n.object();
            if (step.index >= go->childCount())
                throw AbsentError(unknownTarget(text, go->path() + " has " + std::to_string(go->childCount()) +
                                                          " children, so no :child(" + std::to_string(step.index) + ")"));
            return nodeForObject(go->child(step.index), text);
        }
        case TargetStep::Kind::Parent: {
            GameObject* go = n.object();
            if (!go->parent()) throw AbsentError(unknownTarget(text, go->path() + " is at the scene root"));
            return nodeForObject(go->parent(), text);
        }
        case TargetStep::Kind::Component: {
            const engine::ClassInfo* info = engine::ClassInfo::find(step.name);
            if (!info) throw ScriptError(unknownTarget(text, "there is no component type named \"" + step.name + "\""));
            GameObject* go = n.object();
            Component* c = go->getComponent(*info);
            if (!c) throw AbsentError(unknownTarget(text, go->path() + " has no " + step.name));
            return nodeForObject(c, text);
        }
    }
    throw ScriptError(unknownTarget(text, "unreadable step"));
}

Node Resolver::objectFieldStep(GameObject& go, const std::string& name, const std::string& text) {
    std::vector<Component*> holders;
    for (auto& c : go.components())
        if (!c->isDestroyed() && hasField(*c, name)) holders.push_back(c.get());
    if (holders.empty())
        throw ScriptError(unknownTarget(text, "no component of " + go.path() + " has a field \"" + name + "\""));
    if (holders.size() > 1) {
        std::string types;
        for (auto* c : holders) types += (types.empty() ? "" : ", ") + c->typeName();
        throw ScriptError("ambiguous target \"" + text + "\": several components of " + go.path() +
                          " have a field \"" + name + "\" (" + types + "; write #Type." + name + ")");
    }
    Node f;
    f.kind = Node::Kind::Field;
    f.field.owner = ObjectRef(holders.front());
    f.field.steps.push_back({FieldStep::Kind::Member, name, 0});
    f.field.text = text;
    f.text = text;
    return f;
}

Node Resolver::fieldStep(const Node& n, const TargetStep& step, const std::string& text) {
    LeafInfo leaf = probe(n.field, text);
    Node out = n;
    out.text = text;
    out.field.text = text;
    switch (step.kind) {
        case TargetStep::Kind::Field:
            if (leaf.kind == FieldLeaf::Kind::List && step.name == "length") {
                out.field.steps.push_back({FieldStep::Kind::Length, "length", 0});
                return out;
            }
            if (leaf.kind != FieldLeaf::Kind::Struct)
                throw ScriptError(unknownTarget(text, "\"" + n.field.steps.back().name + "\" is " +
                                                          leafKindName(leaf.kind) + ", it has no field \"" + step.name +
                                                          "\""));
            out.field.steps.push_back({FieldStep::Kind::Member, step.name, 0});
            probe(out.field, text);
            return out;
        case TargetStep::Kind::Index:
            if (leaf.kind != FieldLeaf::Kind::List)
                throw ScriptError(unknownTarget(text, "\"" + n.field.steps.back().name + "\" is " +
                                                          leafKindName(leaf.kind) + ", not a list"));
            out.field.steps.push_back({FieldStep::Kind::Element, {}, static_cast<std::size_t>(step.index)});
            probe(out.field, text);
            return out;
        default:
            throw ScriptError(unknownTarget(text, "\"" + n.field.steps.back().name + "\" is " + leafKindName(leaf.kind) +
                                                      ", not an object"));
    }
}

GameObject& Resolver::objectOf(const Node& in) {
    Node n = follow(in);
    if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Component) {
        GameObject* go = n.object();
        if (!go || !alive(go) || !alive(n.ref.get())) throw AbsentError(unknownTarget(n.text, "it is destroyed"));
        return *go;
    }
    throw ScriptError("\"" + n.text + "\" is not an object or component");
}

// ---------------------------------------------------------------- reading and writing

DValue Resolver::read(const Node& n) {
    switch (n.kind) {
        case Node::Kind::Object:
        case Node::Kind::Component: return DValue::object(n.ref);
        case Node::Kind::Value: return n.value;
        case Node::Kind::StaticClass: throw ScriptError("\"" + n.text + "\" is a class, not a value");
        case Node::Kind::Field: {
            DValue out;
            std::string error;
            WalkFailure f = walk(n.field, [&](FieldLeaf& l) { out = leafValue(l); }, error);
            if (f == WalkFailure::OutOfRange || f == WalkFailure::Gone) throw AbsentError(unknownTarget(n.text, error));
            if (f != WalkFailure::None) throw ScriptError(unknownTarget(n.text, error));
            return out;
        }
    }
    return DValue::none();
}

ObjectRef Resolver::referenceFor(const Literal& value, const engine::RefTarget* target, const std::string& what) {
    if (value.kind == Literal::Kind::String) {
        // A quoted name means an asset of the store ("sfx/shot.wav").
        for (engine::Asset* a : engine::Assets::all<engine::Asset>())
            if (a->name() == value.text && (!target || target->accepts(a))) return ObjectRef(a);
        throw ScriptError(what + ": there is no asset named " + value.source +
                          (target ? " that is " + target->typeName : std::string()));
    }
    if (value.kind != Literal::Kind::Word)
        throw ScriptError(what + " needs a target (or null), not " + value.source);
    if (value.text == "null") return {};
    Node n = follow(resolve(value.text));
    if (n.kind != Node::Kind::Object && n.kind != Node::Kind::Component)
        throw ScriptError(what + ": \"" + value.text + "\" is not an object or component");
    Object* o = n.ref.get();
    if (!target || target->accepts(o)) return ObjectRef(o);
    GameObject* go = n.object();
    if (go && target->accepts(go)) return ObjectRef(go);
    if (go)
        for (auto& c : go->components())
            if (!c->isDestroyed() && target->accepts(c.get())) return ObjectRef(c.get());
    throw ScriptError(what + " needs " + target->typeName + ", and " + describeObject(n.ref) + " has none");
}

namespace {

bool parseBool(const Literal& v, bool& out) {
    if (v.kind != Literal::Kind::Word) return false;
    if (v.text == "true") out = true;
    else if (v.text == "false") out = false;
    else return false;
    return true;
}

}  // namespace

void Resolver::write(const Node& n, const Literal& value) {
    if (n.kind != Node::Kind::Field)
        throw ScriptError("set writes a field or a registered static; \"" + n.text + "\" is " +
                          (n.kind == Node::Kind::Value ? "a read-only value" : "not a field"));
    const std::string& text = n.text;
    LeafInfo leaf = probe(n.field, text);
    auto bad = [&](const std::string& wanted) -> ScriptError {
        return ScriptError("cannot set \"" + text + "\" (" + leafKindName(leaf.kind) + ") to " + value.source + ": " +
                           wanted);
    };

    // Work out the new value first: resolving a target must not happen while a walk holds field storage.
    bool b = false;
    long long i = 0;
    double d = 0;
    std::string s;
    std::vector<double> comps;
    int enumValue = 0;
    ObjectRef ref;
    switch (leaf.kind) {
        case FieldLeaf::Kind::Bool:
            if (!parseBool(value, b)) throw bad("expected true or false");
            break;
        case FieldLeaf::Kind::Int:
        case FieldLeaf::Kind::Length:
            if (value.kind != Literal::Kind::Word || !parseInteger(value.text, i)) throw bad("expected a whole number");
            if (leaf.kind == FieldLeaf::Kind::Int &&
                (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()))
                throw bad("the number is out of range");
            if (leaf.kind == FieldLeaf::Kind::Length) {
                if (i < 0 || i > 1000000) throw bad("a length from 0 to 1000000");
                if (!leaf.resizable) throw bad("this list has a fixed length");
            }
            break;
        case FieldLeaf::Kind::Float:
        case FieldLeaf::Kind::Double:
            if (value.kind != Literal::Kind::Word || !parseNumber(value.text, d)) throw bad("expected a number");
            break;
        case FieldLeaf::Kind::String:
            if (value.kind == Literal::Kind::Vector) throw bad("expected a text");
            s = value.text;
            break;
        case FieldLeaf::Kind::Vec2:
        case FieldLeaf::Kind::Vec3:
        case FieldLeaf::Kind::Quat:
        case FieldLeaf::Kind::Color: {
            std::size_t want = leaf.kind == FieldLeaf::Kind::Vec2 ? 2 : leaf.kind == FieldLeaf::Kind::Vec3 ? 3 : 4;
            if (value.kind != Literal::Kind::Vector) throw bad("expected (" + std::string(want == 2 ? "x, y" : want == 3 ? "x, y, z" : "x, y, z, w") + ")");
            comps = value.numbers;
            if (leaf.kind == FieldLeaf::Kind::Color && comps.size() == 3) comps.push_back(1.0);
            if (comps.size() != want) throw bad("expected " + std::to_string(want) + " numbers");
            break;
        }
        case FieldLeaf::Kind::Enum: {
            const int* v = value.kind == Literal::Kind::Vector ? nullptr : leaf.enumInfo->valueOf(value.text);
            if (!v) {
                std::vector<std::string> names;
                for (auto& [name, num] : leaf.enumInfo->values) names.push_back(name);
                throw bad("expected one of " + joinNames(names));
            }
            enumValue = *v;
            break;
        }
        case FieldLeaf::Kind::Ref:
            ref = referenceFor(value, leaf.refTarget, "\"" + text + "\"");
            break;
        case FieldLeaf::Kind::List:
        case FieldLeaf::Kind::Struct:
            throw bad("set its elements or fields one by one");
    }

    // "enabled" goes through the component so the engine sees the change.
    if (!n.field.statics && n.field.steps.size() == 1 && n.field.steps[0].name == "enabled" &&
        leaf.kind == FieldLeaf::Kind::Bool) {
        if (auto* c = dynamic_cast<Component*>(n.field.owner.get())) {
            c->setEnabled(b);
            return;
        }
    }

    std::string error;
    WalkFailure f = walk(
        n.field,
        [&](FieldLeaf& l) {
            switch (l.kind) {
                case FieldLeaf::Kind::Bool: *static_cast<bool*>(l.ptr) = b; break;
                case FieldLeaf::Kind::Int: *static_cast<int*>(l.ptr) = static_cast<int>(i); break;
                case FieldLeaf::Kind::Float: *static_cast<float*>(l.ptr) = static_cast<float>(d); break;
                case FieldLeaf::Kind::Double: *static_cast<double*>(l.ptr) = d; break;
                case FieldLeaf::Kind::String: *static_cast<std::string*>(l.ptr) = s; break;
                case FieldLeaf::Kind::Vec2:
                    *static_cast<engine::Vec2*>(l.ptr) = {static_cast<float>(comps[0]), static_cast<float>(comps[1])};
                    break;
                case FieldLeaf::Kind::Vec3:
                    *static_cast<engine::Vec3*>(l.ptr) = {static_cast<float>(comps[0]), static_cast<float>(comps[1]),
                                                          static_cast<float>(comps[2])};
                    break;
                case FieldLeaf::Kind::Quat:
                    *static_cast<engine::Quat*>(l.ptr) =
                        engine::Quat(static_cast<float>(comps[0]), static_cast<float>(comps[1]),
                                     static_cast<float>(comps[2]), static_cast<float>(comps[3]))
                            .normalized();
                    break;
                case FieldLeaf::Kind::Color:
                    *static_cast<engine::Color*>(l.ptr) = {static_cast<float>(comps[0]), static_cast<float>(comps[1]),
                                                           static_cast<float>(comps[2]), static_cast<float>(comps[3])};
                    break;
                case FieldLeaf::Kind::Enum: *static_cast<int*>(l.ptr) = enumValue; break;
                case FieldLeaf::Kind::Ref: *static_cast<ObjectRef*>(l.ptr) = ref; break;
                case FieldLeaf::Kind::Length: l.list->resize(static_cast<std::size_t>(i)); break;
                case FieldLeaf::Kind::List:
                case FieldLeaf::Kind::Struct: break;
            }
        },
        error);
    if (f != WalkFailure::None) throw ScriptError(unknownTarget(text, error));
}

}  // namespace driver
