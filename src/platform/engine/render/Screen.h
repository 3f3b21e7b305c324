#pragma once
// The size of the game's screen (the window's drawable area) in pixels. Screen and pointer positions use
// pixels with the origin at the lower-left corner and y pointing up. The backend sets the size.

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    // Back to the default 1280 x 720 (tests, a fresh driver session).
    static void reset();
};

}  // namespace engine
