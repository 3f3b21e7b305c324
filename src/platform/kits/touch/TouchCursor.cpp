#include "platform/kits/touch/TouchCursor.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void TouchCursor::setLockState(engine::CursorLockMode mode) {
    engine::Cursor::setLockState(lockingAllowed ? mode : engine::CursorLockMode::None);
}

void TouchCursor::setVisible(bool shown) { engine::Cursor::setVisible(lockingAllowed ? shown : true); }

}  // namespace kits

TF_STATICS("TouchCursor", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) { v.field("lockingAllowed", kits::TouchCursor::lockingAllowed); });
});
