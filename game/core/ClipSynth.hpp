#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class AudioClip;

// The recipes of every sound the game plays, made from the engine's SynthKit
// pieces and nothing else: no sound file comes from anywhere. Each clip is the same on every run (its
// noise is seeded) and the loops join end to start without a seam.
class ClipSynth {
public:
    static constexpr int kSampleRate = 22050;

    // Seamless engine loops, 2 s each, rising in pitch and roughness.
    static std::shared_ptr<AudioClip> EngineIdle();
    static std::shared_ptr<AudioClip> EngineRun();
    static std::shared_ptr<AudioClip> EngineFly();
    static std::shared_ptr<AudioClip> ButtonClick();
    static std::shared_ptr<AudioClip> LevelComplete();
    static std::shared_ptr<AudioClip> LevelFail();
    static std::shared_ptr<AudioClip> Splash();
    static std::shared_ptr<AudioClip> Explosion();
    static std::shared_ptr<AudioClip> GroundHit();
    static std::shared_ptr<AudioClip> RingChime();
    static std::shared_ptr<AudioClip> TyreScreech();
    // A tower call: squelch, two beeps, squelch. Variant 1 turns the beeps
    // the other way, so take-off and landing calls sound apart.
    static std::shared_ptr<AudioClip> RadioCall(int variant = 0);
    static std::shared_ptr<AudioClip> Coin();
    // Seamless music loops: a calm one for the menus, a brighter one in play.
    static std::shared_ptr<AudioClip> MenuMusic();
    static std::shared_ptr<AudioClip> GameplayMusic();

    // Every clip by name ("engine_idle", "button_click", …), made on first
    // request and shared after; null and an error line for an unknown name.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    // A fresh copy by name, not shared.
    static std::shared_ptr<AudioClip> Make(std::string_view name);
    static const std::vector<std::string>& Names();
    // True for the clips meant to be played with loop on.
    static bool IsLoop(std::string_view name);
};

}  // namespace sky
