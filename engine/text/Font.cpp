/*
 * Turns a TrueType font into a distance-field atlas with a table of glyph metrics, and answers
 * lookups from the result. Load() takes a matching bake from the prefetch or runs Bake(), which
 * reads the file and passes its bytes to BakeBytes(). There the glyph list is fixed first, then
 * the fields are made on several threads, packed into shelves, copied into the atlas and freed,
 * and the kerning pairs are gathered last. Find() and Kerning() rely on the sorted order that
 * baking leaves behind. Load() and FontPrefetch share one prefetch slot, guarded by its mutex.
 */
#include "engine/text/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

constexpr int ATLAS_WIDTH = 512;
constexpr unsigned char ON_EDGE = 128;

// A glyph's field bitmap while the atlas is packed.
struct Bitmap {
    int glyphIndex = 0;
    int width = 0, height = 0;
    int xoff = 0, yoff = 0;
    int x = 0, y = 0;
    unsigned char* pixels = nullptr;
};

bool LooksLikeFont(std::span<const std::uint8_t> bytes) {
    // stb_truetype trusts its input, so only well-formed headers reach it.
    if (bytes.size() < 12) return false;
    // The answer is 0 for a single font with a known tag. An unknown tag gives -1 and a font
    // collection gives the offset of its first font, so both are refused.
    return stbtt_GetFontOffsetForIndex(bytes.data(), 0) == 0;
}

// Shelf packing, tallest first: the glyphs are few and similar, so this is within a few percent of optimal.
int PackShelves(std::vector<Bitmap>& bitmaps) {
    // Pointers are sorted rather than the bitmaps themselves, because BakeBytes() matches bitmaps
    // to fontGlyphs by index. Glyphs without pixels, such as the space, take no room.
    std::vector<Bitmap*> order;
    order.reserve(bitmaps.size());
    for (Bitmap& b : bitmaps)
        if (b.pixels) order.push_back(&b);
    std::stable_sort(order.begin(), order.end(),
                     [](const Bitmap* a, const Bitmap* b) { return a->height > b->height; });
    int x = 1, y = 1, shelf = 0;
    for (Bitmap* b : order) {
        // One texel stays free around each glyph, so that sampling at its edge does not pick up a
        // neighbour. With glyphs 60 wide, x runs 1, 62, up to 428 for the eighth; the ninth would
        // need 489 + 61 = 550 texels and opens a new shelf.
        if (x + b->width + 1 > ATLAS_WIDTH) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        b->x = x;
        b->y = y;
        x += b->width + 1;
        shelf = std::max(shelf, b->height);
    }
    // The height doubles from 16 until the last shelf and its gap fit: y = 61 with a shelf of 60
    // needs 122 rows and gets 128.
    int height = 16;
    while (height < y + shelf + 1) height *= 2;
    return height;
}

}  // namespace

struct Font::Baked {
    std::unique_ptr<Font> font;
    std::vector<std::string> warnings;
};

namespace {

// The one prefetch under way, if any, and its bake.
struct Prefetched {
    std::mutex mutex;
    // Stays true after Load() has taken the bake, until the owning FontPrefetch is destroyed. A
    // taken bake shows as an invalid future instead.
    bool active = false;
    Font::Options options;
    std::future<Font::Baked> bake;
};

Prefetched& Prefetch() {
    static Prefetched prefetched;
    return prefetched;
}

}  // namespace

std::unique_ptr<Font> Font::Load(const Options& options) {
    std::future<Baked> early;
    {
        Prefetched& prefetched = Prefetch();
        const std::lock_guard lock(prefetched.mutex);
        if (prefetched.active && prefetched.bake.valid() && prefetched.options == options)
            early = std::move(prefetched.bake);
    }
    // get() waits for the worker if it is still baking. It runs after the lock is released, so
    // other users of the slot are not held up meanwhile.
    Baked baked = early.valid() ? early.get() : Bake(options);
    for (const std::string& warning : baked.warnings) Log::Warning(warning);
    return std::move(baked.font);
}

std::unique_ptr<Font> Font::FromBytes(std::span<const std::uint8_t> bytes, const Options& options) {
    Baked baked = BakeBytes(bytes, options);
    for (const std::string& warning : baked.warnings) Log::Warning(warning);
    return std::move(baked.font);
}

Font::Baked Font::Bake(const Options& options) {
    std::ifstream in(options.path, std::ios::binary);
    if (!in) return {nullptr, {fmt::format("Font: cannot read {}; text is not drawn", options.path.string())}};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Baked baked = BakeBytes(bytes, options);
    if (!baked.font)
        baked.warnings.push_back(
            fmt::format("Font: {} is not a usable TrueType font; text is not drawn", options.path.string()));
    return baked;
}

Font::Baked Font::BakeBytes(std::span<const std::uint8_t> bytes, const Options& options) {
    // info points into the caller's bytes, so they must stay alive until this method returns. The
    // finished Font keeps no reference to them.
    stbtt_fontinfo info;
    if (!LooksLikeFont(bytes) || !stbtt_InitFont(&info, bytes.data(), 0))
        return {nullptr, {"Font: the bytes given are not a TrueType font"}};
    // The lower bounds keep the divisions by padding and bakeSize below well defined.
    const int padding = std::max(options.padding, 1);
    const float bakeSize = std::max(options.bakeSize, 4.0f);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, bakeSize);
    // The field drops from 128 on the outline to 0 at the padding's far edge: with a padding of 8
    // that is 16 per texel.
    const float perTexel = static_cast<float>(ON_EDGE) / static_cast<float>(padding);

    std::unique_ptr<Font> font(new Font());
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Converts font units to em: in a font of 2048 units per em, an advance of 1024 becomes 0.5.
    const float emPerUnit = scale / bakeSize;
    font->_ascent = static_cast<float>(ascent) * emPerUnit;
    font->_descent = static_cast<float>(descent) * emPerUnit;
    font->_lineHeight = static_cast<float>(ascent - descent + lineGap) * emPerUnit;
    // At the default size 48 and padding 8 this is 16 / 255 * 48, about 3.01 per em. The widest
    // outline is 7 / 48, about 0.146 em, which puts its threshold near 0.06, still above the
    // field's floor.
    font->_distancePerEm = perTexel / 255.0f * bakeSize;
    font->_maxOutline = static_cast<float>(padding - 1) / bakeSize;
    // _ascii has no initializer of its own, and 0 would be a valid index, so missing entries need
    // the -1.
    std::fill(std::begin(font->_ascii), std::end(font->_ascii), -1);

    std::u32string codepoints;
    for (char32_t c = 0x20; c < 0x7F; ++c) codepoints.push_back(c);
    codepoints += options.extraCodepoints;
    // Sorting lets unique() drop extras that repeat, and leaves _others in the ascending order
    // that the binary search in Find() needs.
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());

    std::vector<Bitmap> bitmaps;
    std::vector<int> fontGlyphs;
    for (char32_t cp : codepoints) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index == 0 && cp != U' ') continue;  // not in this font: drawn as '?'
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        Glyph glyph;
        glyph.codepoint = cp;
        glyph.advance = static_cast<float>(advance) * emPerUnit;
        // bitmaps, fontGlyphs and _glyphs grow together, one entry per kept code point, so one
        // index fits all three. The kerning loop below depends on that.
        bitmaps.push_back({.glyphIndex = static_cast<int>(font->_glyphs.size())});
        fontGlyphs.push_back(index);
        if (cp < 128)
            font->_ascii[cp] = static_cast<int>(font->_glyphs.size());
        else
            font->_others.emplace_back(cp, static_cast<int>(font->_glyphs.size()));
        font->_glyphs.push_back(glyph);
    }

    // The fields are most of the start-up cost (some 80 ms on one core); the font is only read, so the glyphs
    // are shared out between threads. Each glyph's field is the same whichever thread makes it.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Interleaved, so that the heavy glyphs (many edges) spread evenly.
    const auto bake = [&](std::size_t first) {
        // Each worker writes only to its own stride: with 8 threads, share 1 takes glyphs 1, 9, 17
        // and so on. No locking is needed as long as the vectors are not resized while workers
        // run.
        for (std::size_t i = first; i < bitmaps.size(); i += threads) {
            Bitmap& b = bitmaps[i];
            b.pixels = stbtt_GetGlyphSDF(&info, scale, fontGlyphs[i], padding, ON_EDGE, perTexel, &b.width, &b.height,
                                         &b.xoff, &b.yoff);
        }
    };
    std::vector<std::thread> workers;
    // Counts this thread's share 0 as well. It is raised only after a thread has started, so if
    // the start of share 3 of 8 fails, shares 3 to 7 are baked here after share 0.
    std::size_t started = 1;
    try {
        for (; started < threads; ++started) workers.emplace_back(bake, started);
    } catch (const std::system_error&) {
        // No more threads to be had: this one bakes the shares left over.
    }
    bake(0);
    for (std::size_t t = started; t < threads; ++t) bake(t);
    // The joins must come before the bitmaps are read, and destroying a thread that is still
    // joinable would end the program.
    for (std::thread& worker : workers) worker.join();
    for (const Bitmap& b : bitmaps) {
        if (!b.pixels) continue;
        // A field with yoff -35 and height 40 ends 5 texels below the baseline, so offset.y is -5
        // / bakeSize. Glyphs skipped above keep size zero and are therefore not visible().
        Glyph& glyph = font->_glyphs[static_cast<std::size_t>(b.glyphIndex)];
        // stb measures down from the pen; glyphs are stored y up.
        glyph.offset = glm::vec2(static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.height)) / bakeSize;
        glyph.size = glm::vec2(static_cast<float>(b.width), static_cast<float>(b.height)) / bakeSize;
    }

    FontAtlas& atlas = font->_atlas;
    atlas.width = ATLAS_WIDTH;
    atlas.height = PackShelves(bitmaps);
    // Zero is the value farthest outside an outline, so the gaps between glyphs draw nothing.
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0);
    for (const Bitmap& b : bitmaps) {
        if (!b.pixels) continue;
        for (int row = 0; row < b.height; ++row)
            std::copy_n(b.pixels + row * b.width, b.width,
                        atlas.pixels.begin() + static_cast<std::ptrdiff_t>((b.y + row) * atlas.width + b.x));
        // PackShelves() and the loops above use pixels to tell which glyphs have a field, so it is
        // freed only once its rows are copied.
        stbtt_FreeSDF(b.pixels, nullptr);
        Glyph& glyph = font->_glyphs[static_cast<std::size_t>(b.glyphIndex)];
        const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
        // Rows run downwards, so the lower corner has the larger v: a glyph at y = 1, 40 high in
        // an atlas of 128 rows, runs from v = 41/128 at the bottom to 1/128 at the top.
        glyph.uvLowerLeft = {static_cast<float>(b.x) / w, static_cast<float>(b.y + b.height) / h};
        glyph.uvUpperRight = {static_cast<float>(b.x + b.width) / w, static_cast<float>(b.y) / h};
    }

    for (std::size_t a = 0; a < font->_glyphs.size(); ++a) {
        for (std::size_t b = 0; b < font->_glyphs.size(); ++b) {
            const int kern = stbtt_GetGlyphKernAdvance(&info, fontGlyphs[a], fontGlyphs[b]);
            if (kern == 0) continue;
            // The first code point fills the upper 32 bits: 'A' then 'V' gives 0x0000004100000056.
            // Kerning() must build its key the same way.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(font->_glyphs[a].codepoint) << 32) | font->_glyphs[b].codepoint;
            font->_kerning.emplace_back(key, static_cast<float>(kern) * emPerUnit);
        }
    }
    std::sort(font->_kerning.begin(), font->_kerning.end());
    return {std::move(font), {}};
}

const Glyph* Font::Find(char32_t codepoint) const noexcept {
    if (codepoint < 128) {
        const int index = _ascii[codepoint];
        return index < 0 ? nullptr : &_glyphs[static_cast<std::size_t>(index)];
    }
    const auto it = std::lower_bound(_others.begin(), _others.end(), codepoint,
                                     [](const std::pair<char32_t, int>& e, char32_t c) { return e.first < c; });
    return it != _others.end() && it->first == codepoint ? &_glyphs[static_cast<std::size_t>(it->second)] : nullptr;
}

// The last resort is _empty, which has no advance and is not visible, for a font that lacks '?'
// too. The reference points into this Font and lasts no longer than it does.
const Glyph& Font::GetGlyph(char32_t codepoint) const noexcept {
    if (codepoint == U'\t') codepoint = U' ';
    if (const Glyph* glyph = Find(codepoint)) return *glyph;
    if (const Glyph* question = Find(U'?')) return *question;
    return _empty;
}

float Font::Kerning(char32_t first, char32_t second) const noexcept {
    if (_kerning.empty()) return 0.0f;
    const std::uint64_t key = (static_cast<std::uint64_t>(first) << 32) | second;
    const auto it =
        std::lower_bound(_kerning.begin(), _kerning.end(), key,
                         [](const std::pair<std::uint64_t, float>& e, std::uint64_t k) { return e.first < k; });
    return it != _kerning.end() && it->first == key ? it->second : 0.0f;
}

FontPrefetch::FontPrefetch(const Font::Options& options) {
    Prefetched& prefetched = Prefetch();
    const std::lock_guard lock(prefetched.mutex);
    if (prefetched.active) return;
    try {
        // The options are captured by copy, because the worker may outlive the caller's object.
        prefetched.bake = std::async(std::launch::async, [options] { return Font::Bake(options); });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the first Load bakes as usual
    }
    // The slot is marked active only once the worker has started, so a failed start leaves it free
    // for a later prefetch.
    prefetched.options = options;
    prefetched.active = true;
    _active = true;
}

FontPrefetch::~FontPrefetch() {
    // A prefetch that was refused must not clear the slot, since it belongs to another one.
    if (!_active) return;
    std::future<Font::Baked> untaken;
    {
        Prefetched& prefetched = Prefetch();
        const std::lock_guard lock(prefetched.mutex);
        // Moving the future out frees the slot for the next prefetch. It is invalid if Load() has
        // already taken the bake, and then there is nothing to wait for.
        untaken = std::move(prefetched.bake);
        prefetched.active = false;
    }
    // Waited for outside the lock, so that a Load meanwhile bakes on its own rather than waiting for this one.
    if (untaken.valid()) untaken.wait();
}

}  // namespace engine::text
