/*
 * Tests a level's sound manager: how the stored Sound and Music values become pauses and volumes,
 * which sources play through a global pause, and which clips fill empty sources. Most tests go
 * through BuildLevelSounds, which stores the settings, wires ten sources inside a batch and runs
 * one frame so that Start has applied them. Sound and Music follow different rules: Sound pauses
 * everything at exactly 1, while the level music needs exactly 2. The static instance and
 * AudioListener::pause are shared by the whole process, so tests set or check them explicitly.
 */
#include "game/core/SoundController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "game/core/ClipSynth.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The audio state is class-wide; each test world starts and ends with it clean.
class SoundControllerTest : public ::testing::Test {};

// A level's sound manager as a scene builder lays it out: every source on a
// child of its own, filled in before the scene wakes; one frame runs Start.
SoundController* BuildLevelSounds(TestWorld& world, std::optional<float> sound, std::optional<float> music) {
    // The settings go in before the controller exists, because Start reads them. An absent
    // optional leaves its key unset, which tests the default.
    SettingsStore& store = world.store();
    if (sound) store.SetFloat("Sound", *sound);
    if (music) store.SetFloat("Music", *music);
    // Inside the batch the fields can be filled after AddComponent; without it the controller
    // could wake with its source pointers still null.
    world.engine().BeginBatch();
    Entity* root = world.Create("SoundController");
    SoundController* sc = root->AddComponent<SoundController>();
    auto source = [&](const char* name) { return world.Create(name, root)->AddComponent<AudioSource>(); };
    sc->normalBtnSound = source("Click");
    sc->levelCompleteSound = source("Complete");
    sc->levelFailedSound = source("Failed");
    sc->GamePlayBGMusic = source("Music");
    sc->CollectSound = source("Collect");
    sc->clearForLanding = source("Landing");
    sc->clearTakeOff = source("TakeOff");
    sc->WaterSplash = source("Splash");
    sc->buildingDemolish = source("Demolish");
    sc->groundHit = source("GroundHit");
    world.engine().EndBatch();
    world.Frame();
    return sc;
}

TEST_F(SoundControllerTest, SoundController_PausesAllAudioOnlyWhenSoundIsExactlyOne) {
    struct Case {
        std::optional<float> sound;
        bool paused;
    };
    // The 1.5 and 0 rows show that the pause is tied to the value 1 itself and not to anything
    // below 2. A missing key behaves like 2.
    const Case cases[] = {{std::nullopt, false}, {2.0f, false}, {1.0f, true}, {1.5f, false}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Sound=" << (c.sound ? *c.sound : -1.0f));
        TestWorld world;
        if (c.sound) world.store().SetFloat("Sound", *c.sound);
        else world.store();
        AudioListener::pause = !c.paused;  // the opposite, so the level has to set it
        world.Create("SoundController")->AddComponent<SoundController>();
        // Checked before the frame runs, so the flag still holds the value set by the test.
        EXPECT_EQ(AudioListener::pause, !c.paused) << "applied when the scene starts, not at creation";
        world.Frame();
        EXPECT_EQ(AudioListener::pause, c.paused);
    }
}

TEST_F(SoundControllerTest, SoundController_JinglesAreHeardThroughThePauseAtTheSoundVolume) {
    struct Case {
        float sound;
        float volume;
    };
    // The volume is the setting minus one: 2 gives 1, 1.5 gives 0.5 and 1 gives silence.
    for (const Case& c : {Case{2.0f, 1.0f}, Case{1.5f, 0.5f}, Case{1.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "Sound=" << c.sound);
        TestWorld world;
        SoundController* sc = BuildLevelSounds(world, c.sound, std::nullopt);
        // The world's sounds are held, as at a level's end.
        AudioListener::pause = true;
        sc->PlayNormalButtonSound();
        sc->PlayLevelCompleteSound();
        sc->PlayLevelFailSound();
        for (AudioSource* s : {sc->normalBtnSound, sc->levelCompleteSound, sc->levelFailedSound}) {
            SCOPED_TRACE(s->entity().name);
            EXPECT_TRUE(s->ignoreListenerPause);
            EXPECT_FLOAT_EQ(s->volume, c.volume);
            // Expected even in the row with volume 0, so it tells that the source is running
            // through the pause and says nothing about loudness.
            EXPECT_TRUE(s->isSounding());
        }
        // Six frames are about a tenth of a second, enough to pass the 0.05 mark if the jingle
        // really advances.
        world.Frames(6);
        EXPECT_GT(sc->levelCompleteSound->time(), 0.05f) << "moves on while everything else is paused";
        // The exemption belongs to the jingles; a world sound such as the ground hit stays held by
        // the pause.
        EXPECT_FALSE(sc->groundHit->ignoreListenerPause);
    }
}

TEST_F(SoundControllerTest, SoundController_ButtonSoundStartsAgainFromTheBeginning) {
    TestWorld world;
    SoundController* sc = BuildLevelSounds(world, std::nullopt, std::nullopt);
    sc->PlayNormalButtonSound();
    world.Frames(3);
    // Makes sure the first press has moved on; otherwise a time of 0 after the second press would
    // prove nothing.
    ASSERT_GT(sc->normalBtnSound->time(), 0.0f);
    sc->PlayNormalButtonSound();
    EXPECT_EQ(sc->normalBtnSound->time(), 0.0f);
}

TEST_F(SoundControllerTest, SoundController_LevelMusicPlaysOnlyWhenMusicIsExactlyTwo) {
    struct Case {
        std::optional<float> music;
        bool plays;
    };
    // The 1.99 row guards the exact comparison: a rounded or "greater than 1" test would play
    // there. Unlike the menu tune, a stored 0 keeps this music silent.
    const Case cases[] = {{std::nullopt, true}, {2.0f, true}, {1.0f, false}, {0.0f, false}, {1.99f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Music=" << (c.music ? *c.music : -1.0f));
        TestWorld world;
        SoundController* sc = BuildLevelSounds(world, std::nullopt, c.music);
        AudioSource* music = sc->GamePlayBGMusic;
        // A marker volume: it has to become 1 when the music plays and stay at 0.3 when the
        // setting refuses it.
        music->volume = 0.3f;
        EXPECT_FALSE(music->isPlaying()) << "waits for the engine to run";
        sc->GamePlayMusicOn();
        EXPECT_EQ(music->isPlaying(), c.plays);
        EXPECT_EQ(music->ignoreListenerPause, c.plays);
        EXPECT_FLOAT_EQ(music->volume, c.plays ? 1.0f : 0.3f);
    }
}

TEST_F(SoundControllerTest, SoundController_MusicOffKeepsTheLoopRunningSilently) {
    TestWorld world;
    SoundController* sc = BuildLevelSounds(world, std::nullopt, std::nullopt);
    AudioSource* music = sc->GamePlayBGMusic;
    sc->GamePlayMusicOn();
    world.RealSeconds(0.5);
    sc->GamePlayMusicOff();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->ignoreListenerPause);
    EXPECT_EQ(music->volume, 0.0f);
    world.RealSeconds(0.5);
    // Half a second audible plus half a second muted puts the position near 1, which shows that
    // the loop advanced while silent.
    const float before = music->time();
    EXPECT_GT(before, 0.9f) << "still running";
    // The engine running again brings it back without a restart.
    sc->GamePlayMusicOn();
    // No frame has run since the position was read, so it has to be equal; a restart would put it
    // back to 0.
    EXPECT_FLOAT_EQ(music->time(), before);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_TRUE(music->ignoreListenerPause);
}

TEST_F(SoundControllerTest, SoundController_EverySourceHasASoundEvenIfTheSceneGaveNone) {
    TestWorld world;
    SoundController* sc = BuildLevelSounds(world, std::nullopt, std::nullopt);
    for (AudioSource* s : {sc->normalBtnSound, sc->levelCompleteSound, sc->levelFailedSound, sc->GamePlayBGMusic,
                           sc->CollectSound, sc->clearForLanding, sc->clearTakeOff, sc->WaterSplash,
                           sc->buildingDemolish, sc->groundHit}) {
        SCOPED_TRACE(s->entity().name);
        ASSERT_TRUE(s->clip);
        EXPECT_GT(s->clip->length(), 0.0f);
    }
    // Music has to repeat for as long as the level lasts, while an impact is heard once per hit.
    EXPECT_TRUE(sc->GamePlayBGMusic->loop);
    EXPECT_FALSE(sc->groundHit->loop);
    EXPECT_NE(sc->clearTakeOff->clip, sc->clearForLanding->clip) << "the two tower calls sound apart";

    // A clip the scene chose stays.
    auto own = AudioClip::Create("own", std::vector<float>(100, 0.0f), 1000);
    // The clip is set inside the batch so that it is there when the controller wakes; set later,
    // it would overwrite a default and prove nothing about keeping the scene's choice.
    world.engine().BeginBatch();
    Entity* root = world.Create("Other");
    SoundController* other = root->AddComponent<SoundController>();
    other->groundHit = world.Create("GroundHit", root)->AddComponent<AudioSource>();
    other->groundHit->clip = own;
    world.engine().EndBatch();
    EXPECT_EQ(other->groundHit->clip, own);
}

TEST_F(SoundControllerTest, SoundController_SlotsGiveEverySourceOneNamedChildAndAClipThatExists) {
    // A field missing from the table leaves the level scene without that sound.
    using Field = AudioSource* SoundController::*;
    const Field fields[] = {&SoundController::normalBtnSound,  &SoundController::levelCompleteSound,
                            &SoundController::levelFailedSound, &SoundController::GamePlayBGMusic,
                            &SoundController::CollectSound,     &SoundController::clearForLanding,
                            &SoundController::clearTakeOff,     &SoundController::WaterSplash,
                            &SoundController::buildingDemolish, &SoundController::groundHit};
    auto slots = SoundController::Slots();
    // Equal sizes together with exactly one match per field mean that the table has no gap, no
    // duplicate and no extra entry.
    ASSERT_EQ(slots.size(), std::size(fields));
    for (Field field : fields)
        EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [&](const SoundSlot& s) { return s.source == field; }), 1);
    std::set<std::string> children;
    for (const SoundSlot& slot : slots) {
        SCOPED_TRACE(slot.entity);
        // insert reports false in second when the name was already there, which is how a repeated
        // child name is caught.
        EXPECT_TRUE(children.insert(slot.entity).second) << "two sources on one child";
        EXPECT_NE(ClipSynth::Get(slot.clip), nullptr);
    }
}

TEST_F(SoundControllerTest, SoundController_LastCreatedIsTheInstance) {
    TestWorld world;
    SoundController* first = BuildLevelSounds(world, std::nullopt, std::nullopt);
    EXPECT_EQ(SoundController::instance, first);
    SoundController* second = BuildLevelSounds(world, std::nullopt, std::nullopt);
    EXPECT_EQ(SoundController::instance, second);
    // Leaving may clear the instance only when it still points at the one leaving. An
    // unconditional reset would lose the second controller here. The frame that follows lets the
    // destruction take effect.
    Destroy(&first->entity());
    world.Frame();
    EXPECT_EQ(SoundController::instance, second) << "an older one leaving does not clear the live one";
    Destroy(&second->entity());
    world.Frame();
    EXPECT_EQ(SoundController::instance, nullptr);
}

}  // namespace
}  // namespace sky
