/*
 * Turns the look axis into a yaw of the character and a pitch of the camera. pitch_ is the one
 * source for the view: setPitch() clamps it and place() rebuilds both rotation and position from
 * it, so a change made to this local transform elsewhere is overwritten at the next pitch change.
 */
#include "game/aim/ShoulderCamera.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

void ShoulderCamera::start() { place(); }

void ShoulderCamera::setPitch(float degrees) {
    pitch_ = std::clamp(degrees, minPitch, maxPitch);
    place();
}

void ShoulderCamera::place() {
    // A positive turn about x looks down, so the pitch is taken off: with tilt 6, pitch 45 gives
    // -39 and pitch -35 gives 41.
    const engine::Quat q = engine::Quat::euler(tilt - pitch_, 0, 0);
    transform().setLocalRotation(q);
    transform().setLocalPosition(pivot + q * offset);
}

void ShoulderCamera::update() {
    // Frozen time (pause, the result screens) takes no look.
    if (!rig || engine::Time::timeScale() <= 0) return;
    const engine::Vec2 aim = rig->aim();
    if (aim.x == 0 && aim.y == 0) return;
    // The axis is counts per sixtieth of a second of real time: back to this frame's counts.
    float scale = degreesPerCount * 60.0f * engine::Time::unscaledDeltaTime();
    // In a frame of 1/60 s the default scale is 0.019 degrees a count; a ratio of 0.25 makes it
    // 0.00475.
    if (zoom) scale *= zoom->ratio();
    if (rig->getButton(steadyButton)) scale *= steadyFactor;
    if (character && aim.x != 0) character->transform().rotate({0, aim.x * scale, 0}, true);
    if (aim.y != 0) setPitch(pitch_ + aim.y * scale);
}

void ShoulderCamera::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("character", character);
    v.field("rig", rig);
    v.field("zoom", zoom);
    v.field("pivot", pivot);
    v.field("offset", offset);
    v.field("tilt", tilt);
    v.field("degreesPerCount", degreesPerCount);
    v.field("minPitch", minPitch);
    v.field("maxPitch", maxPitch);
    v.field("steadyButton", steadyButton);
    v.field("steadyFactor", steadyFactor);
}

TF_COMPONENT(ShoulderCamera, [](auto& c) {
    c.method("pitch", &ShoulderCamera::pitch);
    c.method("setPitch", &ShoulderCamera::setPitch);
});
