/*
 * Keeps a set of shader parameters as plain fields and carries them between material, fields and
 * renderer block. Enabling loads the fields from the shared material and registers with the global
 * controller if there is one. After that either Update or that controller calls ApplyToRenderer,
 * and disabling empties the block again. Both directions of copying walk the same property list,
 * with a small functor deciding what happens to each entry.
 */
#include "game/presentation/ObjectFogController.hpp"

#include <cmath>

#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "game/presentation/GlobalFogController.hpp"

namespace sky {
namespace {

using Fog = ObjectFogController;

// Every field with the material property it mirrors, in one list, so reading
// the material and writing the block can never drift apart.
template <class Io>
void EachProperty(Fog& f, Io& io) {
    // The field's type picks the functor's overload, so a field of a new type needs one in both
    // MaterialReader and BlockWriter.
    io(Fog::kColor, f.mainColor);
    io(Fog::kFogSpace, f.fogSimulationSpace);
    io(Fog::kFogColor, f.fogColor);
    io(Fog::kFogMin, f.fogMinimalHeight);
    io(Fog::kFogMax, f.fogMaximalHeight);
    io(Fog::kFogFalloff, f.fogFalloff);
    io(Fog::kFogEmissionColor, f.fogEmissionColor);
    io(Fog::kFogEmissionPower, f.fogEmissionPower);
    io(Fog::kFogEmissionFalloff, f.fogEmissionFalloff);
    io(Fog::kEmissionColor, f.emissionColor);
    io(Fog::kEmissionPower, f.emissionPower);
    io(Fog::kStandardFog, f.combineWithStandardFog);
    io(Fog::kOverrideFogColor, f.overrideStandardFogColor);
    io(Fog::kAnimation, f.useFogAnimation);
    io(Fog::kWaveSpeedX, f.fogWaveSpeedX);
    io(Fog::kWaveSpeedZ, f.fogWaveSpeedZ);
    io(Fog::kWaveAmplitudeX, f.fogWaveAmplitudeX);
    io(Fog::kWaveAmplitudeZ, f.fogWaveAmplitudeZ);
    io(Fog::kWaveFreqX, f.fogWaveFreqX);
    io(Fog::kWaveFreqZ, f.fogWaveFreqZ);
}

// Materials keep flags and the fog space as floats, as the shader reads them.
struct MaterialReader {
    const Material& m;
    void operator()(const char* name, Color& v) const { v = m.GetColor(name); }
    void operator()(const char* name, float& v) const { v = m.GetFloat(name); }
    // The threshold sits midway between the 0 and 1 that BlockWriter stores for flags.
    void operator()(const char* name, bool& v) const { v = m.GetFloat(name) > 0.5f; }
    void operator()(const char* name, FogSpace& v) const {
        // Rounded before comparing, so 0.9 still reads as World; whatever does not round to 1
        // becomes Local.
        v = std::lround(m.GetFloat(name)) == 1 ? FogSpace::World : FogSpace::Local;
    }
};

// The reverse of MaterialReader: flags go out as 0 or 1 and the fog space as its enum value, so
// the numbers in FogSpace must match what the shader expects.
struct BlockWriter {
    MaterialPropertyBlock& b;
    void operator()(const char* name, const Color& v) const { b.SetColor(name, v); }
    void operator()(const char* name, float v) const { b.SetFloat(name, v); }
    void operator()(const char* name, bool v) const { b.SetFloat(name, v ? 1.0f : 0.0f); }
    void operator()(const char* name, FogSpace v) const { b.SetFloat(name, static_cast<float>(v)); }
};

}  // namespace

void ObjectFogController::EnsureBlockAndRenderer() {
    if (!mpb) mpb = std::make_unique<MaterialPropertyBlock>();
    if (!renderer) renderer = GetComponent<MeshRenderer>();
}

void ObjectFogController::Awake() { EnsureBlockAndRenderer(); }

void ObjectFogController::ReadMaterial() {
    const Material* m = renderer ? renderer->sharedMaterial.get() : nullptr;
    if (!m) return;  // nothing to start from: the fields keep their values
    MaterialReader reader{*m};
    EachProperty(*this, reader);
}

void ObjectFogController::OnEnable() {
    EnsureBlockAndRenderer();
    if (renderer) renderer->GetPropertyBlock(*mpb);
    // Runs at each enable, so with a material present, values set on the fields while disabled are
    // replaced by the material's.
    ReadMaterial();
    if (GlobalFogController::Exists()) GlobalFogController::instance->Register(*this);
}

void ObjectFogController::Update() {
    // The controller writes this object itself when something changes. Once no controller exists,
    // the object resumes its own writes, starting from the values it was last given.
    if (overridedFromGlobalController && GlobalFogController::Exists()) return;
    ApplyToRenderer();
}

void ObjectFogController::ApplyToRenderer() {
    if (!mpb || !renderer) return;
    // Fetched first so that block values outside the mirrored list survive the write back.
    renderer->GetPropertyBlock(*mpb);
    BlockWriter writer{*mpb};
    EachProperty(*this, writer);
    renderer->SetPropertyBlock(*mpb);
}

void ObjectFogController::OnDisable() {
    if (mpb && renderer) {
        // This drops the whole block, including values that other code put there.
        mpb->Clear();
        renderer->SetPropertyBlock(*mpb);  // back to the material's own values
        if (GlobalFogController::Exists()) GlobalFogController::instance->Unregister(*this);
    }
}

}  // namespace sky
