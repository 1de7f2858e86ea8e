#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"

namespace sky {

class ObjectFogController;

// The scene's one fog setting for every fog object that hands itself over
// (overridedFromGlobalController): each frame it gives them its height band,
// falloff and colour, so a whole level's fog banks change together (a night
// level darkens them all). Objects that keep their own settings are left alone.
class GlobalFogController final : public Component {
public:
    static inline GlobalFogController* instance = nullptr;  // the last one made
    static inline const ClassState classState{"GlobalFogController", instance};
    static bool Exists() { return instance != nullptr; }

    Color fogColor = Color::white();
    float fogMinimalHeight = 0;
    float fogMaximalHeight = 100;
    float fogFalloff = 1;
    // Take the scene fog's colour every frame instead of fogColor, so the
    // banks melt into the distance whatever the time of day.
    bool useSceneFogColor = true;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Register(ObjectFogController& fog);
    void Unregister(ObjectFogController& fog);
    int registeredCount() const;
    std::string TypeName() const override { return "GlobalFogController"; }

private:
    std::vector<Handle<ObjectFogController>> registered_;
    // What the objects were last given: they are written again only when it
    // changes or someone new registers, not every frame.
    struct Given {
        Color color;
        float min = 0, max = 0, falloff = 0;
        bool operator==(const Given&) const = default;
    };
    Given given_{};
    bool dirty_ = true;
};

}  // namespace sky
