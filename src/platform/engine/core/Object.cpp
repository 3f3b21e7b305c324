/*
 * Ties an object to the block its handles share, and cuts that tie on destruction or earlier.
 */
#include "platform/engine/core/Object.h"

namespace engine {

Object::~Object() { invalidateHandles(); }

WeakBlock* Object::weakBlock() {
    if (!block_) {
        block_ = new WeakBlock;
        block_->target = invalidated_ ? nullptr : this;
    }
    return block_;
}

void Object::invalidateHandles() {
    invalidated_ = true;
    if (!block_) return;
    block_->target = nullptr;
    // If handles remain, the last one to let go deletes the block.
    if (block_->refs == 0) delete block_;
    block_ = nullptr;
}

}  // namespace engine
