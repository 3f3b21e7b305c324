#pragma once
// A sound asset: its name (the asset name; the file name without extension when loaded from content), length
// in seconds (0: not known, which plays until stopped) and the content file its samples come from (the desktop
// backend reads it).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    float length = 0;
    std::string path;

    // The play time of a WAV file's bytes; false when they are no WAV file.
    static bool wavLength(const std::vector<std::uint8_t>& bytes, float& seconds);

    void visitFields(FieldVisitor& v) override {
        v.field("length", length);
        v.field("path", path);
    }
};

}  // namespace engine
