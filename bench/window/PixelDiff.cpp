// Compares two screenshots of the same moment: how many pixels differ, by
// how much, and where (a picture of the differences when asked).
//   pixel_diff BEFORE.png AFTER.png [DIFF.png]
// Exit 0 when the pictures match within a step of rounding, 1 when they
// differ more, 2 when either cannot be read or their sizes differ.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pixel_diff BEFORE.png AFTER.png [DIFF.png]\n");
        return 2;
    }
    int w[2] = {0, 0}, h[2] = {0, 0}, n = 0;
    unsigned char* img[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        img[i] = stbi_load(argv[1 + i], &w[i], &h[i], &n, 3);
        if (!img[i]) {
            std::fprintf(stderr, "pixel_diff: cannot read %s: %s\n", argv[1 + i], stbi_failure_reason());
            return 2;
        }
    }
    if (w[0] != w[1] || h[0] != h[1]) {
        std::fprintf(stderr, "pixel_diff: %s is %dx%d, %s is %dx%d\n", argv[1], w[0], h[0], argv[2], w[1], h[1]);
        return 2;
    }
    const long pixels = static_cast<long>(w[0]) * h[0];
    // Up to two steps of 255 is rounding (blending order, 8-bit layers);
    // past sixteen a player could see it.
    long rounding = 0, visible = 0;
    int worst = 0;
    std::vector<unsigned char> diff(static_cast<std::size_t>(pixels) * 3, 0);
    for (long p = 0; p < pixels; ++p) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(img[0][p * 3 + c] - img[1][p * 3 + c]));
        worst = std::max(worst, d);
        if (d > 2) ++rounding;
        if (d > 16) ++visible;
        // Differences in red on a dimmed copy of the first picture.
        for (int c = 0; c < 3; ++c) diff[static_cast<std::size_t>(p * 3 + c)] = static_cast<unsigned char>(img[0][p * 3 + c] / 4);
        if (d > 2) diff[static_cast<std::size_t>(p * 3)] = static_cast<unsigned char>(std::min(255, 64 + d * 4));
    }
    std::printf("%s vs %s: %ld of %ld pixels differ by more than 2/255 (%.3f%%), %ld by more than 16 (%.3f%%); "
                "largest difference %d\n",
                argv[1], argv[2], rounding, pixels, 100.0 * static_cast<double>(rounding) / static_cast<double>(pixels),
                visible, 100.0 * static_cast<double>(visible) / static_cast<double>(pixels), worst);
    if (argc > 3 && !stbi_write_png(argv[3], w[0], h[0], 3, diff.data(), w[0] * 3))
        std::fprintf(stderr, "pixel_diff: cannot write %s\n", argv[3]);
    stbi_image_free(img[0]);
    stbi_image_free(img[1]);
    return rounding > 0 ? 1 : 0;
}
