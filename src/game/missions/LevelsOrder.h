#pragma once
// Reordering of per-level lists by a level order: entry i takes the entry that stood at index order[i].
// The scene must give a valid index for every entry; an entry without one keeps its place and is reported, so
// a short or wrong order never reads past a list.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log/Log.h"

namespace levelsorder {

template <typename T>
void reorder(std::vector<T>& list, const std::vector<int>& order, std::string_view what) {
    const std::vector<T> copy = list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i < order.size() && order[i] >= 0 && static_cast<std::size_t>(order[i]) < copy.size()) {
            list[i] = copy[static_cast<std::size_t>(order[i])];
        } else {
            engine::Log::error(std::string(what) + ": no valid LevelsOrder entry for index " + std::to_string(i));
        }
    }
}

}  // namespace levelsorder
