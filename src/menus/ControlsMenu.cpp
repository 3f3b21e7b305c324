/*
 * Runs the wait for a new key or gamepad button. A row's listen stores that row and puts the table
 * in listening mode; update then polls for input, rebinds or gives up, and stopWaiting ends the
 * mode. The back shortcut is disabled meanwhile, and when a press ends the wait it returns only in
 * lateUpdate.
 */
#include "menus/ControlsMenu.h"

#include "menus/ControlRow.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Controls.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyNames.h"

void ControlsMenu::listen(ControlRow& row) {
    engine::InputBindings& table = engine::Controls::table();
    if (!engine::Controls::keyboard() || !table.find(row.control)) return;
    waiting_ = &row;
    // A new wait can begin before lateUpdate has handed the shortcut back; dropping the pending
    // release keeps it disabled.
    releaseShortcut_ = false;
    if (gamepad)
        table.setPadListening(true);
    else
        table.setListening(true);
    // Only a shortcut found enabled is marked as held, so one that was already off is not switched
    // on later. When a second row takes over the wait, the shortcut is already off and the earlier
    // mark stands.
    if (backShortcut && backShortcut->enabled()) {
        backShortcut->setEnabled(false);
        shortcutHeld_ = true;
    }
}

void ControlsMenu::cancel() { stopWaiting(true); }

void ControlsMenu::resetToDefaults() {
    stopWaiting(true);
    if (gamepad)
        engine::Controls::table().resetPadToDefaults();
    else
        engine::Controls::table().resetToDefaults();
}

void ControlsMenu::update() {
    if (!waiting_) return;
    // Tested before the bindable inputs, so Escape ends the wait instead of becoming the control's
    // key.
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) {
        stopWaiting(false);
        return;
    }
    if (gamepad) {
        if (engine::Input::getPadButtonDown(engine::PadButton::Back)) {
            stopWaiting(false);
            return;
        }
        // If several buttons go down in one frame, the first bindable one in this list wins.
        for (int button : engine::InputBindings::padButtons()) {
            if (!engine::Input::getPadButtonDown(button) || !engine::InputBindings::padBindable(button)) continue;
            engine::Controls::table().rebindPad(waiting_->control, {button});
            stopWaiting(false);
            return;
        }
        return;
    }
    for (int code : engine::KeyNames::all()) {
        if (!engine::Input::getKeyDown(code)) continue;
        engine::Controls::table().rebind(waiting_->control, {code});
        stopWaiting(false);
        return;
    }
}

// The key that ended the wait went down this frame: the shortcut comes back once every update has seen it.
void ControlsMenu::lateUpdate() {
    if (!releaseShortcut_) return;
    releaseShortcut_ = false;
    if (shortcutHeld_ && backShortcut) backShortcut->setEnabled(true);
    shortcutHeld_ = false;
}

void ControlsMenu::onDisable() { stopWaiting(true); }

// With shortcutNow true the held shortcut is enabled at once; with false it waits for lateUpdate,
// and nothing is scheduled if none was held.
void ControlsMenu::stopWaiting(bool shortcutNow) {
    if (waiting_.assigned()) {
        waiting_.reset();
        engine::Controls::table().setListening(false);
        engine::Controls::table().setPadListening(false);
    }
    if (shortcutNow) {
        if (shortcutHeld_ && backShortcut) backShortcut->setEnabled(true);
        shortcutHeld_ = false;
        releaseShortcut_ = false;
    } else {
        releaseShortcut_ = shortcutHeld_;
    }
}

void ControlsMenu::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("prompt", prompt);
    v.field("noKeys", noKeys);
    v.field("gamepad", gamepad);
    v.field("backShortcut", backShortcut);
}

TF_COMPONENT(ControlsMenu, [](auto& c) {
    c.method("cancel", &ControlsMenu::cancel);
    c.method("resetToDefaults", &ControlsMenu::resetToDefaults);
});
