/*
 * Makes and cuts the block that links an object to its handles; once the object has let go, the
 * last handle to leave deletes it.
 */
#include "platform/engine/core/Object.h"

namespace engine {

Object::~Object() { invalidateHandles(); }

WeakBlock* Object::weakBlock() const {
    if (!block_) {
        block_ = new WeakBlock;
        // Asked for after invalidation, a block starts out empty, so late handles read as empty
        // too.
        block_->target = invalidated_ ? nullptr : const_cast<Object*>(this);
    }
    return block_;
}

void Object::invalidateHandles() {
    invalidated_ = true;
    if (!block_) return;
    block_->target = nullptr;
    if (block_->refs == 0) delete block_;
    block_ = nullptr;
}

}  // namespace engine
