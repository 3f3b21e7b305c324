/*
 * Turns a parsed target into a Node, then reads or writes what that node names. resolveBase finds
 * the starting point, applyStep walks the remaining steps one at a time, and object references met
 * on the way are followed. A field node holds an owner and a list of steps, not a pointer into the
 * component's storage, so its value is looked up again at each read. Failures come in two types:
 * AbsentError for something that does not exist at the moment, ScriptError for a target that is
 * miswritten, ambiguous or of the wrong sort.
 */
#include "app/driver/Target.h"

#include <algorithm>

#include "platform/engine/content/FieldAccess.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/core/Asset.h"

namespace driver {

using engine::Component;
using engine::Object;
using engine::GameObject;
using engine::ObjectRef;

// ---------------------------------------------------------------- fields, through the content layer's FieldAccess

namespace {

// The shape of a field as a step sees it: its kind (a list's length is a kind of its own here) and type descriptions.
struct LeafInfo {
    engine::ValueKind kind = engine::ValueKind::Int;
    bool length = false;  // "list.length"
    const engine::EnumInfo* enumInfo = nullptr;
    const engine::RefTarget* refTarget = nullptr;
    bool resizable = false;  // List
    ObjectRef ref;           // Ref: the current target
};

const char* leafKindName(const LeafInfo& leaf) {
    using K = engine::ValueKind;
    // Tested before the kind, because a length also carries the kind its value was read with and
    // would otherwise be worded as an ordinary field.
    if (leaf.length) return "a list's length";
    switch (leaf.kind) {
        case K::Bool: return "a yes/no field";
        case K::Int: return "a whole-number field";
        case K::Float:
        case K::Double: return "a number field";
        case K::String: return "a text field";
        case K::Vec2:
        case K::Vec3: return "a vector field";
        case K::Quat: return "a rotation field";
        case K::Color: return "a colour field";
        case K::Enum: return "an enumeration field";
        case K::Object: return "a reference field";
        case K::List: return "a list";
        case K::Struct: return "a structure";
        case K::None:
        case K::Routine: break;
    }
    return "?";
}

std::string unknownTarget(const std::string& text, const std::string& why) {
    return "unknown target \"" + text + "\": " + why;
}

// The place's steps as a FieldAccess path: "waves[2].count", "points.length".
std::string pathOf(const std::vector<FieldStep>& steps) {
    std::string path;
    // A dot goes only before a name that is not the first, so an element's brackets join directly
    // onto the list's name.
    for (const FieldStep& st : steps) {
        if (st.kind == FieldStep::Kind::Element)
            path += "[" + std::to_string(st.index) + "]";
        else
            path += (path.empty() ? "" : ".") + (st.kind == FieldStep::Kind::Length ? std::string("length") : st.name);
    }
    return path;
}

engine::FieldRoot rootOf(const FieldPlace& place, const std::string& text) {
    // Refusing an empty place here also covers probe, which reads the field first and takes the
    // last step afterwards.
    if (place.steps.empty()) throw ScriptError(unknownTarget(text, "no field named"));
    if (place.statics) return engine::FieldRoot::of(*place.statics);
    // The owner is looked up at each use, since the component may have been destroyed after the
    // place was built, for instance while a script variable kept it.
    auto* c = dynamic_cast<Component*>(place.owner.get());
    if (!c || c->isDestroyed()) throw AbsentError(unknownTarget(text, "the component holding it is destroyed"));
    return engine::FieldRoot::of(*c);
}

// A failed read or write as the driver words it: absent things (an index past the end) are AbsentErrors.
[[noreturn]] void fieldFailed(const FieldPlace& place, const engine::FieldMiss& miss, const std::string& error,
                              const std::string& text) {
    using R = engine::FieldMiss::Reason;
    // The miss gives the failing step by position; a position beyond the steps leaves this null,
    // and the general wording at the end is used.
    const FieldStep* step = miss.step < place.steps.size() ? &place.steps[miss.step] : nullptr;
    if (miss.reason == R::OutOfRange && step)
        throw AbsentError(unknownTarget(text, "index " + std::to_string(step->index) + " is past the end of \"" +
                                                  miss.holder + "\" (length " + std::to_string(miss.length) + ")"));
    if (miss.reason == R::NoField && step) {
        // At the first step there is no enclosing structure to name, so the message gives the
        // field alone.
        if (miss.holder.empty() || miss.step == 0) throw ScriptError(unknownTarget(text, "no field \"" + step->name + "\""));
        throw ScriptError(unknownTarget(text, "\"" + miss.holder + "\" has no field \"" + step->name + "\""));
    }
    // The remaining failures keep FieldAccess's own wording; only the error type is chosen here.
    if (miss.absent()) throw AbsentError(unknownTarget(text, error));
    throw ScriptError(unknownTarget(text, error));
}

engine::Value readField(const FieldPlace& place, const std::string& text) {
    engine::FieldRoot root = rootOf(place, text);
    engine::Value v;
    std::string error;
    engine::FieldMiss miss;
    // fieldFailed does not return, so v is handed back only after a successful read.
    if (!engine::FieldAccess::read(root, pathOf(place.steps), v, error, miss)) fieldFailed(place, miss, error, text);
    return v;
}

// Field names without repeats, in declaration order.
std::vector<std::string> uniqueFieldNames(const engine::FieldRoot& root) {
    std::vector<std::string> names;
    for (auto& n : engine::FieldAccess::fieldNames(root))
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    return names;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// Learns a field's shape by reading it, so a place that cannot be reached throws here. Some
// callers use it purely as that check and ignore the result.
LeafInfo probe(const FieldPlace& place, const std::string& text) {
    engine::Value v = readField(place, text);
    LeafInfo info;
    info.kind = v.kind;
    info.length = place.steps.back().kind == FieldStep::Kind::Length;
    info.enumInfo = v.enumInfo;
    info.refTarget = v.refTarget;
    info.resizable = v.resizable;
    info.ref = v.ref;
    if (info.length) {
        // Whether the length can be set is the list's to say.
        FieldPlace list = place;
        // Without its last step the place names the list itself: "points.length" becomes "points",
        // whose value carries the resizable flag.
        list.steps.pop_back();
        info.resizable = readField(list, text).resizable;
    }
    return info;
}

// The object must not be null, as the refusal below asks it for its type name. A node that is
// returned is either an object or a component, which lets callers use its reference without
// testing for other kinds.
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

// A destroyed object or component counts as gone even while its pointer can still be reached.
// Things of other classes count as alive whenever the pointer is not null.
bool alive(const Object* o) {
    if (!o) return false;
    if (auto* g = dynamic_cast<const GameObject*>(o)) return !g->isDestroyed();
    if (auto* c = dynamic_cast<const Component*>(o)) return !c->isDestroyed();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- nodes

GameObject* Node::object() const {
    // A component node answers with the object it sits on, so steps such as :parent or :child work
    // the same from either kind; field, value and class nodes give null.
    if (kind == Kind::Object) return dynamic_cast<GameObject*>(ref.get());
    if (kind == Kind::Component)
        if (auto* c = dynamic_cast<Component*>(ref.get())) return c->gameObject();
    return nullptr;
}

Component* Node::component() const { return kind == Kind::Component ? dynamic_cast<Component*>(ref.get()) : nullptr; }

std::vector<std::string> Resolver::fieldNames(Component& c) {
    return uniqueFieldNames(engine::FieldRoot::of(c));
}

bool Resolver::hasField(Component& c, std::string_view name) {
    auto names = fieldNames(c);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---------------------------------------------------------------- resolution

Node Resolver::resolve(const Target& t) {
    Node n = resolveBase(t);
    for (const TargetStep& step : t.steps) n = applyStep(n, step, t.text);
    // A variable with no steps after it comes back with the text it was kept under, so the text of
    // the present target is put in its place.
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
            // With three Door components, Door[2] is the last one and Door[3] is absent, while a
            // plain Door is refused as ambiguous. A plain type name works only when exactly one
            // component matches.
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
            // Fields are tried before methods, so a name that is both resolves to the field, which
            // can be written as well as read.
            const std::vector<std::string> fields = uniqueFieldNames(engine::FieldRoot::of(*info));
            if (std::find(fields.begin(), fields.end(), b.member) != fields.end()) {
                n.kind = Node::Kind::Field;
                n.field.statics = info;
                n.field.steps.push_back({FieldStep::Kind::Member, b.member, 0});
                n.field.text = t.text;
                return n;
            }
            const engine::MethodInfo* m = info->methods.find(b.member);
            // A method passes for a property when it takes no parameters, can be invoked and gives
            // a result. It runs here, during resolution, and the node keeps that result: reading
            // the same node later gives the same value, and write refuses it as read-only.
            if (m && m->params.empty() && m->invoke && m->result != engine::ValueKind::None) {
                engine::Value v;
                try {
                    v = m->invoke(nullptr, {});
                } catch (const std::exception& e) {
                    // Rewording the exception as a ScriptError ties the failure to the target that
                    // caused it.
                    throw ScriptError("reading \"" + t.text + "\" failed: " + e.what());
                }
                n.kind = Node::Kind::Value;
                n.value = std::move(v);
                return n;
            }
            std::vector<std::string> props = fields;
            for (auto& [name, method] : info->methods.all())
                if (method.params.empty() && method.result != engine::ValueKind::None) props.push_back(name);
            throw ScriptError(unknownTarget(t.text, b.name + " has no static field or property \"" + b.member +
                                                        "\" (it has: " + joinNames(props) + ")"));
        }
        case TargetBase::Kind::Path: {
            // The active scene is searched before the kept one, so when both have a root of that
            // name the active scene's wins. There may be no active scene, which is why each entry
            // is tested for null.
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
            // Goes down one level per segment, taking the first living child of that name and
            // never backing up. For /A/B/C where A has two children named B, only the first B is
            // searched for C, even if the second one has it.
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
            // Same rule as for component types: an index picks one of the matches, and without an
            // index there must be exactly one.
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
            // Works on a copy, so steps applied later do not change the variable. Only objects and
            // components are checked for life here; a kept field has its owner checked by rootOf
            // when it is read or written.
            Node n = it->second;
            if ((n.kind == Node::Kind::Object || n.kind == Node::Kind::Component) && !alive(n.ref.get()))
                throw AbsentError(unknownTarget(t.text, "what $" + b.name + " stood for is destroyed"));
            return n;
        }
    }
    // Each case above returns or throws, so this is reached only by a kind outside them.
    throw ScriptError(unknownTarget(t.text, "unreadable target"));
}

// Replaces a field or value that refers to an object with a node for that object, and returns
// other nodes unchanged, so callers can pass any node. One hop is enough, because the result is an
// object or component and not another field. A reference with no living target throws instead of
// falling back to the field itself.
Node Resolver::follow(const Node& n) {
    if (n.kind == Node::Kind::Field) {
        LeafInfo leaf = probe(n.field, n.text);
        if (leaf.kind != engine::ValueKind::Object) return n;
        Object* o = leaf.ref.get();
        if (!alive(o))
            throw AbsentError(unknownTarget(n.text, std::string("the reference is ") +
                                                        (leaf.ref.assigned() ? "to something destroyed" : "empty")));
        return nodeForObject(o, n.text);
    }
    if (n.kind == Node::Kind::Value && n.value.kind == engine::ValueKind::Object) {
        Object* o = n.value.ref.get();
        if (!alive(o)) throw AbsentError(unknownTarget(n.text, "it is empty or destroyed"));
        return nodeForObject(o, n.text);
    }
    return n;
}

Node Resolver::applyStep(const Node& in, const TargetStep& step, const std::string& text) {
    // Following first lets a step pass through a reference: in Door.target.speed, target becomes
    // the object it refers to and speed is looked up there. Fields that reach fieldStep are
    // therefore not references.
    Node n = follow(in);
    if (n.kind == Node::Kind::Field) return fieldStep(n, step, text);
    if (n.kind == Node::Kind::Value || n.kind == Node::Kind::StaticClass)
        throw ScriptError(unknownTarget(text, "nothing can follow " + n.value.text() + " (a plain value)"));

    // follow checks only the references it goes through; a node that came in as an object or
    // component is checked here, before the steps below use its pointers.
    if (!alive(n.ref.get())) throw AbsentError(unknownTarget(text, "it is destroyed"));
    switch (step.kind) {
        case TargetStep::Kind::Field: {
            // A component is asked for its own field, whereas an object must first find out which
            // of its components holds one of that name.
            if (Component* c = n.component()) {
                if (!hasField(*c, step.name))
                    throw ScriptError(unknownTarget(text, c->typeName() + " has no field \"" + step.name +
                                                              "\" (its fields: " + joinNames(fieldNames(*c)) + ")"));
                Node f;
                f.kind = Node::Kind::Field;
                // The new node says where the field is without reading it; the value is fetched by
                // the next step or by read.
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
                                                      engine::Value(n.ref).text()));
        case TargetStep::Kind::Child: {
            GameObject* go = n.object();
            // Positions count from 0 over the direct children: with 3 children, :child(2) is the
            // last and :child(3) is absent.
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
            // An unknown type name is a mistake in the script and gives a ScriptError; a known
            // type that the object merely lacks gives an AbsentError below.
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
    // Gathers all the holders instead of stopping at the first, so a name shared by two components
    // is refused with their types listed and the outcome does not depend on component order.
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

// Lengthens a field place by one step after checking that the step suits what is there so far. For
// waves[2].count the place grows from waves to waves[2] to waves[2].count, and each stage is
// probed before the next is added. The input node is copied and stays as it was.
Node Resolver::fieldStep(const Node& n, const TargetStep& step, const std::string& text) {
    LeafInfo leaf = probe(n.field, text);
    Node out = n;
    out.text = text;
    out.field.text = text;
    switch (step.kind) {
        case TargetStep::Kind::Field:
            // Must come before the structure test, which would refuse a list. The list has just
            // been read, so its length needs no probe of its own.
            if (leaf.kind == engine::ValueKind::List && step.name == "length") {
                out.field.steps.push_back({FieldStep::Kind::Length, "length", 0});
                return out;
            }
            if (leaf.kind != engine::ValueKind::Struct)
                throw ScriptError(unknownTarget(text, "\"" + n.field.steps.back().name + "\" is " +
                                                          leafKindName(leaf) + ", it has no field \"" + step.name +
                                                          "\""));
            out.field.steps.push_back({FieldStep::Kind::Member, step.name, 0});
            // Only the check matters here: a name the structure does not have throws while the
            // target is being resolved, not at a later read.
            probe(out.field, text);
            return out;
        case TargetStep::Kind::Index:
            if (leaf.kind != engine::ValueKind::List)
                throw ScriptError(unknownTarget(text, "\"" + n.field.steps.back().name + "\" is " +
                                                          leafKindName(leaf) + ", not a list"));
            out.field.steps.push_back({FieldStep::Kind::Element, {}, static_cast<std::size_t>(step.index)});
            // Throws an AbsentError at once for an index past the end. A later read checks again,
            // as the list may have become shorter by then.
            probe(out.field, text);
            return out;
        default:
            // Child, parent and component steps need an object; a field that refers to one was
            // already replaced by that object in applyStep.
            throw ScriptError(unknownTarget(text, "\"" + n.field.steps.back().name + "\" is " + leafKindName(leaf) +
                                                      ", not an object"));
    }
}

GameObject& Resolver::objectOf(const Node& in) {
    Node n = follow(in);
    if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Component) {
        GameObject* go = n.object();
        // Both the object and the node's own reference are tested, because a component can be
        // destroyed while the object it sat on lives on.
        if (!go || !alive(go) || !alive(n.ref.get())) throw AbsentError(unknownTarget(n.text, "it is destroyed"));
        return *go;
    }
    throw ScriptError("\"" + n.text + "\" is not an object or component");
}

// ---------------------------------------------------------------- reading and writing

namespace {

// A content file as an asset of a kind that fits `target`, moved into the store; null when no kind reads it.
engine::Asset* loadContentAsset(const std::string& path, const engine::RefTarget* target) {
    // A path that normalises to nothing, or an application with no content path, leaves nothing to
    // try; the null lets referenceFor word the error.
    if (engine::AssetRegistry::normalisePath(path).empty() || engine::Application::contentPath().empty()) return nullptr;
    engine::AssetRegistry registry(engine::Application::contentPath());
    // Kinds are tried in the registry's order, and the first that yields an asset the target
    // accepts wins. Errors from the other kinds are dropped, since the caller reports a single
    // failure for the name.
    for (const std::string& kind : engine::AssetRegistry::kinds()) {
        std::string error;
        engine::Object* o = registry.get(kind, path, error);
        if (!o || !dynamic_cast<engine::Asset*>(o) || (target && !target->accepts(o))) continue;
        // The registry is local and owns what get returned, so the asset has to be taken out of it
        // to outlive this function. The plain cast on the next line relies on the dynamic_cast
        // above having shown that this object is an asset.
        std::unique_ptr<engine::Object> owned = registry.release(kind, path);
        return engine::Assets::adopt(std::unique_ptr<engine::Asset>(static_cast<engine::Asset*>(owned.release())));
    }
    return nullptr;
}

}  // namespace

// An object or component reads as a reference to itself, a value node gives what was stored when
// it was resolved, and a field is read anew on each call.
engine::Value Resolver::read(const Node& n) {
    switch (n.kind) {
        case Node::Kind::Object:
        case Node::Kind::Component: return engine::Value(n.ref);
        case Node::Kind::Value: return n.value;
        case Node::Kind::StaticClass: throw ScriptError("\"" + n.text + "\" is a class, not a value");
        case Node::Kind::Field: return readField(n.field, n.text);
    }
    return {};
}

// Accepts a quoted asset name, the bare word null for an empty reference, or another word taken as
// a target. A null `target` means that no type is demanded.
ObjectRef Resolver::referenceFor(const Literal& value, const engine::RefTarget* target, const std::string& what) {
    if (value.kind == Literal::Kind::String) {
        // A quoted name means an asset of the store, or a content file ("sfx/button.wav") loaded into the store
        // the first time a script names it.
        for (engine::Asset* a : engine::Assets::all<engine::Asset>()) {
            auto* clip = dynamic_cast<engine::AudioClip*>(a);
            // A name that matches but has a type the target does not accept is passed over, so
            // assets of different types may share a name. Audio clips also match by their path.
            if ((a->name() == value.text || (clip && clip->path == value.text)) && (!target || target->accepts(a)))
                return ObjectRef(a);
        }
        if (engine::Asset* loaded = loadContentAsset(value.text, target)) return ObjectRef(loaded);
        throw ScriptError(what + ": there is no asset named " + value.source +
                          (target ? " that is " + target->typeName : std::string()));
    }
    if (value.kind != Literal::Kind::Word)
        throw ScriptError(what + " needs a target (or null), not " + value.source);
    if (value.text == "null") return {};
    // The word goes through the full target resolution and is then followed, so naming a reference
    // field gives the object it points to; if that field is empty, follow throws.
    Node n = follow(resolve(value.text));
    if (n.kind != Node::Kind::Object && n.kind != Node::Kind::Component)
        throw ScriptError(what + ": \"" + value.text + "\" is not an object or component");
    Object* o = n.ref.get();
    if (!target || target->accepts(o)) return ObjectRef(o);
    // When the thing named does not fit, its object is tried and then that object's living
    // components in order. Naming an object for a field that wants a Collider thus gives the first
    // of its components that is accepted.
    GameObject* go = n.object();
    if (go && target->accepts(go)) return ObjectRef(go);
    if (go)
        for (auto& c : go->components())
            if (!c->isDestroyed() && target->accepts(c.get())) return ObjectRef(c.get());
    throw ScriptError(what + " needs " + target->typeName + ", and " + engine::Value(n.ref).text() + " has none");
}

bool Resolver::valueFor(const Literal& value, engine::ValueKind kind, const engine::EnumInfo* info,
                        const engine::RefTarget* target, const std::string& what, engine::Value& out, Misfit& why) {
    // References need the world to be resolved and report trouble by throwing; for the other kinds
    // a false result comes back with the reason in `why`.
    if (kind != engine::ValueKind::Object) return literalValue(value, kind, info, out, why);
    // Cleared so that a caller does not see the reason left by an earlier conversion.
    why = Misfit();
    out = engine::Value(referenceFor(value, target, what));
    return true;
}

void Resolver::write(const Node& n, const Literal& value) {
    // The node is not followed, so setting a reference field changes the reference itself and not
    // the object it points to.
    if (n.kind != Node::Kind::Field)
        throw ScriptError("set writes a field or a registered static; \"" + n.text + "\" is " +
                          (n.kind == Node::Kind::Value ? "a read-only value" : "not a field"));
    const std::string& text = n.text;
    LeafInfo leaf = probe(n.field, text);
    // Only builds the error; each use throws it, which keeps the wording of the refusals the same.
    auto bad = [&](const std::string& wanted) -> ScriptError {
        return ScriptError("cannot set \"" + text + "\" (" + leafKindName(leaf) + ") to " + value.source + ": " +
                           wanted);
    };

    // Work out the new value first: resolving a target must not happen while a walk holds field storage.
    using K = engine::ValueKind;
    if (leaf.kind == K::List || leaf.kind == K::Struct) throw bad("set its elements or fields one by one");
    engine::Value v;
    Misfit why;
    // A length is converted as a whole number, so the range test below looks at the member of v
    // that was filled.
    if (!valueFor(value, leaf.length ? K::Int : leaf.kind, leaf.enumInfo, leaf.refTarget, "\"" + text + "\"", v, why))
        throw bad(why.outOfRange ? "the number is out of range" : "expected " + why.wanted);
    if (leaf.length) {
        // The upper bound is inclusive: 1000000 is accepted and 1000001 refused, before any list
        // is resized.
        if (v.i < 0 || v.i > 1000000) throw bad("a length from 0 to 1000000");
        if (!leaf.resizable) throw bad("this list has a fixed length");
    }

    // "enabled" goes through the component so the engine sees the change.
    if (!n.field.statics && n.field.steps.size() == 1 && n.field.steps[0].name == "enabled" && !leaf.length &&
        leaf.kind == K::Bool) {
        // Only a component's own field gets here; one named "enabled" inside a structure has more
        // than one step and is written as plain data. If the owner is gone the cast gives null,
        // and rootOf below reports it.
        if (auto* c = dynamic_cast<Component*>(n.field.owner.get())) {
            c->setEnabled(v.b);
            return;
        }
    }

    std::string error;
    engine::FieldMiss miss;
    // The root is taken after the new value has been worked out, so the owner is checked as it
    // stands at the moment of writing.
    if (!engine::FieldAccess::write(rootOf(n.field, text), pathOf(n.field.steps), v, error, miss))
        fieldFailed(n.field, miss, error, text);
}

}  // namespace driver
