/*
 * Walks the object tree from its own object down, adds a click listener to each button it accepts,
 * and plays a one-shot sound when one fires. The hooked_ list serves both ends: the walk uses it
 * to skip known buttons, onDestroy to take the listeners off again.
 */
#include "platform/kits/ui/ButtonSounds.h"

#include <algorithm>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/Button.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/kits/ui/ButtonSound.h"

namespace kits {

void ButtonSounds::start() { hookButtons(); }

void ButtonSounds::hookButtons() {
    std::vector<engine::GameObject*> stack{gameObject()};
    engine::Ref<ButtonSounds> self(this);
    while (!stack.empty()) {
        engine::GameObject* g = stack.back();
        stack.pop_back();
        for (engine::GameObject* c : g->children()) stack.push_back(c);
        auto* b = g->getComponent<engine::ui::Button>();
        if (!b || g->getComponent<TouchButton>()) continue;
        // Keeps a repeated walk harmless: a second listener on the same button would play its
        // sound twice per click.
        if (std::any_of(hooked_.begin(), hooked_.end(), [&](const Hooked& h) { return h.button.get() == b; })) continue;
        engine::Ref<engine::ui::Button> button(b);
        // Both references are tested at click time, so a listener that finds either one empty does
        // nothing.
        const int id = b->onClick.addListener([self, button] {
            if (self && button) self->pressed(*button);
        });
        hooked_.push_back({button, id});
    }
}

void ButtonSounds::pressed(engine::ui::Button& button) {
    const engine::AudioClip* clip = click.get();
    if (auto* own = button.getComponent<ButtonSound>()) {
        if (own->silent) return;
        // An own sound without a clip falls back to the shared click.
        if (own->clip) clip = own->clip.get();
    }
    if (clip) engine::Audio::playOneShot(*clip, volume);
}

void ButtonSounds::onDestroy() {
    for (Hooked& h : hooked_)
        if (h.button) h.button->onClick.removeListener(h.listener);
    hooked_.clear();
}

void ButtonSounds::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("click", click);
    v.field("volume", volume);
}

}  // namespace kits

TF_COMPONENT(kits::ButtonSounds, [](auto& c) { c.method("hookButtons", &kits::ButtonSounds::hookButtons); });
