#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/gfx/MaterialPropertyBlock.hpp"
#include "engine/math/Color.hpp"

namespace sky {

class MeshRenderer;

enum class FogSpace { Local = 0, World = 1 };

// Height fog for one renderer: the parameters start as the material's own
// and are written to the renderer's property block every frame, so they can
// be animated without touching the material the renderer shares. The
// scene's GlobalFogController may drive them instead.
class ObjectFogController final : public Component {
public:
    // The material properties the fields mirror, one to one.
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kFogSpace = "_FogRelativeWorldOrLocal";
    static constexpr const char* kFogColor = "_FogColor";
    static constexpr const char* kFogMin = "_FogMin";
    static constexpr const char* kFogMax = "_FogMax";
    static constexpr const char* kFogFalloff = "_FogFalloff";
    static constexpr const char* kFogEmissionColor = "_FogEmissionColor";
    static constexpr const char* kFogEmissionPower = "_FogEmissionPower";
    static constexpr const char* kFogEmissionFalloff = "_FogEmissionFalloff";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kEmissionPower = "_EmissionPower";
    static constexpr const char* kStandardFog = "_STANDARD_FOG";
    static constexpr const char* kOverrideFogColor = "_OVERRIDE_FOG_COLOR";
    static constexpr const char* kAnimation = "_ANIMATION";
    static constexpr const char* kWaveSpeedX = "_FogWaveSpeedX";
    static constexpr const char* kWaveSpeedZ = "_FogWaveSpeedZ";
    static constexpr const char* kWaveAmplitudeX = "_FogWaveAmplitudeX";
    static constexpr const char* kWaveAmplitudeZ = "_FogWaveAmplitudeZ";
    static constexpr const char* kWaveFreqX = "_FogWaveFreqX";
    static constexpr const char* kWaveFreqZ = "_FogWaveFreqZ";

    Color mainColor = Color::white();
    FogSpace fogSimulationSpace = FogSpace::Local;
    Color fogColor = Color::white();
    float fogMinimalHeight = 0;
    float fogMaximalHeight = 0;
    float fogFalloff = 1;
    Color fogEmissionColor = Color::black();
    float fogEmissionPower = 0;
    float fogEmissionFalloff = 1;
    Color emissionColor = Color::black();
    float emissionPower = 0;
    bool combineWithStandardFog = false;
    bool overrideStandardFogColor = false;
    bool useFogAnimation = false;
    float fogWaveSpeedX = 0, fogWaveSpeedZ = 0;
    float fogWaveAmplitudeX = 0, fogWaveAmplitudeZ = 0;
    float fogWaveFreqX = 0, fogWaveFreqZ = 0;

    MeshRenderer* renderer = nullptr;  // the own entity's when unset
    std::unique_ptr<MaterialPropertyBlock> mpb;
    bool overridedFromGlobalController = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // Writes the fields into the renderer's block (what each frame does).
    void ApplyToRenderer();
    std::string TypeName() const override { return "ObjectFogController"; }

private:
    void EnsureBlockAndRenderer();
    void ReadMaterial();
};

}  // namespace sky
