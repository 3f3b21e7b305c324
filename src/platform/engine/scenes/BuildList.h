#pragma once
// The ordered list of scenes the game can load, by name or by position.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// Fills a fresh (not yet running) scene; on failure returns false with a message naming what went wrong.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

struct BuildListEntry {
    std::string name;
    SceneBuilder build;
};

class BuildList {
public:
    void add(std::string name, SceneBuilder build) { entries_.push_back({std::move(name), std::move(build)}); }
    void clear() { entries_.clear(); }
    int size() const { return static_cast<int>(entries_.size()); }
    int indexOf(std::string_view name) const;
    const BuildListEntry* at(int index) const;

private:
    std::vector<BuildListEntry> entries_;
};

}  // namespace engine
