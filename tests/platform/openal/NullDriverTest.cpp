// The sound output on OpenAL's null driver: a real device that mixes in real
// time and throws the result away. OpenAL reads its driver choice once per
// process, so this program only ever uses that driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "platform/openal/OpenAlBackend.hpp"
#include "tests/platform/openal/RealFrames.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using VoiceState = AudioBackend::VoiceState;

// Makes a full-scale mono tone at 22050 Hz. The sample count is cut to a whole number: 0.25 s
// gives 5512 samples, not 5512.5.
std::shared_ptr<AudioClip> Sine(const char* name, float seconds, double hz = 440) {
    const int rate = 22050;
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::Create(name, std::move(s), rate);
}

class OpenAlNullDriver : public ::testing::Test {
protected:
    // The driver choice has to be in the environment before a test opens its first device. The
    // listener's pause is static and would carry over from one test to the next, so it is reset on
    // both sides of each test.
    OpenAlNullDriver() {
        setenv("ALSOFT_DRIVERS", "null", 1);
        AudioListener::Reset();
    }
    ~OpenAlNullDriver() override { AudioListener::Reset(); }

    AudioSystem& system() { return world.engine().System<AudioSystem>(); }

    // Opens the device and hands it to the audio model.
    OpenAlBackend* Open() {
        // Returns null and leaves the current backend in place when no device opens. Otherwise
        // ownership goes to the audio system, and the raw pointer is good only while that backend
        // stays installed.
        std::unique_ptr<AudioBackend> b = CreateOpenAlBackend();
        if (!b) return nullptr;
        auto* raw = static_cast<OpenAlBackend*>(b.get());
        system().SetBackend(std::move(b));
        return raw;
    }

    AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip, bool loop) {
        AudioSource* s = world.Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }

    // Both helpers ask the backend about the voice the model uses for this source, so they show
    // what the output is doing rather than what the model believes.
    VoiceState StateOf(const AudioSource& s) { return system().backend().State(system().MainVoiceOf(s)); }
    float PositionOf(const AudioSource& s) { return system().backend().Position(system().MainVoiceOf(s)); }

    TestWorld world;
};

TEST_F(OpenAlNullDriver, OpenAlBackend_MirrorsPlayPauseStopAndOneShots) {
    OpenAlBackend* out = Open();
    ASSERT_NE(out, nullptr) << "the null driver should always open";
    EXPECT_EQ(out->name(), "openal");
    EXPECT_FALSE(out->deviceName().empty());
    EXPECT_TRUE(world.log().Contains("sound output:"));

    AudioSource* music = Source("Music", Sine("music", 1.0f), true);
    music->volume = 0.5f;
    AudioSource* dialog = Source("Dialog", Sine("dialog", 0.25f), false);
    // Exempts the dialog from the global pause used further down.
    dialog->ignoreListenerPause = true;
    music->Play();
    dialog->Play();
    world.Frame();
    EXPECT_EQ(StateOf(*music), VoiceState::Playing);
    EXPECT_EQ(StateOf(*dialog), VoiceState::Playing);
    EXPECT_EQ(out->voiceCount(), 2u);
    EXPECT_EQ(out->sourceCount(), 2u);
    EXPECT_EQ(out->clipCount(), 2u);

    // The device moves on by itself, in real time.
    RealFrames(world, 0.1);
    // Half of the 0.1 s waited is enough to prove movement and leaves room for a device that
    // advances in blocks.
    EXPECT_GT(PositionOf(*music), 0.05f);

    // A one-shot gets a voice of its own beside the source's main voice, which takes the count
    // from two to three.
    music->PlayOneShot(Sine("click", 0.5f, 880), 0.5f);
    world.Frame();
    EXPECT_EQ(out->voiceCount(), 3u);

    // The global pause holds the music and its one-shot, not the exempt dialog.
    AudioListener::pause = true;
    world.Frame();
    EXPECT_EQ(StateOf(*music), VoiceState::Paused);
    EXPECT_EQ(StateOf(*dialog), VoiceState::Playing);
    // Read once the pause has reached the device; another 50 ms of real time must then leave it
    // unchanged.
    float held = PositionOf(*music);
    RealFrames(world, 0.05);
    EXPECT_FLOAT_EQ(PositionOf(*music), held);

    AudioListener::pause = false;
    world.Frame();
    EXPECT_EQ(StateOf(*music), VoiceState::Playing);
    EXPECT_NEAR(PositionOf(*music), held, 0.03f) << "a held loop resumes where it stopped";

    // Stop ends the one-shot as well. The main voices of music and dialog remain, so three voices
    // become two.
    music->Stop();
    world.Frame();
    EXPECT_EQ(StateOf(*music), VoiceState::Stopped);
    EXPECT_EQ(out->voiceCount(), 2u) << "the stopped one-shot's voice is freed";

    // The dialog runs out on the device and in the model alike.
    RealFrames(world, 0.25);
    // The dialog lasts 0.25 s and the waits so far add up to at least 0.4 s, so it is over on both
    // sides.
    EXPECT_FALSE(dialog->isPlaying());
    EXPECT_EQ(StateOf(*dialog), VoiceState::Stopped);

    // The clips were moved into the sources, so the test holds no reference of its own and the
    // clip count can fall to zero with the entities.
    Destroy(&music->entity());
    Destroy(&dialog->entity());
    world.Frame();
    world.Frame();
    EXPECT_EQ(out->voiceCount(), 0u);
    EXPECT_EQ(out->sourceCount(), 0u);
    EXPECT_EQ(out->clipCount(), 0u) << "clips nobody holds are released";
    EXPECT_EQ(out->errorCount(), 0);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

// What the model relies on when it seeks, holds and resumes voices.
TEST_F(OpenAlNullDriver, OpenAlBackend_KeepsTheVoiceContractAtTheEdges) {
    OpenAlBackend* out = Open();
    ASSERT_NE(out, nullptr);
    AudioBackend& b = *out;
    std::shared_ptr<AudioClip> second = Sine("second", 1.0f);
    AudioBackend::ClipId clip = b.UploadClip(*second);
    // Zero is never a valid id here, for clips or for voices.
    ASSERT_NE(clip, 0u);
    AudioBackend::VoiceId v = b.CreateVoice();
    ASSERT_NE(v, 0u);
    b.SetClip(v, clip);

    {
        SCOPED_TRACE("a position set before Play is where it starts");
        // The clip is one second long, so this starts a quarter of a second before its end. The
        // position is exact while stopped; once playing, the check allows 0.03 s for the device
        // moving on.
        b.SetPosition(v, 0.75f);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        EXPECT_NEAR(b.Position(v), 0.75f, 1e-3f);
        b.Play(v);
        EXPECT_EQ(b.State(v), VoiceState::Playing);
        EXPECT_NEAR(b.Position(v), 0.75f, 0.03f);
    }
    {
        SCOPED_TRACE("a clip that ran out on the device stays over through pause and play");
        // Only 0.25 s of the clip was left, so 0.35 s takes it past its end.
        RealFrames(world, 0.35);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        // Pause and Play must not restart a finished clip, or the model would hear it twice after
        // a global pause. Only Stop rewinds it.
        b.Pause(v);
        b.Play(v);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        b.Stop(v);
        b.Play(v);
        EXPECT_EQ(b.State(v), VoiceState::Playing) << "after a stop it plays from the start";
        EXPECT_LT(b.Position(v), 0.03f);
    }
    {
        SCOPED_TRACE("a loop's position past the end goes round the clip");
        b.SetLoop(v, true);
        // Two whole rounds of the one-second clip drop out: 2.25 s becomes 0.25 s.
        b.SetPosition(v, 2.25f);
        EXPECT_NEAR(b.Position(v), 0.25f, 0.03f);
        b.Pause(v);
        EXPECT_EQ(b.State(v), VoiceState::Paused);
        b.SetPosition(v, 0.5f);
        EXPECT_NEAR(b.Position(v), 0.5f, 1e-3f) << "a paused voice takes a seek at once";
        b.Play(v);
        EXPECT_EQ(b.State(v), VoiceState::Playing);
    }
    {
        SCOPED_TRACE("seeking a one-time clip to its end ends it");
        b.SetLoop(v, false);
        // Without the loop, 5 s is not wrapped but taken as past the end, and Play alone does not
        // bring the clip back.
        b.SetPosition(v, 5.0f);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        b.Play(v);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
    }
    {
        SCOPED_TRACE("releasing a clip a voice plays detaches it");
        // Stop clears the finished state left by the seek, so that Play really starts the voice
        // and the release hits a clip in use.
        b.Stop(v);
        b.Play(v);
        b.ReleaseClip(clip);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        b.Play(v);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        EXPECT_EQ(out->clipCount(), 0u);
    }
    {
        SCOPED_TRACE("an empty clip and unknown ids are harmless");
        // A clip with no samples still gets a valid id. Looping and seeking in it is the hard
        // case, since there is no length to wrap the position by.
        std::shared_ptr<AudioClip> empty = AudioClip::Create("empty", {}, 22050);
        AudioBackend::ClipId e = b.UploadClip(*empty);
        EXPECT_NE(e, 0u);
        b.SetClip(v, e);
        b.SetLoop(v, true);
        b.SetPosition(v, 1.0f);
        b.Play(v);
        // 0 is the empty id and 9999 was not handed out; commands on them do nothing, and queries
        // answer Stopped and 0.
        for (AudioBackend::VoiceId bad : {0u, 9999u}) {
            b.SetGain(bad, 1);
            b.Play(bad);
            b.SetPosition(bad, 1);
            EXPECT_EQ(b.State(bad), VoiceState::Stopped);
            EXPECT_EQ(b.Position(bad), 0.0f);
        }
        // An unknown clip id leaves the voice with nothing to play.
        b.SetClip(v, 9999);
        EXPECT_EQ(b.State(v), VoiceState::Stopped);
        b.ReleaseClip(9999);
        b.DestroyVoice(9999);
    }
    {
        SCOPED_TRACE("out-of-range gain and pitch are clamped, not refused");
        // Nothing is read back here; the error counts at the end of the test show that the device
        // was not given a value it refuses.
        b.SetGain(v, 7);
        b.SetGain(v, -1);
        b.SetGain(v, std::nanf(""));
        b.SetPitch(v, 0);
        b.SetPitch(v, 100);
    }
    b.DestroyVoice(v);
    EXPECT_EQ(out->voiceCount(), 0u);
    EXPECT_EQ(out->errorCount(), 0);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

TEST_F(OpenAlNullDriver, OpenAlBackend_GoesOnSilentlyWhenTheDeviceHasNoMoreVoices) {
    OpenAlBackend* out = Open();
    ASSERT_NE(out, nullptr);
    AudioBackend& b = *out;
    std::shared_ptr<AudioClip> tone = Sine("tone", 0.5f);
    AudioBackend::ClipId clip = b.UploadClip(*tone);

    std::vector<AudioBackend::VoiceId> voices;
    // CreateVoice goes on handing out ids after the device runs out, so voices grows to 400 while
    // sourceCount() stops at the device's limit. The shortage is logged once, not for each voice
    // that misses out.
    for (int i = 0; i < 400; ++i) voices.push_back(b.CreateVoice());
    ASSERT_LT(out->sourceCount(), voices.size()) << "the device should run out before 400 voices";
    EXPECT_GT(out->sourceCount(), 32u);
    EXPECT_EQ(world.log().Count("no more voices"), 1);

    // A voice past the limit still keeps its state for the model.
    AudioBackend::VoiceId silent = voices.back();
    b.SetClip(silent, clip);
    // With no device source behind this voice, its state and position have to come from what the
    // backend itself keeps.
    b.SetPosition(silent, 0.25f);
    b.Play(silent);
    EXPECT_EQ(b.State(silent), VoiceState::Playing);
    EXPECT_NEAR(b.Position(silent), 0.25f, 1e-3f);
    b.Pause(silent);
    EXPECT_EQ(b.State(silent), VoiceState::Paused);
    b.Stop(silent);
    EXPECT_EQ(b.State(silent), VoiceState::Stopped);

    for (AudioBackend::VoiceId v : voices) b.DestroyVoice(v);
    EXPECT_EQ(out->sourceCount(), 0u);
    // The earlier voices gave their sources back, so this one gets a real source again instead of
    // being silent.
    AudioBackend::VoiceId again = b.CreateVoice();
    EXPECT_EQ(out->sourceCount(), 1u) << "freed device voices are there for new sounds";
    b.DestroyVoice(again);
    EXPECT_EQ(out->errorCount(), 0);
}

TEST_F(OpenAlNullDriver, OpenAlBackend_SwapsWithoutLosingWhatPlays) {
    ASSERT_NE(Open(), nullptr);
    AudioSource* engine = Source("Engine", Sine("engine", 1.0f), true);
    engine->Play();
    // Lets the loop get going, so the swap happens in the middle of playback.
    RealFrames(world, 0.05);
    ASSERT_EQ(StateOf(*engine), VoiceState::Playing);

    // A second device opens while the first is still live, as a swap does.
    std::unique_ptr<AudioBackend> next = CreateOpenAlBackend();
    ASSERT_NE(next, nullptr);
    auto* second = static_cast<OpenAlBackend*>(next.get());
    // The new backend knows none of the old voices; after one frame the model has set up the
    // engine's voice on it again, hence a count of one.
    system().SetBackend(std::move(next));
    world.Frame();
    EXPECT_EQ(StateOf(*engine), VoiceState::Playing);
    EXPECT_EQ(second->voiceCount(), 1u);

    // Passing null puts the silent backend in place, and the looping engine must carry on there
    // too. The cast below relies on the name being "null".
    system().SetBackend(nullptr);
    world.Frame();
    EXPECT_EQ(system().backend().name(), "null");
    EXPECT_EQ(static_cast<NullAudioBackend&>(system().backend()).playingCount(), 1u);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0) << "both devices closed cleanly";
}

}  // namespace
}  // namespace sky
