#pragma once
// A HUD text that pulses when it changes: it swells to `scale` and settles back over `seconds` of real time.
// With `below` set, a change pulses only while the mission clock shows less than that many seconds (the
// clock's last seconds).

#include <string>

#include "platform/engine/ui/Text.h"

class TextPulse : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;
    float scale = 1.3f;
    float seconds = 0.3f;
    float below = 0;

    void start() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    std::string last_;
    float pulsedAt_ = -100;
};
