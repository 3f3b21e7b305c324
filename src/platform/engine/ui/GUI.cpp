/*
 * Keeps one program-wide list of labels that beginPass() empties, label() appends to in call order
 * and labels() exposes by reference.
 */
#include "platform/engine/ui/GUI.h"

namespace engine::ui {

namespace {
std::vector<GUI::Label>& drawn() {
    static std::vector<GUI::Label> labels;
    return labels;
}
}  // namespace

void GUI::label(Rect position, std::string text, const GUIStyle& style) {
    drawn().push_back({position, std::move(text), style});
}

const std::vector<GUI::Label>& GUI::labels() { return drawn(); }

void GUI::beginPass() { drawn().clear(); }

}  // namespace engine::ui
