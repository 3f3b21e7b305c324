#pragma once
// Small helpers for the scene references of the game's components.

#include <cstddef>
#include <vector>

#include "platform/engine/core/GameObject.h"

namespace sceneobjects {

// Entry i of a list of references, or an empty reference when the list is shorter (a dereference then reports
// the missing object like any other missing scene reference, instead of reading past the list).
template <typename T>
engine::Ref<T> entry(const std::vector<engine::Ref<T>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return {};
    return list[static_cast<std::size_t>(i)];
}

inline void show(const engine::Ref<engine::GameObject>& go) { go->setActive(true); }
inline void hide(const engine::Ref<engine::GameObject>& go) { go->setActive(false); }

}  // namespace sceneobjects
