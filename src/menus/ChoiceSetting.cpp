#include "menus/ChoiceSetting.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"

using engine::Prefs;

int ChoiceSetting::current() const { return Prefs::hasKey(key) ? Prefs::getInt(key) : defaultValue; }

// Shown afresh each time the panel opens, so a value changed elsewhere is never shown stale.
void ChoiceSetting::onEnable() { showValue(); }

void ChoiceSetting::next() {
    if (values.empty() || key.empty()) return;
    auto it = std::find(values.begin(), values.end(), current());
    // A stored value the list does not hold (written by hand) steps to the first one.
    const int chosen = it == values.end() || it + 1 == values.end() ? values.front() : *(it + 1);
    Prefs::setInt(key, chosen);
    showValue();
}

void ChoiceSetting::showValue() {
    if (!label) return;
    const int value = current();
    auto it = std::find(values.begin(), values.end(), value);
    const auto i = static_cast<std::size_t>(it - values.begin());
    label->setText(it != values.end() && i < names.size() ? names[i] : std::to_string(value));
}

void ChoiceSetting::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("key", key);
    v.field("defaultValue", defaultValue);
    v.field("values", values);
    v.field("names", names);
    v.field("label", label);
}

TF_COMPONENT(ChoiceSetting, [](auto& c) { c.method("next", &ChoiceSetting::next); });
