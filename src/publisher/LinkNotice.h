#pragma once
// A short notice at the top of the screen ("This link cannot be opened here") that goes away by itself after a
// few seconds of real time, so it also clears on a paused game. One at a time: a new one replaces the old.

#include <string>

#include "platform/engine/core/Component.h"

namespace publisher {

class LinkNotice : public engine::Component {
public:
    static constexpr const char* kObjectName = "LinkNotice";
    static constexpr double kSeconds = 3.0;

    double closeAt = 0;  // real time (since start-up) at which it goes

    // Puts the notice up in the running scene (nothing without one).
    static void show(const std::string& text);

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace publisher
