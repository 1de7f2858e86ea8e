// What actually comes out: OpenAL's file writer records the mix to a WAV in
// real time, and the tests measure it. Mono, float samples and no limiter,
// so a level in the file is the gain the voice was given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Entity.hpp"
#include "platform/openal/OpenAlBackend.hpp"
#include "tests/platform/openal/RealFrames.hpp"
#include "tests/platform/openal/WavFile.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The writer's setup is read once per process: one folder per process, so
// parallel runs of this program do not write over each other.
class WaveWriterSetup : public ::testing::Environment {
public:
    // Empty until SetUp() assigns it, so folder() and wav() are of use only from then on. The
    // static inside the function is built on first call, whatever the order of the program's other
    // statics.
    static fs::path& folder() {
        static fs::path f;
        return f;
    }
    static fs::path wav() { return folder() / "out.wav"; }

    void SetUp() override {
        folder() = fs::temp_directory_path() / ("skyhop-openal-wave-" + std::to_string(getpid()));
        fs::create_directories(folder());
        std::ofstream conf(folder() / "alsoft.conf");
        conf << "[general]\ndrivers = wave\nchannels = mono\nfrequency = 44100\nsample-type = float32\n"
                "output-limiter = false\n[wave]\nfile = "
             << wav().string() << "\n";
        // Closing flushes the settings to disk before their path is put in the environment.
        conf.close();
        // Has to happen before the first CreateOpenAlBackend() of the process. An environment's
        // SetUp() runs ahead of every test, which gives that order. setenv copies the string, so
        // the temporary path may go.
        setenv("ALSOFT_CONF", (folder() / "alsoft.conf").c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");  // it would win over the file
    }
    void TearDown() override {
        // With an error code the removal reports a failure instead of throwing, and a folder left
        // behind fails no test.
        std::error_code ec;
        fs::remove_all(folder(), ec);
    }
};

// GoogleTest takes ownership of the object and deletes it. The variable exists only so that the
// registration runs during static initialisation, before main starts the tests.
[[maybe_unused]] ::testing::Environment* const kWaveWriter =
    ::testing::AddGlobalTestEnvironment(new WaveWriterSetup);

// Whole seconds of a whole number of cycles, so the loop has no seam.
std::shared_ptr<AudioClip> Sine(double hz, float seconds = 1.0f) {
    const int rate = 22050;
    // 0.2 s gives 4410 samples, which hold 88 whole cycles of 440 Hz.
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::Create("sine", std::move(s), rate);
}

class OpenAlWaveOutput : public ::testing::Test {
protected:
    // The listener's volume and pause are static and outlive a TestWorld, so they are reset on
    // both sides of a test, even one that stops at a failed ASSERT.
    OpenAlWaveOutput() { AudioListener::Reset(); }
    ~OpenAlWaveOutput() override { AudioListener::Reset(); }

    // Opens the writer for `world`; the file's time 0 is about now.
    static bool Open(TestWorld& world) {
        std::unique_ptr<AudioBackend> b = CreateOpenAlBackend();
        if (!b) return false;
        world.engine().System<AudioSystem>().SetBackend(std::move(b));
        return true;
    }
    // Swapping the device out closes it, which completes the file.
    static WavFile Close(TestWorld& world) {
        world.engine().System<AudioSystem>().SetBackend(nullptr);
        std::string error;
        std::optional<WavFile> w = WavFile::Read(WaveWriterSetup::wav(), error);
        if (!w) ADD_FAILURE() << error;
        // A failed read is recorded and yields an empty WavFile with no channels, so callers
        // assert on channels() or seconds() before they measure.
        return w.value_or(WavFile{});
    }
    static AudioSource* Source(TestWorld& world, std::shared_ptr<AudioClip> clip, float volume) {
        AudioSource* s = world.Create("Source")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->volume = volume;
        // The tests' sines last 1 s and the phases test records for more than 1.2 s, so a source
        // that did not loop would fall silent before the end.
        s->loop = true;
        return s;
    }
};

TEST_F(OpenAlWaveOutput, OpenAlBackend_SoundsAtTheModelsGainAndPitch) {
    struct Case {
        float volume;
        float listenerVolume;
        float pitch;
        double hz;         // what should come out
        double amplitude;  // volume × listener volume of a full-scale sine
    };
    // The third case multiplies both volumes, 0.8 × 0.5 = 0.4, and the fourth plays 440 Hz at
    // pitch 1.5, which gives 660 Hz. The cases share one file path, so each is closed and read
    // before the next opens the writer.
    const Case cases[] = {
        {0.5f, 1.0f, 1.0f, 440, 0.5},
        {1.0f, 0.5f, 1.0f, 440, 0.5},
        {0.8f, 0.5f, 1.0f, 440, 0.4},
        {0.5f, 1.0f, 1.5f, 660, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " listener " << c.listenerVolume << " pitch "
                                          << c.pitch);
        TestWorld world;
        AudioListener::volume = c.listenerVolume;
        ASSERT_TRUE(Open(world)) << "the wave writer should open";
        AudioSource* s = Source(world, Sine(440), c.volume);
        s->pitch = c.pitch;
        s->Play();
        RealFrames(world, 0.4);
        WavFile wav = Close(world);
        ASSERT_EQ(wav.channels(), 1);
        ASSERT_GE(wav.seconds(), 0.35);

        // The window leaves out the start of playback and ends at the length asserted just above,
        // so it never reaches past the recording.
        const double from = 0.1, to = 0.35;
        EXPECT_NEAR(wav.Tone(c.hz, from, to), c.amplitude, 0.05 * c.amplitude);
        EXPECT_LT(wav.Tone(c.hz == 440 ? 660 : 440, from, to), 0.01) << "nothing at the other pitch";
        // A sine of amplitude A has a root mean square of A / √2, so 0.5 gives about 0.354. Rms
        // takes in all frequencies, so a stray sound that both Tone checks miss would still show
        // here.
        EXPECT_NEAR(wav.Rms(from, to), c.amplitude / std::numbers::sqrt2, 0.05 * c.amplitude)
            << "nothing else in the mix";
    }
}

TEST_F(OpenAlWaveOutput, OpenAlBackend_PauseAndListenerVolumeSilenceAllButTheExempt) {
    TestWorld world;
    ASSERT_TRUE(Open(world));
    // Taken right after the writer opens, so that seconds since `opened` can stand for seconds in
    // the file. Work put between the two would shift every window below.
    const Clock::time_point opened = Clock::now();
    AudioSource* game = Source(world, Sine(440), 0.4f);
    AudioSource* menu = Source(world, Sine(660), 0.4f);
    menu->ignoreListenerPause = true;
    game->Play();
    menu->Play();

    struct Phase {
        const char* what;
        bool pause;
        float listenerVolume;
        double game, menu;  // expected amplitudes
        // Filled in while recording and read after Close(), when the file can be measured.
        double start = 0, end = 0;
    };
    Phase phases[] = {
        {"both play", false, 1.0f, 0.4, 0.4},
        {"paused: only the exempt source", true, 1.0f, 0.0, 0.4},
        {"listener volume 0: silence", false, 0.0f, 0.0, 0.0},
        {"volume back: both again", false, 1.0f, 0.4, 0.4},
    };
    for (Phase& p : phases) {
        AudioListener::pause = p.pause;
        AudioListener::volume = p.listenerVolume;
        // One frame passes the new pause and volume on before the phase's start is stamped, so the
        // window does not begin under the old state.
        world.Frame();
        p.start = std::chrono::duration<double>(Clock::now() - opened).count();
        RealFrames(world, 0.3);
        p.end = std::chrono::duration<double>(Clock::now() - opened).count();
    }
    WavFile wav = Close(world);
    ASSERT_EQ(wav.channels(), 1);
    ASSERT_GE(wav.seconds(), phases[3].end - 0.1);

    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        // Leave room for the device's mixing latency at both edges.
        const double from = p.start + 0.08, to = p.end - 0.05;
        EXPECT_NEAR(wav.Tone(440, from, to), p.game, 0.03);
        EXPECT_NEAR(wav.Tone(660, from, to), p.menu, 0.03);
        // The two Tone checks see only their own frequencies, so silence is also checked over the
        // whole signal.
        if (p.game == 0 && p.menu == 0) {
            EXPECT_LT(wav.Rms(from, to), 0.005);
        }
    }
}

TEST_F(OpenAlWaveOutput, OpenAlBackend_OneShotSoundsOnceOnTopAtItsScale) {
    TestWorld world;
    ASSERT_TRUE(Open(world));
    const Clock::time_point opened = Clock::now();
    AudioSource* s = Source(world, Sine(660), 0.5f);
    s->Play();
    // The shot's scale multiplies the source's volume, hence 0.25 for the 440 Hz tone. The two
    // clips differ in pitch so that each can be measured alone in the same stretch of file.
    s->PlayOneShot(Sine(440, 0.2f), 0.5f);
    world.Frame();
    const double start = std::chrono::duration<double>(Clock::now() - opened).count();
    RealFrames(world, 0.5);
    // The source loops, yet its 0.2 s shot must be over and dropped from the count after 0.5 s.
    EXPECT_EQ(s->oneShotCount(), 0);
    WavFile wav = Close(world);
    ASSERT_GE(wav.seconds(), start + 0.45);

    EXPECT_NEAR(wav.Tone(440, start + 0.05, start + 0.15), 0.25, 0.02) << "volume 0.5 × scale 0.5";
    EXPECT_NEAR(wav.Tone(660, start + 0.05, start + 0.15), 0.5, 0.02) << "the main clip goes on beside it";
    // The window opens about 0.1 s after the 0.2 s shot should have ended, which leaves room for
    // latency.
    EXPECT_LT(wav.Tone(440, start + 0.3, start + 0.45), 0.005) << "the shot ends by itself";
    EXPECT_NEAR(wav.Tone(660, start + 0.3, start + 0.45), 0.5, 0.02);
}

}  // namespace
}  // namespace sky
