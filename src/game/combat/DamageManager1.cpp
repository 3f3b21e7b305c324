/*
 * Holds hit points set by tag and takes hits off them until they run out. onEnable() refills HP
 * and sets checkonetime, so an object switched on again starts afresh; ApplyDamage() calls Dead()
 * only while that flag is up.
 */
#include "game/combat/DamageManager1.h"

#include "game/scene/GameManager1.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/world/World.h"

void DamageManager1::onEnable() {
    if (gameObject()->compareTag("Player")) HP = 5000;
    else if (gameObject()->compareTag("tank")) HP = 300;
    else HP = 100;
    checkonetime = true;
}

void DamageManager1::start() { checkonetime = true; }

void DamageManager1::ApplyDamage(int damage) {
    if (HP < 0) return;
    if (!HitSound.empty()) {
        const int i = engine::Audio::pick(static_cast<int>(HitSound.size()));
        engine::Audio::playClipAtPoint(HitSound[static_cast<std::size_t>(i)].get(), transform().position());
    }
    // With 100 HP and hits of 30 the fourth leaves -20 and calls Dead(); a fifth is turned away at
    // the top.
    HP -= damage;
    if (HP <= 0 && checkonetime) Dead();
}

void DamageManager1::Dead() {
    // Only the player's death is passed on to GameManager1; other objects just drop the flag and
    // are not destroyed here.
    if (gameObject()->compareTag("Player")) {
        engine::destroy(gameObject(), 1.5f);
        GameManager1::instance->fail(3);
        engine::Log::normal("attacked!!!");
        return;
    }
    checkonetime = false;
}

void DamageManager1::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("HitSound", HitSound);
    v.field("Effect", Effect);
    v.field("HP", HP);
}

TF_COMPONENT(DamageManager1, [](auto& c) {
    c.method("ApplyDamage", &DamageManager1::ApplyDamage);
    c.method("Dead", &DamageManager1::Dead);
    c.method("armed", &DamageManager1::armed);
});
