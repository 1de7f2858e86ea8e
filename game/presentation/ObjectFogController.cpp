#include "game/presentation/ObjectFogController.hpp"

#include <cmath>

#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "game/presentation/GlobalFogController.hpp"

namespace sky {

void ObjectFogController::EnsureBlockAndRenderer() {
    if (!mpb) mpb = std::make_unique<MaterialPropertyBlock>();
    if (!renderer) renderer = GetComponent<MeshRenderer>();
}

void ObjectFogController::Awake() { EnsureBlockAndRenderer(); }

void ObjectFogController::ReadMaterial() {
    const Material* m = renderer ? renderer->sharedMaterial.get() : nullptr;
    if (!m) return;  // nothing to start from: the fields keep their values
    auto on = [&](const char* name) { return m->GetFloat(name) > 0.5f; };
    mainColor = m->GetColor(kColor);
    fogSimulationSpace = std::lround(m->GetFloat(kFogSpace)) == 1 ? FogSpace::World : FogSpace::Local;
    fogColor = m->GetColor(kFogColor);
    fogMinimalHeight = m->GetFloat(kFogMin);
    fogMaximalHeight = m->GetFloat(kFogMax);
    fogFalloff = m->GetFloat(kFogFalloff);
    fogEmissionColor = m->GetColor(kFogEmissionColor);
    fogEmissionPower = m->GetFloat(kFogEmissionPower);
    fogEmissionFalloff = m->GetFloat(kFogEmissionFalloff);
    emissionColor = m->GetColor(kEmissionColor);
    emissionPower = m->GetFloat(kEmissionPower);
    combineWithStandardFog = on(kStandardFog);
    overrideStandardFogColor = on(kOverrideFogColor);
    useFogAnimation = on(kAnimation);
    fogWaveSpeedX = m->GetFloat(kWaveSpeedX);
    fogWaveSpeedZ = m->GetFloat(kWaveSpeedZ);
    fogWaveAmplitudeX = m->GetFloat(kWaveAmplitudeX);
    fogWaveAmplitudeZ = m->GetFloat(kWaveAmplitudeZ);
    fogWaveFreqX = m->GetFloat(kWaveFreqX);
    fogWaveFreqZ = m->GetFloat(kWaveFreqZ);
}

void ObjectFogController::OnEnable() {
    EnsureBlockAndRenderer();
    if (renderer) renderer->GetPropertyBlock(*mpb);
    ReadMaterial();
    if (GlobalFogController::Exists()) GlobalFogController::instance->Register(*this);
}

void ObjectFogController::Update() {
    if (overridedFromGlobalController && GlobalFogController::Exists()) return;
    ApplyToRenderer();
}

void ObjectFogController::ApplyToRenderer() {
    if (!mpb || !renderer) return;
    renderer->GetPropertyBlock(*mpb);
    MaterialPropertyBlock& b = *mpb;
    auto flag = [](bool v) { return v ? 1.0f : 0.0f; };
    b.SetColor(kColor, mainColor);
    b.SetFloat(kFogSpace, static_cast<float>(fogSimulationSpace));
    b.SetColor(kFogColor, fogColor);
    b.SetFloat(kFogMin, fogMinimalHeight);
    b.SetFloat(kFogMax, fogMaximalHeight);
    b.SetFloat(kFogFalloff, fogFalloff);
    b.SetColor(kFogEmissionColor, fogEmissionColor);
    b.SetFloat(kFogEmissionPower, fogEmissionPower);
    b.SetFloat(kFogEmissionFalloff, fogEmissionFalloff);
    b.SetColor(kEmissionColor, emissionColor);
    b.SetFloat(kEmissionPower, emissionPower);
    b.SetFloat(kStandardFog, flag(combineWithStandardFog));
    b.SetFloat(kOverrideFogColor, flag(overrideStandardFogColor));
    b.SetFloat(kAnimation, flag(useFogAnimation));
    b.SetFloat(kWaveSpeedX, fogWaveSpeedX);
    b.SetFloat(kWaveSpeedZ, fogWaveSpeedZ);
    b.SetFloat(kWaveAmplitudeX, fogWaveAmplitudeX);
    b.SetFloat(kWaveAmplitudeZ, fogWaveAmplitudeZ);
    b.SetFloat(kWaveFreqX, fogWaveFreqX);
    b.SetFloat(kWaveFreqZ, fogWaveFreqZ);
    renderer->SetPropertyBlock(b);
}

void ObjectFogController::OnDisable() {
    if (mpb && renderer) {
        mpb->Clear();
        renderer->SetPropertyBlock(*mpb);  // back to the material's own values
        if (GlobalFogController::Exists()) GlobalFogController::instance->Unregister(*this);
    }
}

}  // namespace sky
