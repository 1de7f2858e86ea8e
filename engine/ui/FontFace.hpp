#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace sky {

// One TrueType face read from a file: how wide each character is and how
// tall a line is at a pixel size, without drawing anything. The renderer
// draws its glyphs from the same face, so what the interface measures
// without a renderer is what the renderer shows.
class FontFace {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Metrics {
        float ascent = 0;   // pixels above the baseline
        float descent = 0;  // pixels below it (positive)
        float lineGap = 0;
    };
    enum class LoadResult { Ok, Unreadable, NotAFont };

    FontFace();
    ~FontFace();
    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;

    LoadResult Load(const std::string& path);
    bool loaded() const { return info_ != nullptr; }

    // Sizes are em sizes, as type sizes usually are.
    float ScaleFor(int pixelSize) const;
    Metrics MetricsAt(int pixelSize) const;
    // A character the face lacks shows as '?'.
    int GlyphIndex(char32_t codepoint) const;
    float Advance(char32_t codepoint, int pixelSize) const;
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    const stbtt_fontinfo* info() const { return info_.get(); }

    // The game's own faces (0 regular, 1 bold), read once on first use; an
    // unreadable file leaves that face unloaded and says so once.
    static const FontFace& Default(int face);

private:
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    // Layout asks for the same advances over and over; the cmap lookup is not free.
    mutable std::unordered_map<std::uint64_t, float> advances_;
};

}  // namespace sky
