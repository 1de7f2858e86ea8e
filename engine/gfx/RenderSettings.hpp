#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ClassState.hpp"
#include "engine/core/Object.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The look of the whole scene: the sky, the ambient light and the fog. A
// scene's builder sets what it needs; the values stay until changed (a
// scene switch keeps them), like every class-wide field.
class RenderSettings {
public:
    // Sky materials hold a vertical gradient in these colour properties:
    // straight up, at the horizon and straight down.
    static constexpr std::string_view skyTopColorName = "_SkyTopColor";
    static constexpr std::string_view skyHorizonColorName = "_SkyHorizonColor";
    static constexpr std::string_view skyBottomColorName = "_SkyBottomColor";

    static inline std::shared_ptr<Material> skybox;  // none: cameras clear to their background colour
    static inline Handle<Light> sun;                 // the light the sky and shadows follow
    static inline Color ambientLight{0.45f, 0.5f, 0.55f, 1};
    static inline float ambientIntensity = 1;

    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.75f, 0.82f, 0.9f, 1};
    static inline float fogDensity = 0.01f;  // exponential modes
    static inline float fogStartDistance = 0;  // linear mode
    static inline float fogEndDistance = 300;
    // Thicker low down: full strength at and below heightFogBase, none from
    // heightFogTop up; heightFogDensity is the strongest it gets (0..1).
    static inline bool heightFog = false;
    static inline float heightFogBase = 0;
    static inline float heightFogTop = 50;
    static inline float heightFogDensity = 1;
    // A solid floor every camera sees (the sea): below skyFloorHeight and
    // within skyFloorReach of the origin along x and z. The sky is not drawn
    // where a view meets the floor first, since the floor covers it there.
    // 0 reach: no floor.
    static inline float skyFloorHeight = 0;
    static inline float skyFloorReach = 0;
    static inline const ClassState classState{"RenderSettings", skybox,           sun,
                                              ambientLight,     ambientIntensity, fog,
                                              fogMode,          fogColor,         fogDensity,
                                              fogStartDistance, fogEndDistance,   heightFog,
                                              heightFogBase,    heightFogTop,     heightFogDensity,
                                              skyFloorHeight,   skyFloorReach};

    static std::shared_ptr<Material> CreateSkyMaterial(std::string name, Color top, Color horizon, Color bottom);
    // The sky's colour looking along `direction`, as the sky pass draws it.
    static Color SkyColor(const Material& sky, Vector3 direction);
    // How much fog (0 none … 1 only fog) covers a point `distance` away at
    // world height `height`; the fog shader uses the same formula.
    static float FogFactor(float distance, float height);

    // Back to the defaults (tests, or a scene that wants a clean slate).
    static void Reset();
};

}  // namespace sky
