#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// Glides its camera toward one of two anchors; the glide speed itself eases
// toward `lerpSpeed` so a speed change never jerks the shot.
class CameraScript final : public Component {
public:
    Transform* camTransform1 = nullptr;  // editor-set anchors
    Transform* camTransform2 = nullptr;
    Transform* targetTransform = nullptr;  // camTransform1 when the level starts
    float lerpSpeed = 0;                   // editor-set wanted glide speed
    float currentLerpSpeed = 0;

    // Bound to interface or animation events.
    void ChangeToTransform2();
    void IncreaseLerpSpeed();  // lerpSpeed = 3
    void DecreaseLerpSpeed();  // lerpSpeed = 1

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "CameraScript"; }
};

}  // namespace sky
