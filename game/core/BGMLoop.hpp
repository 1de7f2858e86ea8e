#pragma once
#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class AudioSource;

// The menu music player: one entity tagged "BGMLoop" that survives scene
// loads. The first one registered wins; a later copy destroys itself so the
// music never restarts or doubles when the menu loads again.
class BGMLoop final : public Component {
public:
    static inline BGMLoop* BGM = nullptr;
    static inline const ClassState classState{"BGMLoop", BGM};

    AudioSource* music = nullptr;  // the source on this entity, found at creation
    int activeScene = 0;           // 1 after creation; the level outcome writes 2

    // Plays at volume 1 when "Music" is exactly 2 or exactly 0.
    void musicOn();
    // Silent but still running: loses its pause exemption and goes to volume 0.
    void musicOff();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "BGMLoop"; }
};

}  // namespace sky
