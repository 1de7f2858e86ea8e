#include "game/presentation/TextMirror.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(TextMirror, TextMirror_ShowsWhatItsSourceShowsAfterEachChange) {
    TestWorld world;
    Text* source = world.Create("Reward")->AddComponent<Text>();
    source->text = "+50";
    Entity* copy = world.Create("LastLevelReward");
    Text* own = copy->AddComponent<Text>();
    auto* mirror = copy->AddComponent<TextMirror>();
    mirror->source = source;  // its own label is found on its entity
    world.Frame();
    EXPECT_EQ(own->text, "+50");
    source->text = "+120";
    world.Frame();
    EXPECT_EQ(own->text, "+120");
    // With no source the label keeps what it has.
    mirror->source = nullptr;
    world.Frame();
    EXPECT_EQ(own->text, "+120");
}

}  // namespace
}  // namespace sky
