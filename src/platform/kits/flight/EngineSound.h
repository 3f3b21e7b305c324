#pragma once
// The jet's engine as heard: drives the pitch (and a little of the volume) of the engine's looping audio source
// from how fast its object moves, from `idlePitch` at a standstill to `fullPitch` at `fullSpeed`. The loop
// itself plays while the source's object is active, so it starts and stops with the jet form.

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"

namespace kits {

class EngineSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;  // the engine's loop; the one on this object when unset
    float idlePitch = 0.8f;
    float fullPitch = 1.4f;
    float fullSpeed = 18;     // world units per second
    float idleVolume = 0.6f;
    float fullVolume = 1;
    float response = 4;       // how quickly the sound follows the speed (per second)

    float speed() const { return speed_; }

    void onEnable() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;
    bool partOfWorldState() const override { return false; }

private:
    engine::Vec3 last_;
    bool hasLast_ = false;
    float speed_ = 0;
    float level_ = 0;  // 0 idle to 1 full, eased
};

}  // namespace kits
