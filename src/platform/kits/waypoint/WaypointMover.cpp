/*
 * Spends a per-frame travel distance along the waypoint list, moving the object straight toward
 * the current waypoint and stepping the index on arrival. The index and the paused flag persist
 * between frames and are registered as fields.
 */
#include "platform/kits/waypoint/WaypointMover.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

namespace kits {

void WaypointMover::update() {
    const int n = static_cast<int>(waypoints.size());
    if (paused_ || n == 0) return;
    float budget = speed * engine::Time::deltaTime();
    // A waypoint reached with distance to spare goes on toward the next in the same frame.
    for (int guard = 0; guard < n && budget > 0; ++guard) {
        // Without looping, the index rests at n after the last waypoint, and every later update
        // ends here.
        if (current < 0 || current >= n) {
            if (!loop) return;
            current = 0;
        }
        auto& wp = waypoints[static_cast<std::size_t>(current)];
        // An empty reference is skipped at no cost in distance but still uses up one of the n
        // passes, which keeps a list of empty or coinciding waypoints from looping forever.
        if (!wp) {
            ++current;
            continue;
        }
        const engine::Vec3 here = transform().position();
        const engine::Vec3 to = wp->transform().position() - here;
        const float d = to.length();
        if (faceDirection && d > 1e-4f) transform().setRotation(engine::Quat::lookRotation(to));
        if (d > budget) {
            transform().setPosition(here + to * (budget / d));
            return;
        }
        transform().setPosition(wp->transform().position());
        // With speed 6 and a 0.5 second frame the budget is 3; a waypoint 2 units away leaves 1
        // for the next leg.
        budget -= d;
        ++current;
        if (current >= n && !loop) return;
    }
}

void WaypointMover::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("waypoints", waypoints);
    v.field("speed", speed);
    v.field("loop", loop);
    v.field("faceDirection", faceDirection);
    v.field("current", current);
    v.field("paused", paused_);
}

}  // namespace kits

TF_COMPONENT(kits::WaypointMover, [](auto& c) {
    c.method("pause", &kits::WaypointMover::pause);
    c.method("resume", &kits::WaypointMover::resume);
    c.method("paused", &kits::WaypointMover::paused);
});
