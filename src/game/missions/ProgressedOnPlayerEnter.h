#pragma once
// A place to reach for a secure or rescue objective: when either player form enters the trigger volume on this
// object, the objective chain moves on (ObjectiveHandler.Progressed). It fires once each time the object is
// shown, so walking in and out while the screen fades does not skip the next objective.
//
// The volume needs a trigger collider and, since the player forms carry no rigid body, a kinematic one of its
// own: overlaps are only looked for where a body takes part.

#include "platform/engine/core/Component.h"

class ProgressedOnPlayerEnter : public engine::Component {
public:
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};
