#pragma once
// The audio step: at the end of each frame the voices are heard from the listener, the pause holds the world's
// voices, finished ones end, and the set goes to the output. Creating it starts a new session of sound (no
// voices, an empty record) and, when given one, routes sound to an output.

#include "platform/engine/world/FrameHook.h"

namespace engine {

class AudioOutput;

class AudioSystem : public FrameHook {
public:
    explicit AudioSystem(AudioOutput* output = nullptr);
    ~AudioSystem() override;
    void endOfFrame() override;

private:
    AudioOutput* output_;
};

}  // namespace engine
