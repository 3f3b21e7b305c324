#pragma once
// The touch-controls kit's input queries: keys, mouse buttons and the named on-screen buttons, each with held,
// went down and went up this frame. Game code asks here rather than the engine directly, so that a phone
// backend can map its own controls onto the same questions.

#include <string_view>

namespace kits {

class TouchInput {
public:
    static bool getKey(int code);
    static bool getKeyDown(int code);
    static bool getKeyUp(int code);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
};

}  // namespace kits
