/*
 * Smooths the frame time in update() and turns it into a text that onGUI() draws, so the figures
 * stay readable instead of jumping with each frame.
 */
#include "menus/fpsDisplay.h"

#include "menus/MenuFormat.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/GUI.h"

// Starting from 0, steps of 0.02 s give 0.002, then 0.0038, so the first labels show far too high
// a rate until the average catches up.
void fpsDisplay::update() { deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f; }

std::string fpsDisplay::label() const {
    const float msec = deltaTime * 1000.0f;
    const float fps = 1.0f / deltaTime;
    // "{0:0.0} ms ({1:0.} fps)"
    return menuformat::fixedAwayFromZero(msec, 1) + " ms (" + menuformat::fixedAwayFromZero(fps, 0) + " fps)";
}

void fpsDisplay::onGUI() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    engine::ui::GUIStyle style;
    style.alignment = engine::ui::TextAnchor::UpperLeft;
    // A tenth of the screen's height: 1080 gives 108.
    style.fontSize = h * 2 / 20;
    style.textColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::ui::GUI::label(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)), label(), style);
}

void fpsDisplay::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("deltaTime", deltaTime);
}

TF_COMPONENT(fpsDisplay);
