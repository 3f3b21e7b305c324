#pragma once
// A sound asset: its name (the asset name), length in seconds (0: not known, which plays until stopped) and
// the content file its samples come from (the desktop backend reads it).

#include <string>

#include "platform/engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    float length = 0;
    std::string path;

    void visitFields(FieldVisitor& v) override {
        v.field("length", length);
        v.field("path", path);
    }
};

}  // namespace engine
