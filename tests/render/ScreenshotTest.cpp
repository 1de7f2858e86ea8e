/*
 * Saves a cleared framebuffer as a PNG and reads back its header and pixels, then checks that bad
 * requests fail, log the reason and leave no file behind.
 */
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "tests/render/RenderFixture.hpp"

using namespace sky;
using namespace sky::rendertest;

namespace {

class RenderScreenshot : public RenderFixture {};

TEST_F(RenderScreenshot, WritesAPngOfTheFramebuffer) {
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::filesystem::path file = world->dataDir() / "shot.png";
    ASSERT_TRUE(Screenshot::Capture(file.string(), width, height));

    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // A PNG opens with an 8-byte signature, then 4 bytes each for the first chunk's length and
    // type, so the big-endian width starts at byte 16 and the height at 20. The 24 bytes read are
    // just enough.
    auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), width);
    EXPECT_EQ(be32(20), height);

    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(Screenshot::ReadPixels(width, height, rgba));
    // The clear colour in bytes: 0.2, 0.4 and 0.6 of 255, give or take one for rounding.
    EXPECT_NEAR(rgba[0], 51, 1);
    EXPECT_NEAR(rgba[1], 102, 1);
    EXPECT_NEAR(rgba[2], 153, 1);
}

TEST_F(RenderScreenshot, FailuresSayWhatWentWrong) {
    struct Case {
        std::string file;
        int w, h;
        const char* said;
    };
    Log::SetQuiet(true);  // the errors are the point here
    const Case cases[] = {
        {"/nonexistent-folder/shot.png", 32, 32, "does not exist"},
        {(std::filesystem::temp_directory_path() / "skyhop-shot.png").string(), 0, 32, "size must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this, a message left by an earlier case could satisfy the check.
        world->log().Clear();
        EXPECT_FALSE(Screenshot::Capture(c.file, c.w, c.h));
        EXPECT_TRUE(world->log().Contains(c.said));
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
    // A 4 x 4 RGBA image needs 64 bytes, and only 10 are given.
    EXPECT_FALSE(Screenshot::WritePng((world->dataDir() / "short.png").string(), 4, 4, std::vector<std::uint8_t>(10)));
    EXPECT_TRUE(world->log().Contains("do not make a 4x4 RGBA image"));
    Log::SetQuiet(false);
}

}  // namespace
