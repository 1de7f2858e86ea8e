/*
 * Each physics step either picks the next route point or turns the boat a little and moves it
 * along its own heading, so corners come out as arcs.
 */
#include "game/presentation/BoatRoute.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

void BoatRoute::Start() {
    if (path.size() < 2) return;
    // Clamped here because FixedUpdate indexes path with it unchecked.
    next = Mathf::Clamp(next, 0, static_cast<int>(path.size()) - 1);
    Vector3 to = path[static_cast<std::size_t>(next)] - transform().position();
    to.y = 0;
    // Right on top of the point there is no direction to face.
    if (to.sqrMagnitude() > 1e-4f) transform().SetRotation(Quaternion::LookRotation(to.normalized()));
}

void BoatRoute::FixedUpdate() {
    if (path.size() < 2) return;
    const float dt = Time::deltaTime;
    Transform& t = transform();
    Vector3 goal = path[static_cast<std::size_t>(next)];
    Vector3 to = goal - t.position();
    to.y = 0;
    // Close enough to a point to turn for the following one.
    if (to.magnitude() < std::max(20.0f, speed * 2)) {
        next = (next + 1) % static_cast<int>(path.size());
        return;
    }
    // The arrival radius, 40 units at speed 20, keeps this direction from having zero length.
    Quaternion want = Quaternion::LookRotation(to.normalized());
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), want, turnRate * dt));
    Vector3 ahead = t.forward();
    ahead.y = 0;
    Vector3 p = t.position() + ahead.normalized() * (speed * dt);
    // Height comes from the point, since steering ignores y.
    p.y = goal.y;
    t.SetPosition(p);
}

std::string BoatRoute::DebugInfo() const {
    return fmt::format("heading for point {} of {}", next, path.size());
}

}  // namespace sky
