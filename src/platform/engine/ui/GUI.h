#pragma once
// The immediate-mode UI: components draw labels from their GUI callback (step 9 of the frame), every frame
// anew. The labels of the last GUI pass are what the renderer draws over the canvases, and what tests read.
//
// Positions are screen pixels measured from the top-left corner, y down, as immediate-mode layouts are
// written (unlike canvas and pointer positions, which start at the lower-left corner).

#include <string>
#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/FrameHook.h"

namespace engine::ui {

struct GUIStyle {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    Color textColor = Color::white();
};

class GUI {
public:
    struct Label {
        Rect position;  // top-left origin, pixels
        std::string text;
        GUIStyle style;
    };

    static void label(Rect position, std::string text, const GUIStyle& style);
    // What the last GUI pass drew.
    static const std::vector<Label>& labels();
    // Forgets the last pass's labels (GuiPassHook does this as each GUI pass begins).
    static void beginPass();
};

// Starts each frame's GUI pass afresh (frame step 9, before the components' GUI callbacks).
class GuiPassHook : public FrameHook {
public:
    void gui() override { GUI::beginPass(); }
};

}  // namespace engine::ui
