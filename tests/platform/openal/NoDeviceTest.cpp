// No sound device at all: OpenAL is told to use a driver that does not exist,
// the way a machine without a sound card leaves it with nothing to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Entity.hpp"
#include "platform/openal/OpenAlBackend.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(OpenAlNoDevice, CreateOpenAlBackend_ReturnsNullAndSaysSoOnce) {
    setenv("ALSOFT_DRIVERS", "skyhop-no-such-driver", 1);
    TestWorld world;
    std::unique_ptr<AudioBackend> out = CreateOpenAlBackend();
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(world.log().Count("no sound device: running silent"), 1);
    EXPECT_EQ(world.log().lines().size(), 1u) << "one line, nothing more";

    // The caller keeps the null output and the game's sounds still play in the model.
    AudioSystem& system = world.engine().System<AudioSystem>();
    system.SetBackend(std::move(out));
    EXPECT_EQ(system.backend().name(), "null");
    AudioSource* s = world.Create("Click")->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("click", std::vector<float>(2205, 0.5f), 22050);
    s->Play();
    world.Frame();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(static_cast<NullAudioBackend&>(system.backend()).playingCount(), 1u);
}

}  // namespace
}  // namespace sky
