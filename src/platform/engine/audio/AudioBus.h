#pragma once
// Which volume a sound follows besides the master volume: effects (shots, hits, the interface) or music (the
// menu theme and the ambient beds).

#include "platform/engine/core/Fields.h"

namespace engine {

enum class AudioBus { Effects, Music };

}  // namespace engine

TF_ENUM_NAMES(engine::AudioBus, "Effects", "Music");
