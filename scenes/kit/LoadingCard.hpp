#pragma once
#include <string>

namespace sky {

class Entity;
class Image;
class Text;

// The loading screen of the mission flow: a sheet over the whole screen that
// takes every tap, "LOADING..." and a round dial holding the load's
// percentage. The percentage label's component goes on the dial (it reads
// the dial's image when it starts). Paths under the card:
//   <name>/Title  <name>/Dial/Percent
class LoadingCard {
public:
    Entity* root = nullptr;
    Entity* dial = nullptr;
    Image* dialImage = nullptr;
    Text* percent = nullptr;

    static LoadingCard Build(Entity& parent, const std::string& name);
};

}  // namespace sky
