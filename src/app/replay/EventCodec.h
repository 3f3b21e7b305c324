#pragma once
// Input events as the lines of a recording hold them:
//   {"type":"key_down","code":119}            key_down, key_up (engine key codes)
//   {"type":"mouse_down","button":0}          mouse_down, mouse_up
//   {"type":"pointer_down","pointer":0,"x":12.5,"y":300}   pointer_down, pointer_up, pointer_move
//       (+ "target":"/Canvas/Button" for a press aimed at an object rather than a point)
//   {"type":"button_down","name":"space"}     button_down, button_up (touch-control buttons)

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/input/InputEvent.h"

namespace app::replay {

class EventCodec {
public:
    static nlohmann::ordered_json toJson(const engine::InputEvent& e);
    // The event without its target object; targetPath gets the recorded path ("" for none). False with a reason.
    static bool fromJson(const nlohmann::json& j, engine::InputEvent& out, std::string& targetPath, std::string& error);
};

}  // namespace app::replay
