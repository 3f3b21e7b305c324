#include "game/feedback/DeathFall.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"

void DeathFall::lateUpdate() {
    engine::World& world = engine::World::current();
    world.findAllWithTag(tag, tagged_);
    for (engine::GameObject* g : tagged_) {
        auto* health = g->getComponent<kits::CharacterHealth>();
        // Dead this frame: the kill destroys it at the frame's end, so each is seen here once.
        if (!health || !health->dead || g->getComponent<FallingBody>()) continue;
        engine::GameObject* body = world.createObject(g->name() + " (fallen)");
        body->transform().setPosition(g->transform().position());
        body->transform().setRotation(g->transform().rotation());
        for (engine::GameObject* part : g->children())
            if (part->getComponent<engine::MeshRenderer>() && part->activeSelf()) {
                engine::GameObject* copy = engine::instantiate(*part, body);
                copy->transform().setLocalPosition(part->transform().localPosition());
                copy->transform().setLocalRotation(part->transform().localRotation());
                copy->transform().setLocalScale(part->transform().localScale());
            }
        auto* fall = body->addComponent<FallingBody>();
        fall->fallSeconds = fallSeconds;
        fall->sinkSeconds = sinkSeconds;
        fall->fallDegrees = fallDegrees;
        fall->sinkDepth = sinkDepth;
        engine::destroy(body, fallSeconds + sinkSeconds);
        ++bodies_;
    }
}

void DeathFall::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("tag", tag);
    v.field("fallSeconds", fallSeconds);
    v.field("sinkSeconds", sinkSeconds);
    v.field("fallDegrees", fallDegrees);
    v.field("sinkDepth", sinkDepth);
}

void FallingBody::start() {
    bornAt_ = engine::Time::time();
    from_ = transform().position();
    facing_ = transform().rotation();
}

void FallingBody::update() {
    const float t = engine::Time::time() - bornAt_;
    const float fall = std::clamp(t / fallSeconds, 0.0f, 1.0f);
    const float sink = std::clamp((t - fallSeconds) / sinkSeconds, 0.0f, 1.0f);
    // Eased in like a body tipping over, then sinking into the ground.
    transform().setRotation(facing_ * engine::Quat::euler(-fallDegrees * fall * fall, 0, 0));
    transform().setPosition(from_ + engine::Vec3{0, -sinkDepth * sink, 0});
}

void FallingBody::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("fallSeconds", fallSeconds);
    v.field("sinkSeconds", sinkSeconds);
    v.field("fallDegrees", fallDegrees);
    v.field("sinkDepth", sinkDepth);
}

TF_COMPONENT(DeathFall, [](auto& c) { c.method("bodiesLeft", &DeathFall::bodiesLeft); });
TF_COMPONENT(FallingBody);
