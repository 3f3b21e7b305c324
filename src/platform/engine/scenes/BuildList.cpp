/*
 * Finds scenes by name or position; the first entry wins among equal names.
 */
#include "platform/engine/scenes/BuildList.h"

namespace engine {

int BuildList::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the vector, so a later add or clear can invalidate it.
const BuildListEntry* BuildList::at(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

}  // namespace engine
