#pragma once

namespace sky {

class Entity;
class SoundController;

// The "Sounds" entity a flying scene carries: the sound controller with one
// source for each of its slots, each holding the clip the slot names.
class LevelSounds {
public:
    static SoundController* Build(Entity& root);
};

}  // namespace sky
