/*
 * Turns a drop in the shared health into a flush on one or all screen edges, and low health into a
 * pulse. Each frame compares health and the last-hit serial with the values kept from the frame
 * before, picks a side when both point to a hit on the player, and stamps that edge's time. The
 * alphas are then recomputed from those stamps in unscaled time.
 */
#include "game/feedback/HurtEdge.h"

#include <cmath>

#include "game/scene/GameManager1.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/CharacterHit.h"

namespace {
void setAlpha(engine::ui::Image* img, float a) {
    if (!img) return;
    engine::Color c = img->color;
    c.a = a;
    img->color = c;
}
}  // namespace

void HurtEdge::start() {
    // Taking the current health as the baseline keeps the first frame from reading as a hit.
    lastHealth_ = GameManager1::healthval;
    seen_ = kits::LastHit::serial;
}

void HurtEdge::lateUpdate() {
    const float now = engine::Time::unscaledTime();
    const float health = GameManager1::healthval;
    const bool newHit = kits::LastHit::serial != seen_;
    // Updated even when health has not dropped, so an old hit is never blamed for a later loss
    // such as one with no recorded source.
    seen_ = kits::LastHit::serial;
    if (health < lastHealth_) {
        int sideIndex = -1;  // 0 left, 1 right, 2 front (top), 3 behind (bottom)
        engine::GameObject* struck = kits::LastHit::target.get();
        engine::Camera* cam = engine::Camera::main();
        engine::Transform* eyeOf = view ? &view->transform() : cam ? &cam->transform() : nullptr;
        if (newHit && struck && player && struck->root() == player->root() && eyeOf) {
            const engine::Transform& eye = *eyeOf;
            const engine::Vec3 to = kits::LastHit::sourcePosition - eye.position();
            // Projects the offset to the source on the view's right and forward axes; height along
            // the view's up axis plays no part. With x = 3 and z = 1 the side is right, and a tie
            // goes to front or behind.
            const float x = engine::dot(to, eye.right()), z = engine::dot(to, eye.forward());
            if (std::abs(x) > std::abs(z))
                sideIndex = x < 0 ? 0 : 1;
            else
                sideIndex = z >= 0 ? 2 : 3;
        }
        static const char* const names[] = {"left", "right", "front", "behind"};
        side_ = sideIndex < 0 ? "all" : names[sideIndex];
        for (int i = 0; i < 4; ++i)
            if (sideIndex < 0 || i == sideIndex) flushedAt_[i] = now;
    }
    lastHealth_ = health;
    engine::ui::Image* edges[] = {left.get(), right.get(), top.get(), bottom.get()};
    for (int i = 0; i < 4; ++i) {
        // Fades linearly: with the defaults, 0.35 seconds after the hit t is 0.5 and the alpha
        // 0.325.
        const float t = (now - flushedAt_[i]) / seconds;
        setAlpha(edges[i], t >= 0 && t < 1 ? strength * (1 - t) : 0);
    }
    const float total = GameManager1::totalhealthval;
    // The pulse swings the alpha between 0.05 and 0.45, and stops once health reaches 0.
    const bool low = total > 0 && health > 0 && health < lowShare * total;
    // A slow pulse, about once a second, while health is low.
    setAlpha(lowWarning.get(), low ? 0.25f + 0.2f * std::sin(now * 6.2832f) : 0);
}

void HurtEdge::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("player", player);
    v.field("view", view);
    v.field("left", left);
    v.field("right", right);
    v.field("top", top);
    v.field("bottom", bottom);
    v.field("lowWarning", lowWarning);
    v.field("seconds", seconds);
    v.field("strength", strength);
    v.field("lowShare", lowShare);
}

TF_COMPONENT(HurtEdge, [](auto& c) { c.method("lastSide", &HurtEdge::lastSide); });
