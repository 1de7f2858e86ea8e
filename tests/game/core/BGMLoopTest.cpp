/*
 * Checks the menu tune from three sides: whether it starts for a given stored Music value, how it
 * is muted, and how one player lives through scene changes. Each test builds its own TestWorld and
 * calls store() before a music entity is made, so the setting is in place when the component
 * wakes. The tests meet in the static BGMLoop::BGM, which has to stay with the first player when
 * the menu loads again and has to read null once that player is destroyed.
 */
#include "game/core/BGMLoop.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

class BGMLoopTest : public ::testing::Test {};

// The music entity as every menu scene carries it.
BGMLoop* AddMenuMusic(TestWorld& world, float editorVolume = 0.6f) {
    // The batch holds back waking until the tag, the source with its volume and the BGMLoop are
    // all in place. Callers look at BGM and isPlaying() with no frame in between, so the start has
    // to be finished when EndBatch returns.
    world.engine().BeginBatch();
    Entity* e = world.Create("BGMLoop");
    e->tag = "BGMLoop";
    AudioSource* source = e->AddComponent<AudioSource>();
    source->volume = editorVolume;
    BGMLoop* bgm = e->AddComponent<BGMLoop>();
    world.engine().EndBatch();
    return bgm;
}

TEST_F(BGMLoopTest, BGMLoop_PlaysAtFullVolumeWhenMusicIsTwoOrZero) {
    struct Case {
        std::optional<float> music;
        bool plays;
    };
    // The 1.5 row rules out a threshold: a test such as music > 1 would start the tune there,
    // while 0 has to play although it is below 1.
    const Case cases[] = {{std::nullopt, true}, {2.0f, true}, {0.0f, true}, {1.0f, false}, {1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Music=" << (c.music ? *c.music : -1.0f));
        TestWorld world;
        if (c.music) world.store().SetFloat("Music", *c.music);
        else world.store();
        BGMLoop* bgm = AddMenuMusic(world);
        EXPECT_EQ(BGMLoop::BGM, bgm);
        EXPECT_EQ(bgm->activeScene, 1);
        ASSERT_EQ(bgm->music, bgm->GetComponent<AudioSource>());
        EXPECT_EQ(bgm->music->isPlaying(), c.plays);
        EXPECT_EQ(bgm->music->ignoreListenerPause, c.plays);
        // Full volume, not Music − 1: a stored 0 still hears the tune.
        EXPECT_FLOAT_EQ(bgm->music->volume, c.plays ? 1.0f : 0.6f);
        ASSERT_TRUE(bgm->music->clip) << "a menu without its own clip gets the game's tune";
        EXPECT_TRUE(bgm->music->loop);
    }
}

TEST_F(BGMLoopTest, BGMLoop_MusicOffSilencesWithoutStopping) {
    TestWorld world;
    world.store();
    BGMLoop* bgm = AddMenuMusic(world);
    world.RealSeconds(0.3);
    // Muting works through the volume and the pause exemption, so the source keeps its place in
    // the tune.
    bgm->musicOff();
    EXPECT_TRUE(bgm->music->isPlaying());
    EXPECT_FALSE(bgm->music->ignoreListenerPause);
    EXPECT_EQ(bgm->music->volume, 0.0f);
}

TEST_F(BGMLoopTest, BGMLoop_LoadingTheMenuAgainKeepsOneUninterruptedPlayer) {
    TestWorld world;
    world.store();
    world.LoadScenes({{"MainMenu", [&](Scene&) { AddMenuMusic(world); }},
                      {"Gameplay", [](Scene&) {}}});
    BGMLoop* first = BGMLoop::BGM;
    ASSERT_NE(first, nullptr);
    world.RealSeconds(1.0);
    // A restarted tune would be only about two frames in after the reload, far below this mark, so
    // the later comparison tells a restart from continued play.
    const float playedFor = first->music->time();
    ASSERT_GT(playedFor, 0.9f);

    SceneManager::LoadScene(0);
    world.Frame();  // the switch, and the newcomer leaves
    world.Frame();
    EXPECT_EQ(BGMLoop::BGM, first);
    EXPECT_EQ(Entity::FindAllWithTag("BGMLoop").size(), 1u);
    EXPECT_TRUE(first->music->isPlaying());
    EXPECT_GT(first->music->time(), playedFor) << "the music did not restart";

    // It survives a scene without any menu music too.
    SceneManager::LoadScene(1);
    world.Frames(2);
    EXPECT_EQ(BGMLoop::BGM, first);
    EXPECT_EQ(Entity::FindAllWithTag("BGMLoop").size(), 1u);
}

TEST_F(BGMLoopTest, BGMLoop_ANewPlayerTakesOverOnceTheLevelDestroyedTheOldOne) {
    TestWorld world;
    world.store();
    world.LoadScenes({{"MainMenu", [&](Scene&) { AddMenuMusic(world); }},
                      {"Gameplay", [](Scene&) { Destroy(&BGMLoop::BGM->entity()); }}});
    // The Gameplay builder dereferences BGM, so the menu has to have made its player before this
    // load.
    SceneManager::LoadScene(1);
    world.Frames(2);
    EXPECT_EQ(BGMLoop::BGM, nullptr);
    EXPECT_TRUE(Entity::FindAllWithTag("BGMLoop").empty());

    SceneManager::LoadScene(0);
    world.Frames(2);
    ASSERT_NE(BGMLoop::BGM, nullptr);
    EXPECT_TRUE(BGMLoop::BGM->music->isPlaying());
    EXPECT_EQ(Entity::FindAllWithTag("BGMLoop").size(), 1u);
}

}  // namespace
}  // namespace sky
