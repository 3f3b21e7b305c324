#pragma once
// The controls page of the settings: one ControlRow per control. A row's button makes the menu wait for a key;
// the next key pressed becomes that control's key (taken from any control that had it), Escape gives up
// waiting. The panel's own Escape shortcut is held off while the menu waits, so the Escape that gives up does
// not also close the page.
//
// With `gamepad` set it is the gamepad page: the rows show and take gamepad buttons, the next button pressed on
// any pad becomes the control's button, and Escape or the pad's Back button gives up waiting.

#include <string>

#include "platform/engine/core/Component.h"

class ControlRow;

class ControlsMenu : public engine::Component {
public:
    std::string prompt = "Press a key\u2026";  // a waiting row's keys
    std::string noKeys = "None";               // a row whose control has no keys left
    bool gamepad = false;                      // the rows are of gamepad buttons
    engine::Ref<engine::Component> backShortcut;

    // Waits for the key of this row's control (another row waiting gives up).
    void listen(ControlRow& row);
    // Gives up waiting.
    void cancel();
    // Every control back to its default keys (or gamepad buttons).
    void resetToDefaults();
    const ControlRow* waiting() const { return waiting_.get(); }

    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    void visitFields(engine::FieldVisitor& v) override;

private:
    void stopWaiting(bool shortcutNow);
    engine::Ref<ControlRow> waiting_;
    bool shortcutHeld_ = false;
    bool releaseShortcut_ = false;
};
