#pragma once

namespace sky {

class Entity;
class MiniMapGTA;
struct WorldLayout;

// The HUD's corner minimap: a round view onto a map of the islands that
// turns with the camera, the plane's arrow in the middle, and icons on the
// rim for the mission's next objective and for every airport. Paths under
// the returned holder: View/{Objective,Airports/<name>}, Mask/Map/{Player,Dummy,Islands}.
class MiniMapHud {
public:
    // `world` may be null (no islands drawn, no airport icons).
    static MiniMapGTA* Build(Entity& holder, const WorldLayout* world, Entity* worldRoot);
};

}  // namespace sky
