// No sound device, and the sound library with plenty to say about it: its
// own output driver is pointed at a device that exists nowhere, so both it
// and the system sound layer under it print their error lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/openal/OpenAlBackend.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(OpenAlQuietNoDevice, CreateOpenAlBackend_ShowsOurOneLineAndLogsTheLibrarysOwn) {
    const std::filesystem::path conf =
        std::filesystem::temp_directory_path() / ("skyhop-openal-quiet-" + std::to_string(getpid()) + ".conf");
    std::ofstream(conf) << "[alsa]\ndevice = skyhop-no-such-device\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    TestWorld world;

    testing::internal::CaptureStderr();
    std::unique_ptr<AudioBackend> out = CreateOpenAlBackend();
    const std::string terminal = testing::internal::GetCapturedStderr();
    std::filesystem::remove(conf);

    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(terminal.find("skyhop-no-such-device"), std::string::npos) << "the terminal got:\n" << terminal;
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
    EXPECT_EQ(world.log().Count("no sound device: running silent"), 1);
    EXPECT_GE(world.log().Count("sound library: "), 1) << "the library's detail is kept in the log";
    EXPECT_TRUE(world.log().Contains("skyhop-no-such-device"));
}

}  // namespace
}  // namespace sky
