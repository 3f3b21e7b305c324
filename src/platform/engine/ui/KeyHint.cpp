/*
 * Fills a text with the key names bound to a control, or disables the text when there is no
 * keyboard or no bound key; each update polls for a change, and the text is touched only when one
 * is found.
 */
#include "platform/engine/ui/KeyHint.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Controls.h"

namespace engine::ui {

// From creation on, so a phone never shows a hint for a frame.
void KeyHint::awake() { apply(); }
void KeyHint::update() { apply(); }

void KeyHint::apply() {
    if (!text) return;
    const bool keyboard = Controls::keyboard();
    const unsigned revision = Controls::table().revision();
    // Only the keyboard state and the table's revision are compared, so a new control, format or
    // limit shows at the next change of either.
    if (applied_ && keyboard == shownKeyboard_ && revision == shownRevision_) return;
    applied_ = true;
    shownKeyboard_ = keyboard;
    shownRevision_ = revision;
    std::string names;
    // A negative limit counts as 0; cast directly, it would wrap to a huge std::size_t.
    if (keyboard) names = Controls::table().keyNames(control, static_cast<std::size_t>(std::max(0, most)));
    const bool shown = !names.empty();
    if (shown) {
        std::string t = format;
        if (auto at = t.find("{}"); at != std::string::npos) t.replace(at, 2, names);
        text->setText(std::move(t));
    }
    text->setEnabled(shown);
}

void KeyHint::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("control", control);
    v.field("text", text);
    v.field("most", most);
    v.field("format", format);
}

TF_COMPONENT(KeyHint);

}  // namespace engine::ui
