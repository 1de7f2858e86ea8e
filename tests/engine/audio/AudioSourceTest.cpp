/*
 * Checks the sound model against a backend that keeps voices and clips as plain records the tests
 * can read. A source holds its own clip time, delay and pause state, and the audio system passes
 * them on to a backend voice when a frame runs. The tests therefore look at both sides: the
 * source, which can answer straight after a call, and the voice, once a frame has passed. Clip
 * time follows real seconds and pitch, not the game's time scale.
 */
#include "engine/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Entity.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using VoiceState = AudioBackend::VoiceState;

class AudioTest : public ::testing::Test {
protected:
    // The listener's pause and volume are static and would carry over from one test to the next,
    // so they are reset before and after each one.
    AudioTest() { AudioListener::Reset(); }
    ~AudioTest() override { AudioListener::Reset(); }

    // A clip of `seconds` at a low rate: the model only cares about its length.
    static std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
        // At 1000 samples a second, a clip of 2 seconds holds 2000 samples.
        return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f), 1000);
    }

    AudioSource* Source(const char* name, float clipSeconds, bool loop = false) {
        AudioSource* s = world.Create(name)->AddComponent<AudioSource>();
        s->clip = Clip(name, clipSeconds);
        s->loop = loop;
        return s;
    }

    AudioSystem& system() { return world.engine().System<AudioSystem>(); }
    // The cast is unchecked, so it holds only while the system's backend really is a
    // NullAudioBackend.
    NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(system().backend()); }
    // Finds the voice of the main clip. One-shots have voices of their own, which the tests see
    // through the backend's counts.
    const NullAudioBackend::Voice* VoiceOf(const AudioSource& s) {
        return backend().FindVoice(system().MainVoiceOf(s));
    }

    TestWorld world;
};

TEST_F(AudioTest, AudioSource_EndsAtClipEndUnlessLooping) {
    struct Case {
        bool loop;
        double after;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {false, 0.5, true, 0.5f},
        {false, 1.2, false, 0.0f},  // a one-shot ends and rewinds
        {true, 1.2, true, 0.2f},    // a loop wraps
        {true, 3.3, true, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop=" << c.loop << " after=" << c.after);
        AudioSource* s = Source("src", 1.0f, c.loop);
        s->Play();
        world.RealSeconds(c.after, 0.05);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-3);
        // A clip that has ended still has its voice, stopped but not removed, so the lookup must
        // succeed in every case.
        ASSERT_NE(VoiceOf(*s), nullptr);
        EXPECT_EQ(VoiceOf(*s)->state, c.playing ? VoiceState::Playing : VoiceState::Stopped);
        EXPECT_EQ(VoiceOf(*s)->loop, c.loop);
        Destroy(&s->entity());
        world.Frame();
    }
}

TEST_F(AudioTest, AudioSource_TimeFollowsRealTimeAndPitchEvenAtTimeScaleZero) {
    AudioSource* s = Source("music", 5.0f, true);
    s->pitch = 2;
    s->Play();
    world.Frame(0.0);  // the frame the clip starts in does not count
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Time::timeScale = 0;
    // Half a real second at pitch 2 moves the clip on by 1.0 second, although game time stands
    // still.
    world.RealSeconds(0.5, 0.05);
    EXPECT_NEAR(s->time(), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(VoiceOf(*s)->pitch, 2.0f);
}

TEST_F(AudioTest, AudioListener_PauseHoldsSourcesExceptExemptOnes) {
    AudioSource* ambient = Source("world", 10.0f);
    AudioSource* jingle = Source("jingle", 10.0f);
    jingle->ignoreListenerPause = true;
    ambient->Play();
    jingle->Play();
    world.RealSeconds(1.0, 0.1);

    AudioListener::pause = true;
    world.RealSeconds(2.0, 0.1);
    // Both sources played for one second before the pause. The held one stays at 1.0, and the
    // exempt one goes on for two more seconds to 3.0.
    EXPECT_NEAR(ambient->time(), 1.0f, 1e-3);
    EXPECT_NEAR(jingle->time(), 3.0f, 1e-3);
    // Held is not stopped: it still counts as playing, it just does not sound.
    EXPECT_TRUE(ambient->isPlaying());
    EXPECT_FALSE(ambient->isSounding());
    EXPECT_TRUE(jingle->isSounding());
    EXPECT_EQ(VoiceOf(*ambient)->state, VoiceState::Paused);
    EXPECT_EQ(VoiceOf(*jingle)->state, VoiceState::Playing);

    // Losing the exemption while paused holds it at once (the music-off path).
    jingle->ignoreListenerPause = false;
    // The flag is looked at while the pause lasts, not just when it begins, so the jingle stops at
    // 3.0 and its voice changes to paused.
    world.RealSeconds(1.0, 0.1);
    EXPECT_NEAR(jingle->time(), 3.0f, 1e-3);
    EXPECT_EQ(VoiceOf(*jingle)->state, VoiceState::Paused);

    AudioListener::pause = false;
    world.RealSeconds(0.5, 0.1);
    // The held source goes on from where it stopped: 1.0 + 0.5 = 1.5, with no catching up for the
    // paused time.
    EXPECT_NEAR(ambient->time(), 1.5f, 1e-3);
    EXPECT_EQ(VoiceOf(*ambient)->state, VoiceState::Playing);
}

TEST_F(AudioTest, AudioSource_PlayDelayedStartsAfterItsDelay) {
    struct Case {
        bool paused;
        bool exempt;
        bool soundingAt16;  // after 1.6 s with a 1.5 s delay
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "paused=" << c.paused << " exempt=" << c.exempt);
        AudioListener::pause = c.paused;
        AudioSource* s = Source("call", 2.0f);
        s->ignoreListenerPause = c.exempt;
        s->PlayDelayed(1.5f);
        world.RealSeconds(1.4, 0.1);
        // A source waiting out its delay already counts as playing, but it makes no sound and its
        // clip time stays at 0.
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FALSE(s->isSounding());
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        EXPECT_NE(VoiceOf(*s)->state, VoiceState::Playing);
        // Brings the total to 1.6 seconds, 0.1 past the delay of 1.5.
        world.RealSeconds(0.2, 0.1);
        EXPECT_EQ(s->isSounding(), c.soundingAt16);
        if (c.soundingAt16) {
            // The countdown ran out part-way through the frame; the rest of it played.
            EXPECT_NEAR(s->time(), 0.1f, 1e-3);
            EXPECT_EQ(VoiceOf(*s)->state, VoiceState::Playing);
            // The voice may lag behind the source's own time but must not run ahead of it; the
            // small margin covers rounding.
            EXPECT_LE(VoiceOf(*s)->position, s->time() + 1e-6f);
        } else {
            // A source held by the listener does not count down either, so its whole delay is
            // still left.
            EXPECT_NEAR(s->delayRemaining(), 1.5f, 1e-3);
        }
        AudioListener::pause = false;
        Destroy(&s->entity());
        world.Frame();
    }
}

// The second call replaces the first countdown. The first would have run out at 1.5 seconds, so
// silence at 2.0 proves the restart; the new one runs out at 2.5, and the sound is there at 2.6.
TEST_F(AudioTest, AudioSource_PlayDelayedAgainRestartsTheCountdown) {
    AudioSource* s = Source("call", 2.0f);
    s->PlayDelayed(1.5f);
    world.RealSeconds(1.0, 0.1);
    s->PlayDelayed(1.5f);
    world.RealSeconds(1.0, 0.1);
    EXPECT_FALSE(s->isSounding());
    world.RealSeconds(0.6, 0.1);
    EXPECT_TRUE(s->isSounding());
}

// A button's click source never plays a main clip, only one-shots.
TEST_F(AudioTest, AudioSource_OneShotOnASourceThatNeverPlayedIsHeard) {
    AudioSource* s = Source("clicks", 1.0f);
    // A frame passes in silence first, so the one-shot is started on a source that has been idle,
    // not on one just created.
    world.Frame(0.1);
    s->PlayOneShot(Clip("click", 0.3f));
    world.Frame(0.1);
    EXPECT_EQ(backend().playingCount(), 1u);
}

TEST_F(AudioTest, AudioSource_OneShotsLayerOnTheMainClipAndEndByThemselves) {
    AudioSource* s = Source("engine", 2.0f, true);
    s->Play();
    s->PlayOneShot(Clip("click", 0.3f), 0.5f);
    s->PlayOneShot(Clip("click2", 0.6f));
    // The looping main clip and the two one-shots have a voice each, which makes three.
    world.Frame(0.1);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_EQ(backend().playingCount(), 3u);
    // 0.4 seconds in all is past the end of the first click, and 0.7 further down is past the
    // second. An ended one-shot takes its voice with it, so the voice count falls from 3 to 2 and
    // then to 1.
    world.RealSeconds(0.3, 0.1);
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_EQ(backend().voiceCount(), 2u);
    world.RealSeconds(0.3, 0.1);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(backend().voiceCount(), 1u);
    EXPECT_TRUE(s->isPlaying());

    // A one-shot alone keeps the source playing, and Stop ends it too.
    s->Stop();
    s->PlayOneShot(Clip("click3", 1.0f));
    world.Frame(0.1);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    world.Frame(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().playingCount(), 0u);
}

TEST_F(AudioTest, AudioSystem_GainIsSourceVolumeTimesListenerVolume) {
    struct Case {
        float volume, listener;
        bool ignoreListener, mute;
        float gain;
    };
    const Case cases[] = {
        {0.5f, 0.4f, false, false, 0.2f},
        {0.5f, 0.4f, true, false, 0.5f},
        {0.5f, 0.4f, false, true, 0.0f},
        {1.7f, 3.0f, false, false, 1.0f},  // both clamped to 1
        {0.8f, 0.0f, false, false, 0.0f},  // the secondary menu's sound toggle
    };
    AudioSource* s = Source("music", 10.0f, true);
    s->Play();
    // One source plays through all the cases, so a change of volume must reach a voice that is
    // already running within one frame. 0.5 times 0.4 gives 0.2; a source that ignores the
    // listener keeps its 0.5, and mute gives 0 whatever the volumes are.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume=" << c.volume << " listener=" << c.listener);
        s->volume = c.volume;
        s->ignoreListenerVolume = c.ignoreListener;
        s->mute = c.mute;
        AudioListener::volume = c.listener;
        world.Frame();
        EXPECT_NEAR(VoiceOf(*s)->gain, c.gain, 1e-6);
    }
}

TEST_F(AudioTest, AudioSource_DisablingDeactivatingOrDestroyingStopsIt) {
    AudioSource* s = Source("music", 10.0f, true);
    s->Play();
    world.Frame();
    // Disabling ends playback instead of pausing it: the voice is stopped, not held.
    s->SetEnabled(false);
    world.Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(VoiceOf(*s)->state, VoiceState::Stopped);

    // Coming back with playOnAwake plays from the start.
    s->playOnAwake = true;
    s->SetEnabled(true);
    world.Frame();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(VoiceOf(*s)->state, VoiceState::Playing);

    s->entity().SetActive(false);
    world.Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().playingCount(), 0u);

    // Reactivating starts the clip again through playOnAwake, so the source is destroyed while
    // playing. One frame later neither its voice nor its entry in the system may remain.
    s->entity().SetActive(true);
    Destroy(&s->entity());
    world.Frame();
    EXPECT_EQ(backend().voiceCount(), 0u);
    EXPECT_EQ(system().sourceCount(), 0u);
}

TEST_F(AudioTest, AudioSource_PlayOnAwakeWaitsForTheFirstActivation) {
    Entity* e = world.Create("menu-music");
    e->SetActive(false);
    auto* s = e->AddComponent<AudioSource>();
    s->clip = Clip("menu", 4.0f);
    s->loop = true;
    s->playOnAwake = true;
    world.Frame();
    EXPECT_FALSE(s->isPlaying());
    // Playback begins within this call, with no frame in between. By then the clip and loop flag
    // set on the inactive entity are in place.
    e->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, AudioSource_PauseHoldsAndUnPauseResumes) {
    AudioSource* s = Source("music", 10.0f);
    s->Play();
    world.RealSeconds(1.0, 0.1);
    s->Pause();
    world.RealSeconds(1.0, 0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_NEAR(s->time(), 1.0f, 1e-3);
    EXPECT_EQ(VoiceOf(*s)->state, VoiceState::Paused);
    s->UnPause();
    world.RealSeconds(1.0, 0.1);
    // One second before the pause and one after it make 2.0; the second spent paused does not
    // count.
    EXPECT_NEAR(s->time(), 2.0f, 1e-3);
    // Play always starts over.
    s->Play();
    // A frame of no length hands the restart to the voice without moving the clip on, so both
    // times can be compared with exactly 0.
    world.Frame(0.0);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_FLOAT_EQ(VoiceOf(*s)->position, 0.0f);
}

TEST_F(AudioTest, AudioSource_BadRequestsAreLoggedAndIgnored) {
    AudioSource* s = Source("quiet", 1.0f);
    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.log().Contains("AudioSource on 'quiet': nothing to play, no clip is set"));

    // The clip is set before the source is disabled, so a missing clip cannot be why Play is
    // refused this time.
    s->clip = Clip("c", 1.0f);
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.log().Contains("Play() ignored, the source is disabled"));

    // Enabled again, so the refusal below comes from the null clip alone.
    s->SetEnabled(true);
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.log().Contains("PlayOneShot() was given no clip"));
}

TEST_F(AudioTest, AudioClip_RejectsBadRateAndSamples) {
    // Create returns null for bad data instead of a clip, and the log gives the reason. Samples
    // are counted from 0, so the bad second value is reported as sample 1.
    EXPECT_EQ(AudioClip::Create("bad-rate", {0.0f}, 0), nullptr);
    EXPECT_TRUE(world.log().Contains("audio clip 'bad-rate': sample rate must be positive, got 0"));
    EXPECT_EQ(AudioClip::Create("bad-sample", {0.0f, std::nanf("")}, 100), nullptr);
    EXPECT_TRUE(world.log().Contains("audio clip 'bad-sample': sample 1 is not a finite number"));
    auto ok = AudioClip::Create("ok", std::vector<float>(2205), 22050);
    ASSERT_NE(ok, nullptr);
    // 2205 samples at 22050 a second last 0.1 second.
    EXPECT_FLOAT_EQ(ok->length(), 0.1f);
}

TEST_F(AudioTest, AudioSystem_NewBackendTakesOverWhatPlays) {
    AudioSource* s = Source("music", 10.0f, true);
    s->volume = 0.25f;
    s->Play();
    world.RealSeconds(1.0, 0.1);
    auto fresh = std::make_unique<NullAudioBackend>();
    // The plain pointer is taken before the move, because afterwards the system owns the backend
    // and fresh is empty.
    NullAudioBackend* next = fresh.get();
    system().SetBackend(std::move(fresh));
    // The new backend starts with nothing, so this frame has to give it the clip and a voice with
    // the same gain, loop flag and position. The clip goes on from 1.0 and does not start over:
    // 1.0 + 0.1 = 1.1.
    world.Frame(0.1);
    ASSERT_EQ(next->voiceCount(), 1u);
    const auto* v = next->FindVoice(system().MainVoiceOf(*s));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->state, VoiceState::Playing);
    EXPECT_FLOAT_EQ(v->gain, 0.25f);
    EXPECT_TRUE(v->loop);
    EXPECT_NEAR(v->position, 1.1f, 1e-3);
    EXPECT_EQ(next->clipCount(), 1u);
}

TEST_F(AudioTest, AudioSystem_ReleasesClipsNobodyHolds) {
    AudioSource* s = Source("fx", 0.2f);
    s->Play();
    world.Frame();
    EXPECT_EQ(backend().clipCount(), 1u);
    // The test keeps no pointer to the first clip, so replacing it here lets go of the source's
    // hold on it. If the backend kept it alive, the count below would be 2.
    s->clip = Clip("other", 0.2f);
    s->Play();  // the first clip is now held by nothing
    world.Frame();
    EXPECT_EQ(backend().clipCount(), 1u);
    // The count alone could not tell which clip was dropped, so the one left is checked by name.
    EXPECT_EQ(backend().FindClip(VoiceOf(*s)->clip)->name, "other");
}

}  // namespace
}  // namespace sky
