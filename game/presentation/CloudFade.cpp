/*
 * While enabled, listens for the particle system's trigger event and shortens the remaining life
 * of particles that left the volume.
 */
#include "game/presentation/CloudFade.hpp"

#include "engine/core/Log.hpp"

namespace sky {

void CloudFade::OnEnable() {
    if (!particleSystem) particleSystem = GetComponent<ParticleSystem>();
    if (particleSystem) particleSystem->AddTriggerListener(*this, [this] { OnParticleTrigger(); });
}

void CloudFade::OnDisable() {
    // Listening again on the next enable must not call us twice per event.
    if (particleSystem) particleSystem->RemoveTriggerListeners(*this);
}

void CloudFade::OnParticleTrigger() {
    Log::Info("enter");
    if (!particleSystem) return;
    particleSystem->GetTriggerParticles(ParticleSystem::TriggerEvent::Exit, exit_);
    // Life is only cut, never extended: with a limit of 1, 5 seconds become 1 and 0.4 stays.
    for (ParticleSystem::Particle& p : exit_)
        if (p.remainingLifetime > OnExitReaminingLifeTime) p.remainingLifetime = OnExitReaminingLifeTime;
    // Hands the shortened lifetimes in exit_ back to the system.
    particleSystem->SetTriggerParticles(ParticleSystem::TriggerEvent::Exit, exit_);
}

}  // namespace sky
