// World: copies of templates, with references inside the copied tree remapped to the copies.
#include "platform/engine/world/World.h"

#include <unordered_map>

#include "platform/engine/log/Log.h"

namespace engine {

// Being nested in Component, this may write the private class_ from the free-standing copying
// code.
struct Component::Internal {
    static void setClass(Component& c, const ClassInfo* info) { c.class_ = info; }
};

namespace {
using RemapTable = std::unordered_map<const Object*, Object*>;

class RemapVisitor : public FieldVisitorBase {
public:
    explicit RemapVisitor(const RemapTable& t) : table_(t) {}
    // Only targets found in the table are redirected. If A refers to its child B, the copy of A
    // ends up referring to the copy of B, while a reference to something outside the copied tree
    // keeps its original target.
    void visitRef(std::string_view, ObjectRef& ref, const RefTarget&) override {
        Object* o = ref.get();
        if (!o) return;
        auto it = table_.find(o);
        if (it != table_.end()) ref = ObjectRef(it->second);
    }

private:
    // Held by reference, so the table must outlive the visitor.
    const RemapTable& table_;
};

}  // namespace

// Builds the detached copy depth first, entering each object and component in `table` under its
// original. References are not remapped here, because one may point to a part of the tree that is
// not copied yet.
std::unique_ptr<GameObject> World::cloneTree(const GameObject& src, std::unordered_map<const Object*, Object*>& table,
                                             std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(src.name());
    table[&src] = copy.get();
    copy->setTag(src.tag());
    copy->setActive(src.activeSelf());
    copy->transform().setLocalPosition(src.transform().localPosition());
    copy->transform().setLocalRotation(src.transform().localRotation());
    copy->transform().setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        if (!c->classInfo().clone) {
            Log::error("Cannot copy " + c->typeName() + " on '" + src.name() + "': the class cannot be copied");
            // The rest of the tree is still copied, just without this component.
            continue;
        }
        auto cc = c->classInfo().clone(*c);
        // copyOf reads executionOrder through class_, so it must be set before registration.
        Component::Internal::setClass(*cc, &c->classInfo());
        table[c.get()] = cc.get();
        made.push_back(cc.get());
        copy->adoptComponent(std::move(cc));  // no world yet: no callbacks
    }
    for (auto* ch : src.children()) {
        if (ch->isDestroyed()) continue;
        auto cc = cloneTree(*ch, table, made);
        // children_ owns the child and childList_ mirrors it as raw pointers; both must hold the
        // same children in the same order.
        copy->children_.push_back(std::move(cc));
        copy->childList_.push_back(copy->children_.back().get());
        copy->children_.back()->parent_ = copy.get();
    }
    return copy;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    // The copy keeps the template's local pose: under a parent, lists and grids are laid out that way.
    return copyOf(original, parent, nullptr);
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    const Pose pose{position, rotation};
    return copyOf(original, parent, &pose);
}

GameObject* World::copyOf(const GameObject& original, GameObject* parent, const Pose* worldPose) {
    RemapTable table;
    std::vector<Component*> made;
    auto copy = cloneTree(original, table, made);
    RemapVisitor remap(table);
    // The table is complete only now, so references forward, backward and across branches all
    // resolve.
    for (Component* c : made) c->visitFields(remap);

    GameObject* raw = copy.get();
    Scene* scene = parent ? parent->scene_ : sceneForNewRoots(nullptr);
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
        parent->childList_.push_back(raw);
    } else {
        scene->adoptRoot(std::move(copy));
    }
    // The pose is in world space, so it is set after the parent link: under an unrotated, unscaled
    // parent at x = 10, a position of x = 12 gives a local x of 2.
    if (worldPose) {
        raw->transform().setPosition(worldPose->position);
        raw->transform().setRotation(worldPose->rotation);
    }

    // Register the copy top-down, then give it its creation and becoming-active calls.
    std::vector<Component*> batch;
    std::vector<GameObject*> stack{raw};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = scene;
        g->host_ = this;
        // Needs the parent's value, which is why parents are handled before their children.
        g->activeInHierarchy_ = g->activeSelf_ && (!g->parent_ || g->parent_->activeInHierarchy_);
        if (scene->running_) indexObject(*g, true);
        for (auto& c : g->components_) {
            // Serials follow the tree order and break ties between components of equal execution
            // order in the frame's phases.
            c->serial_ = nextSerial_++;
            c->order_ = c->class_->executionOrder;
            // In a scene that does not run, such as the templates', the copy gets its serials and
            // order but is neither registered nor activated.
            if (scene->running_) {
                registerComponent(*c);
                if (g->activeInHierarchy_) batch.push_back(c.get());
            }
        }
        // Pushed in reverse so that the first child is popped first.
        for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
    }
    // Waits until the whole tree is registered, so no callback meets a half-registered copy.
    activateBatch(batch);
    return raw;
}

namespace {
// A copy joins the world of the parent it is placed under, else that of its template; a template made on its
// own is copied into the current world, as a facade's call would be.
World* worldFor(const GameObject& original, const GameObject* parent) {
    if (World* w = parent ? parent->world() : nullptr) return w;
    if (World* w = original.world()) return w;
    return World::current();
}
}  // namespace

GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    World* w = worldFor(original, parent);
    // Null when neither parent nor template has a world and none is alive.
    return w ? w->instantiate(original, position, rotation, parent) : nullptr;
}
GameObject* instantiate(const GameObject& original, GameObject* parent) {
    World* w = worldFor(original, parent);
    return w ? w->instantiate(original, parent) : nullptr;
}

}  // namespace engine
