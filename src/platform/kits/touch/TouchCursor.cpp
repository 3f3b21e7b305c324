#include "platform/kits/touch/TouchCursor.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

namespace kits {

// A stopped world (pause and outcome screens) has nothing to aim at and buttons to press: the cursor stays free.
bool TouchCursor::lockingPossible() { return lockingAllowed && engine::Time::timeScale() > 0; }

void TouchCursor::setLockState(engine::CursorLockMode mode) {
    engine::Cursor::setLockState(lockingPossible() ? mode : engine::CursorLockMode::None);
}

void TouchCursor::setVisible(bool shown) { engine::Cursor::setVisible(lockingPossible() ? shown : true); }

}  // namespace kits

TF_STATICS("TouchCursor", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) { v.field("lockingAllowed", kits::TouchCursor::lockingAllowed); });
});
