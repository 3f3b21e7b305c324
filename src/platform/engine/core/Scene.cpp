/*
 * Keeps a scene's root objects in two parallel vectors, one owning them and one of plain pointers
 * for reading. Objects enter through adoptRoot and leave through releaseRoot or
 * freeDestroyedRoots, which must each change both vectors. Making objects and reaching the world
 * are passed on to the host.
 */
#include "platform/engine/core/Scene.h"

#include <algorithm>

#include "platform/engine/core/ObjectHost.h"

namespace engine {

Scene::Scene(ObjectHost& host, std::string name, int buildIndex)
    : host_(&host), name_(std::move(name)), buildIndex_(buildIndex) {}

World& Scene::world() const { return host_->world(); }

Scene::~Scene() = default;

GameObject* Scene::createObject(std::string name) { return host_->createObject(std::move(name), this); }

void Scene::adoptRoot(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->parent_ = nullptr;
    // Listed before the move below, which leaves go empty.
    rootList_.push_back(go.get());
    roots_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject* go) {
    // From the back: the loader makes every object a root first and then moves it under its parent, so the
    // root released is nearly always the newest.
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& p) { return p.get() == go; });
    if (it == roots_.rend()) return nullptr;
    auto out = std::move(*it);
    // A reverse iterator's base lies one element further on, so stepping once more before base()
    // lands on the element found. The pointer was moved out first, so erasing destroys no object.
    roots_.erase(std::next(it).base());
    auto listed = std::find(rootList_.rbegin(), rootList_.rend(), go);
    if (listed != rootList_.rend()) rootList_.erase(std::next(listed).base());
    return out;
}

void Scene::freeDestroyedRoots() {
    // The plain list goes first: its test reads through pointers that the next line leaves
    // dangling.
    std::erase_if(rootList_, [](const GameObject* g) { return g->destroying_; });
    std::erase_if(roots_, [](const std::unique_ptr<GameObject>& g) { return g->destroying_; });
}

GameObject* Scene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : rootList_) {
        if (r->name() != first || r->isDestroyed()) continue;
        if (slash == std::string_view::npos) return r;
        // Root names may repeat, so a root without the rest of the path only passes the search on
        // to the next one.
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    std::vector<const GameObject*> stack(rootList_.begin(), rootList_.end());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        ++n;
        for (auto* c : g->children()) stack.push_back(c);
    }
    return n;
}

}  // namespace engine
