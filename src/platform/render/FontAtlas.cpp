/*
 * Loads a font file and turns its characters into distance-field glyphs packed in a square atlas,
 * one by one as they are asked for. Load opens the file, sets the scale and line metrics and
 * empties the atlas; Get then serves a glyph from the cache or rasterises it, finds it room with
 * Place and either writes its pixels or queues them for TakePending. A full atlas is emptied and
 * refilled on demand, with the generation and version counters telling callers what became stale.
 * A separate function decodes UTF-8 into the code points that Get takes.
 */
#include "platform/render/FontAtlas.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// Static, so that another file of the program may carry its own copy of stb.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/render/GlyphDistanceField.h"

namespace eng {

namespace {
// A glyph's distance field `kPadding` pixels beyond its outline, as stb's
// stbtt_GetGlyphSDF makes it (MakeDistanceField gives the same bytes sooner).
DistanceField FieldOf(const stbtt_fontinfo& info, float scale, int glyph, float distScale) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    // An empty box means there is no outline to draw, as for a space; Get then records only the
    // advance.
    if (x0 == x1 || y0 == y1) return {};
    stbtt_vertex* vertices = nullptr;
    const int n = stbtt_GetGlyphShape(&info, glyph, &vertices);
    std::vector<OutlineVertex> outline;
    outline.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const stbtt_vertex& v = vertices[i];
        outline.push_back({OutlineVertex::Kind(v.type), v.x, v.y, v.cx, v.cy});
    }
    stbtt_FreeShape(&info, vertices);
    return MakeDistanceField(outline, x0, y0, x1, y1, scale, FontAtlas::kPadding, 128, distScale);
}
}  // namespace

struct FontAtlas::Impl {
    // The font file, mapped rather than read: a CJK font is megabytes, of which
    // the game's texts touch a few pages. A copy where mapping fails.
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    void* mapping = nullptr;
    std::vector<unsigned char> copy;
    stbtt_fontinfo info{};
    // Font units to pixels at kBasePixels; it applies to outlines, advances, kerning and line
    // metrics alike.
    float scale = 1.0f;

    ~Impl() { Close(); }
    bool Open(const std::string& path) {
        Close();
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* m = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                mapping = m;
                size = size_t(st.st_size);
                bytes = static_cast<const unsigned char*>(m);
            }
        }
        ::close(fd);
        // A mapping outlives its closed descriptor. Without one the file is read into the copy
        // instead, and an empty file counts as a failure.
        if (bytes) return true;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes = copy.data();
        size = copy.size();
        return size > 0;
    }
    void Close() {
        // Unmapping needs the mapped length, so size is cleared only afterwards. The font info
        // points into these bytes and must not be used again until the next successful
        // stbtt_InitFont.
        if (mapping) ::munmap(mapping, size);
        mapping = nullptr;
        copy.clear();
        copy.shrink_to_fit();
        bytes = nullptr;
        size = 0;
    }
};

FontAtlas::FontAtlas(bool keepPixels) : impl_(std::make_unique<Impl>()), keepPixels_(keepPixels) {
    if (keepPixels_) pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
}
FontAtlas::~FontAtlas() = default;

std::string FontAtlas::FindDefaultFont() {
    namespace fs = std::filesystem;
    // An unset, empty or nonexistent path falls through to the list below, where the first
    // existing file wins. Only existence is checked here; whether the file parses is found out in
    // Load.
    if (const char* env = std::getenv("SUDSRUN_FONT"); env && *env && fs::exists(env)) return env;
    const char* candidates[] = {
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the asset folder joined to its file
        SUDSRUN_ASSETS_DIR "/fonts/game.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates)
        if (fs::exists(c)) return c;
    return {};
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
    // Cleared first, because Open drops the previous font at once: after a failure HasGlyph and
    // Kerning return early instead of reading released bytes.
    loaded_ = false;
    if (!impl_->Open(path)) {
        if (error) *error = "cannot read the font " + path;
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl_->bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->bytes, offset)) {
        if (error) *error = path + " is not a TrueType font";
        impl_->Close();
        return false;
    }
    // Makes ascent minus descent span 48 pixels. With an ascent of 1600 units and a descent of
    // -400, the scale is 48 / 2000 = 0.024, giving 38.4 and -9.6 pixels.
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, kBasePixels);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent_ = float(a) * impl_->scale;
    descent_ = float(d) * impl_->scale;
    lineGap_ = float(g) * impl_->scale;
    Reset();
    loaded_ = true;
    return true;
}

// Queued glyphs go too, since their positions are about to be handed out again. Load relies on
// this to drop glyphs of the previous font, and blanks cached before any font was loaded.
void FontAtlas::Reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    pending_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    ++version_;
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph, with one pixel between
// neighbours. At shelfX_ 1000 a glyph 30 wide would end at 1030, past 1024, so it opens a new
// shelf. On failure x and y are left untouched.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    if (shelfX_ + w > kAtlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

std::vector<FontAtlas::PendingGlyph> FontAtlas::TakePending() {
    std::vector<PendingGlyph> out;
    out.swap(pending_);
    return out;
}

void FontAtlas::ReleaseFilePages() {
    // The mapping is private and never written: dropped pages read back as they were.
    if (impl_->mapping) ::madvise(impl_->mapping, impl_->size, MADV_DONTNEED);
}

// Index 0 is the font's missing-character glyph, so it counts as not having one.
bool FontAtlas::HasGlyph(uint32_t cp) const {
    return loaded_ && stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    if (!loaded_) return 0.0f;
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * impl_->scale;
}

// The returned reference survives later insertions into the map, but not a Reset, which a later
// call may trigger.
const FontAtlas::Glyph& FontAtlas::Get(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (!loaded_) return glyphs_[cp] = g;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &advance, &lsb);
    g.advance = float(advance) * impl_->scale;
    // 128 / 6 is about 21.3 levels per pixel: from 128 on the outline, the value falls to 0 just
    // where the padding ends, six pixels out.
    const float distScale = 128.0f / float(kPadding);
    const int glyph = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    DistanceField sdf;
    // A character the font lacks gets no pixels but keeps the advance read above, so it still
    // takes up room in a line.
    if (glyph != 0) sdf = FieldOf(impl_->info, impl_->scale, glyph, distScale);
    if (sdf.width > 0) {
        const int w = sdf.width, h = sdf.height;
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) {
            // Full: start over with this glyph; what the frame needs comes back on demand.
            Reset();
            Place(w, h, x, y);
        }
        // Rows are copied singly because atlas rows lie kAtlasSize bytes apart and the field's
        // only w.
        if (keepPixels_)
            for (int row = 0; row < h; ++row)
                std::memcpy(&pixels_[size_t(y + row) * kAtlasSize + size_t(x)],
                            sdf.pixels.data() + size_t(row) * size_t(w), size_t(w));
        else
            pending_.push_back({x, y, w, h, std::move(sdf.pixels)});
        g.inAtlas = true;
        g.x = x;
        g.y = y;
        g.width = w;
        g.height = h;
        g.offsetX = float(sdf.left);
        g.offsetY = float(sdf.top);
        // Blanks skip this, as they change no pixels.
        ++version_;
    }
    // Stored only now, so that a Reset during placement cannot wipe the new entry.
    return glyphs_[cp] = g;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text is malformed, and the loop below never reads
        // past it.
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skipping just one byte lets decoding resume at the next valid lead: E4 41 gives U+FFFD
        // and then "A".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

}  // namespace eng
