/*
 * Checks how the active scene changes as TestWorld steps frames. LoadScene and LoadSceneAsync take
 * effect during a later frame rather than inside the call, so each switching test looks at the
 * active scene after stepping the world. The scenes come from one small table, addressed by name
 * or by position, and their setup functions create the entities that the tests look up afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {
// Counts destructions in a static shared by the whole test program, so a test that reads the count
// has to zero it first.
struct Marker : Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Position in the list is the build index: Startup is 0, MainMenu is 1.
std::vector<SceneEntry> TwoScenes() {
    return {{"Startup", [](Scene&) {
                 Entity::Create("Manager")->AddComponent<Marker>();
                 Entity::Create("Splash")->AddComponent<Marker>();
             }},
            {"MainMenu", [](Scene&) { Entity::Create("MainMenu"); }}};
}
}  // namespace

TEST(Scene_Load, SwitchesAtTheEndOfTheFrameAndKeepsMarkedEntities) {
    TestWorld world;
    Marker::destroyed = 0;
    world.LoadScenes(TwoScenes());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    Entity* manager = Entity::Find("Manager");
    ASSERT_NE(manager, nullptr);
    DontDestroyOnLoad(manager);

    SceneManager::LoadScene("MainMenu");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup") << "not before the frame ends";
    world.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(Entity::Find("Manager"), nullptr);
    EXPECT_EQ(Entity::Find("Splash"), nullptr);
    EXPECT_NE(Entity::Find("MainMenu"), nullptr);
    // Two Markers were created and Manager's survived the switch, so the single destruction is
    // Splash's.
    EXPECT_EQ(Marker::destroyed, 1);
}

TEST(Scene_Load, UnknownScenesAreErrorsThatChangeNothing) {
    TestWorld world;
    world.LoadScenes(TwoScenes());
    SceneManager::LoadScene("Nowhere");
    // With two scenes the valid indices are 0 and 1.
    SceneManager::LoadScene(7);
    world.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    EXPECT_EQ(world.log().Count("couldn't be loaded"), 2);
}

TEST(Scene_LoadAsync, HeldAtNinetyPercentUntilActivationIsAllowed) {
    TestWorld world;
    world.LoadScenes(TwoScenes());
    auto op = SceneManager::LoadSceneAsync("MainMenu");
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    // An allowed load finishes within two frames, so after thirty it is the flag that holds it.
    world.Frames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    op->allowSceneActivation = true;
    world.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

TEST(Scene_LoadAsync, ActivatesByItselfWhenAllowed) {
    TestWorld world;
    world.LoadScenes(TwoScenes());
    auto op = SceneManager::LoadSceneAsync(1);
    world.Frames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}
