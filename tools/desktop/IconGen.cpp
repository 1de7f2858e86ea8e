// Draws the game's icon, a white plane banking across a sky-blue tile, into
// hicolor PNGs: skyhop-icons OUT_DIR SIZE... writes
// OUT_DIR/hicolor/SIZExSIZE/apps/skyhop.png for each size.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct P {
    float x, y;
};

using Polygon = std::vector<P>;

// The plane seen from above, nose up, in a unit box around the origin.
const std::array<Polygon, 3> kPlane = {{
    // wings, swept a little
    {{-0.06f, 0.10f}, {0.06f, 0.10f}, {0.44f, -0.03f}, {0.44f, -0.10f}, {0.06f, -0.06f}, {-0.06f, -0.06f},
     {-0.44f, -0.10f}, {-0.44f, -0.03f}},
    // tail plane
    {{-0.04f, -0.25f}, {0.04f, -0.25f}, {0.18f, -0.32f}, {0.18f, -0.37f}, {0.04f, -0.35f}, {-0.04f, -0.35f},
     {-0.18f, -0.37f}, {-0.18f, -0.32f}},
    // fuselage as a slim hexagon with a pointed nose
    {{0.0f, 0.42f}, {0.06f, 0.30f}, {0.06f, -0.30f}, {0.0f, -0.40f}, {-0.06f, -0.30f}, {-0.06f, 0.30f}},
}};

bool Inside(const Polygon& poly, P p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P& a = poly[i];
        const P& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Icon space (0..1, y down) to the plane's own space: turned to fly towards
// the upper right, a little smaller than the tile.
bool OnPlane(float u, float v, float dx = 0, float dy = 0) {
    const float angle = 0.7854f;  // 45 degrees
    float x = (u - 0.5f - dx) / 0.82f, y = -(v - 0.5f - dy) / 0.82f;
    float px = x * std::cos(angle) - y * std::sin(angle);
    float py = x * std::sin(angle) + y * std::cos(angle);
    for (const Polygon& poly : kPlane)
        if (Inside(poly, {px, py})) return true;
    return false;
}

bool OnTile(float u, float v) {
    const float r = 0.18f, lo = 0.02f, hi = 0.98f;
    float cx = std::clamp(u, lo + r, hi - r), cy = std::clamp(v, lo + r, hi - r);
    float dx = u - cx, dy = v - cy;
    return u >= lo && u <= hi && v >= lo && v <= hi && dx * dx + dy * dy <= r * r;
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Sample(float u, float v) {
    if (!OnTile(u, v)) return {};
    // Sky from light at the top to deep blue at the bottom, with a band of sea.
    Rgba c{0.44f - 0.22f * v, 0.74f - 0.26f * v, 0.98f - 0.10f * v, 1};
    if (v > 0.80f) c = {0.07f, 0.36f, 0.62f, 1};
    if (OnPlane(u, v, 0.035f, 0.045f)) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.65f, 1};  // shadow
    if (OnPlane(u, v)) c = {1, 1, 1, 1};
    return c;
}

std::vector<unsigned char> Draw(int size) {
    // 4×4 samples a pixel, so the 16-pixel icon still reads as a plane.
    const int n = 4;
    std::vector<unsigned char> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    Rgba s = Sample((x + (sx + 0.5f) / n) / size, (y + (sy + 0.5f) / n) / size);
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                }
            unsigned char* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            auto byte = [](float f) { return static_cast<unsigned char>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
            // Colour un-premultiplied by coverage, coverage as alpha.
            p[0] = byte(sum.a > 0 ? sum.r / sum.a : 0);
            p[1] = byte(sum.a > 0 ? sum.g / sum.a : 0);
            p[2] = byte(sum.a > 0 ? sum.b / sum.a : 0);
            p[3] = byte(sum.a / (n * n));
        }
    }
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "%s: icon size %s: expected a number of pixels from 8 to 1024\n", argv[0], argv[i]);
            return 2;
        }
        std::filesystem::path dir = out / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::vector<unsigned char> px = Draw(size);
        std::filesystem::path file = dir / "skyhop.png";
        if (!stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            return 1;
        }
    }
    return 0;
}
