#include "game/feedback/DeathFall.h"

#include <algorithm>
#include <map>

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"

void DeathFall::lateUpdate() {
    engine::World& world = *this->world();
    world.findAllWithTag(tag, tagged_);
    for (engine::GameObject* g : tagged_) {
        auto* health = g->getComponent<kits::CharacterHealth>();
        // Dead this frame: the kill destroys it at the frame's end, so each is seen here once.
        if (!health || !health->dead || g->getComponent<FallingBody>()) continue;
        engine::GameObject* body = world.createObject(g->name() + "-fallen");
        body->transform().setPosition(g->transform().position());
        body->transform().setRotation(g->transform().rotation());
        for (engine::GameObject* part : g->children())
            if (part->getComponent<engine::MeshRenderer>() && part->activeSelf()) {
                // The copy hangs under the new body, which already has the dead character's
                // position and rotation, so repeating the part's local pose puts it where the
                // original part stood.
                engine::GameObject* copy = engine::instantiate(*part, body);
                copy->transform().setLocalPosition(part->transform().localPosition());
                copy->transform().setLocalRotation(part->transform().localRotation());
                copy->transform().setLocalScale(part->transform().localScale());
            }
        // Added only once the body is posed and its meshes are attached, because
        // FallingBody::start() records both.
        auto* fall = body->addComponent<FallingBody>();
        fall->fallSeconds = fallSeconds;
        fall->fadeSeconds = fadeSeconds;
        fall->fallDegrees = fallDegrees;
        fall->sinkDepth = sinkDepth;
        // The lifetime is the sum of the two phases, by default 0.45 + 0.55 = 1 second, so the
        // fade has time to finish.
        engine::destroy(body, fallSeconds + fadeSeconds);
        ++bodies_;
    }
}

void DeathFall::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("tag", tag);
    v.field("fallSeconds", fallSeconds);
    v.field("fadeSeconds", fadeSeconds);
    v.field("fallDegrees", fallDegrees);
    v.field("sinkDepth", sinkDepth);
}

engine::Material* FallingBody::faded(engine::Material* original, int step) {
    // Keyed by the original and the step; bounded by the materials zombies wear.
    static std::map<std::pair<engine::Material*, int>, engine::Ref<engine::Material>> made;
    // Looking up a new key inserts an empty reference, which the test below takes as the sign to
    // build the copy.
    engine::Ref<engine::Material>& m = made[{original, step}];
    if (!m) {
        engine::Material* copy = engine::Assets::create<engine::Material>(original->name() + " (fading)");
        copy->shader = original->shader;
        copy->color = original->color;
        // Scales the original's own alpha, so a material that is already see-through keeps its
        // proportion: step 2 of 8 leaves 75% of it and step 8 leaves none.
        copy->color.a *= 1.0f - static_cast<float>(step) / kFadeSteps;
        copy->mainTexture = original->mainTexture;
        copy->textures = original->textures;
        m = copy;
    }
    return m.get();
}

void FallingBody::start() {
    bornAt_ = engine::Time::time();
    from_ = transform().position();
    facing_ = transform().rotation();
    // Keeps the original material beside each renderer, since later steps must be derived from it
    // and not from the faded copy the renderer wears by then.
    for (engine::MeshRenderer* r : gameObject()->getComponentsInChildren<engine::MeshRenderer>())
        if (engine::Material* m = r->material()) parts_.emplace_back(r, m);
}

void FallingBody::update() {
    const float t = engine::Time::time() - bornAt_;
    // The two phases run one after the other: fade stays 0 until fall reaches 1. With the
    // defaults, an age of 0.725 gives fall 1 and fade 0.5.
    const float fall = std::clamp(t / fallSeconds, 0.0f, 1.0f);
    const float fade = std::clamp((t - fallSeconds) / fadeSeconds, 0.0f, 1.0f);
    // Eased in like a body tipping over, then fading as it settles into the ground.
    transform().setRotation(facing_ * engine::Quat::euler(-fallDegrees * fall * fall, 0, 0));
    transform().setPosition(from_ + engine::Vec3{0, -sinkDepth * fade, 0});
    // Adding 0.5 rounds to the nearest step, so a fade of 0.5 gives step 4.
    const int step = std::min(static_cast<int>(fade * kFadeSteps + 0.5f), kFadeSteps);
    // Materials are touched only when the step changes, at most once per step, while the pose
    // above moves every frame.
    if (step == step_) return;
    step_ = step;
    for (auto& [renderer, original] : parts_)
        if (renderer && original) renderer->setMaterial(step == 0 ? original.get() : faded(original.get(), step));
}

void FallingBody::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("fallSeconds", fallSeconds);
    v.field("fadeSeconds", fadeSeconds);
    v.field("fallDegrees", fallDegrees);
    v.field("sinkDepth", sinkDepth);
}

TF_COMPONENT(DeathFall, [](auto& c) { c.method("bodiesLeft", &DeathFall::bodiesLeft); });
TF_COMPONENT(FallingBody, [](auto& c) { c.method("opacity", &FallingBody::opacity); });
