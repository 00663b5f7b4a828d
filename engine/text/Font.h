#pragma once
// A TrueType font baked once into a signed-distance-field atlas: one bake serves every size (the atlas is sampled
// scaled) and gives outlines for free (a lower threshold on the same field). Metrics are in em units (1 = the font
// size), y up from the baseline. Pure CPU: the renderer uploads atlas() as a one-channel texture.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::text {

// One baked glyph. The quad (including the field's padding) sits at pen + offset with the given size; the atlas
// texture coordinates put v = 0 at the atlas's first (top) row.
struct Glyph {
    char32_t codepoint = 0;
    // Pen advance to the next glyph.
    float advance = 0.0f;
    // The quad's lower-left corner relative to the pen on the baseline.
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    // Texture coordinates of the quad's lower-left and upper-right corners.
    glm::vec2 uvLowerLeft{0.0f};
    glm::vec2 uvUpperRight{0.0f};

    bool visible() const noexcept { return size.x > 0.0f && size.y > 0.0f; }
};

// The baked field: one byte per texel, rows top to bottom; 128 lies on the outline, higher is inside.
struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class Font {
public:
    static constexpr std::string_view DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // What to bake: the file, the em size in atlas texels, the field's reach outside each glyph (texels; it bounds
    // the widest outline), and the code points beyond printable ASCII.
    struct Options {
        std::filesystem::path path{std::string(DEFAULT_PATH)};
        float bakeSize = 48.0f;
        int padding = 8;
        std::u32string extraCodepoints = U"\u00D7\u00B7\u2022\u2026\u00A9\uFFFD";

        bool operator==(const Options&) const = default;
    };

    // Reads and bakes the file; logs a warning and answers null when it is missing or not a usable font. A
    // FontPrefetch of the same options hands over its bake instead.
    static std::unique_ptr<Font> Load(const Options& options);
    // Bakes from a font file's bytes; null (with a warning) when they are not a usable font.
    static std::unique_ptr<Font> FromBytes(std::span<const std::uint8_t> bytes, const Options& options);

    // Above the baseline (positive) and below it (negative), as the font's designers set them.
    float ascent() const noexcept { return _ascent; }
    float descent() const noexcept { return _descent; }
    // Baseline to baseline.
    float lineHeight() const noexcept { return _lineHeight; }
    bool HasGlyph(char32_t codepoint) const noexcept { return Find(codepoint) != nullptr; }
    // The glyph, else the glyph of '?' (tabs read as spaces); never fails.
    const Glyph& GetGlyph(char32_t codepoint) const noexcept;
    // The pair's kerning adjustment, added to the first glyph's advance (usually zero or negative).
    float Kerning(char32_t first, char32_t second) const noexcept;
    const FontAtlas& atlas() const noexcept { return _atlas; }
    // How far the field's value (0..1) falls per em outwards across an edge: an outline of w em is drawn down to
    // 0.5 - w * distancePerEm().
    float distancePerEm() const noexcept { return _distancePerEm; }
    // The widest outline the field can show, in em.
    float maxOutline() const noexcept { return _maxOutline; }

    // A bake and the warnings it has to log, kept apart so that a bake done early can log them when taken.
    struct Baked;

private:
    friend class FontPrefetch;
    static Baked Bake(const Options& options);
    static Baked BakeBytes(std::span<const std::uint8_t> bytes, const Options& options);

    Font() = default;
    const Glyph* Find(char32_t codepoint) const noexcept;

    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineHeight = 0.0f;
    float _distancePerEm = 0.0f;
    float _maxOutline = 0.0f;
    std::vector<Glyph> _glyphs;
    // Index into _glyphs for each ASCII code point (-1: none), and the other code points sorted.
    int _ascii[128];
    std::vector<std::pair<char32_t, int>> _others;
    // Nonzero kerning pairs as (first << 32 | second), sorted.
    std::vector<std::pair<std::uint64_t, float>> _kerning;
    Glyph _empty;
    FontAtlas _atlas;
};

// Bakes a font on a worker thread from the moment it is made, so that the start-up's other work hides the bake: the
// first Font::Load of the same options takes the font (and logs what baking it would have logged) instead of
// baking again. One prefetch at a time; a second, while the first lives, bakes nothing. Destroyed untaken, it waits
// for its worker and drops the font.
class FontPrefetch {
public:
    explicit FontPrefetch(const Font::Options& options);
    ~FontPrefetch();
    FontPrefetch(const FontPrefetch&) = delete;
    FontPrefetch& operator=(const FontPrefetch&) = delete;

    // Whether this one is baking (false when another prefetch was already under way or no thread could start).
    bool active() const noexcept { return _active; }

private:
    bool _active = false;
};

}  // namespace engine::text
