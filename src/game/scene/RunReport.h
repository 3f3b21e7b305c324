#pragma once
// A result screen's account of the run, written each time the screen is shown: the run's figures (time used,
// kills, accuracy) and, on the fail screen, why the level was lost: the clock ran out, the health was used up,
// or the magazine ran dry in a level where that fails it.

#include <string>

#include "game/scene/RunStats.h"
#include "platform/engine/ui/Text.h"

class RunReport : public engine::Component {
public:
    engine::Ref<RunStats> stats;
    engine::Ref<engine::ui::Text> statsText;
    engine::Ref<engine::ui::Text> reasonText;  // optional: the fail screen's

    // Why the level was lost, as the fail screen says it; empty while nothing has failed it.
    static std::string failReason();
    // Set when an emptied magazine asked for the fail screen (the reload may have refilled it since).
    static inline bool magazineRanDry = false;

    void onEnable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
