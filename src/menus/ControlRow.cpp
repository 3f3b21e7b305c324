/*
 * Redraws one control's row from the shared control table and from the menu's waiting state. Both
 * showing the row and each frame's update go through the same refresh, which calls setText only
 * when the text differs.
 */
#include "menus/ControlRow.h"

#include "menus/ControlsMenu.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Controls.h"

void ControlRow::listen() { menu->listen(*this); }

void ControlRow::onEnable() { refresh(); }
// Every frame: a key taken by another row changes this one too.
void ControlRow::update() { refresh(); }

void ControlRow::refresh() {
    const engine::InputBindings& table = engine::Controls::table();
    const engine::ControlAction* action = table.find(control);
    // A control name the table does not hold leaves the label as it was and, unless the row is
    // waiting, empties the keys text.
    if (label && action && label->text != action->label) label->setText(action->label);
    if (!keys) return;
    std::string shown;
    if (menu && menu->waiting() == this) {
        shown = menu->prompt;
    } else if (action) {
        // Without a menu the row shows keyboard names.
        shown = menu && menu->gamepad ? table.padButtonNames(control) : table.keyNames(control);
        if (shown.empty() && menu) shown = menu->noKeys;
    }
    if (keys->text != shown) keys->setText(std::move(shown));
}

void ControlRow::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("control", control);
    v.field("menu", menu);
    v.field("label", label);
    v.field("keys", keys);
}

TF_COMPONENT(ControlRow, [](auto& c) { c.method("listen", &ControlRow::listen); });
