#pragma once
// An animation clip asset: its name (the asset name), length in seconds and whether it loops.

#include "platform/engine/core/Asset.h"

namespace engine {

class AnimationClip : public Asset {
public:
    float length = 1;
    bool loop = false;

    void visitFields(FieldVisitor& v) override {
        v.field("length", length);
        v.field("loop", loop);
    }
};

}  // namespace engine
