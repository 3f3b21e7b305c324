#pragma once
// A sound asset: its name (the asset name; the file name without extension when loaded from content), length
// in seconds (0: not known, which plays until stopped), the content file it came from and, for a WAV file, its
// samples (mono, -1 to 1, at `sampleRate`), which the mixer plays. A clip made by code has no samples: it is
// heard as silence for its length, and still counts as played.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    float length = 0;
    std::string path;
    std::shared_ptr<const std::vector<float>> samples;  // shared with the mixer's thread
    int sampleRate = 44100;

    // The play time of a WAV file's bytes; false when they are no WAV file.
    static bool wavLength(const std::vector<std::uint8_t>& bytes, float& seconds);
    // The samples of a PCM WAV file (8, 16, 24 or 32-bit integers, or 32-bit floats; channels mixed down to
    // one); false with a reason for anything else.
    static bool decodeWav(const std::vector<std::uint8_t>& bytes, std::vector<float>& mono, int& rate,
                          std::string& error);

    void visitFields(FieldVisitor& v) override {
        v.field("length", length);
        v.field("path", path);
    }
};

}  // namespace engine
