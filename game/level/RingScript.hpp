#pragma once
#include <memory>

#include "engine/core/Component.hpp"

namespace sky {

class AudioClip;
class AudioSource;
class MeshRenderer;

// A loose ring: the plane's body passing through counts the ring counter down
// and the ring vanishes with a sound.
class RingScript : public Component {
public:
    AudioSource* myAudio = nullptr;  // taken in Awake
    MeshRenderer* mesh = nullptr;    // taken in Awake
    std::shared_ptr<AudioClip> ringSound;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "RingScript"; }
};

}  // namespace sky
