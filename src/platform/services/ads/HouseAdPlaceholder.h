#pragma once
// A full-screen house placeholder (interstitial, rewarded video): it closes itself when its close button is
// tapped or after a while of real time, as a shown ad gives the game back.

#include "platform/engine/core/Component.h"

namespace services {

class HouseAdPlaceholder : public engine::Component {
public:
    static constexpr int kEscape = 27;

    // Real time (since start-up) at which it closes (or sooner: its close button, Escape).
    double closeAt = 0;

    void update() override;
    void close();

    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace services
