#pragma once
// The audio step: at the end of each frame, sources whose clip has run its length stop. Creating it clears the
// one-shot record (a new world, a new session) and, when given one, routes sound to an output.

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
