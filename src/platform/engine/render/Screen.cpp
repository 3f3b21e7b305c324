/*
 * Holds one process-wide screen size, readable by name as properties and changed through setSize.
 */
#include "platform/engine/render/Screen.h"

#include "platform/engine/core/Registration.h"

namespace engine {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::setSize(int width, int height) {
    // Each side is at least 1, so setSize(0, -5) gives 1 x 1 and an aspect ratio can be computed
    // without dividing by zero.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}
void Screen::reset() { setSize(1280, 720); }

TF_STATICS("Screen", [](StaticClassBuilder& c) {
    c.property("width", &Screen::width);
    c.property("height", &Screen::height);
    c.method("setSize", &Screen::setSize);
});

}  // namespace engine
