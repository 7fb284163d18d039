#include "platform/render/BuiltinTextures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

namespace {

// The next smaller mipmap level of an RGBA `size` x `size` image: each texel
// the rounded mean of the 2 x 2 above it.
std::vector<uint8_t> HalveRgba(const std::vector<uint8_t>& px, int size) {
    const size_t half = size_t(size / 2), row = size_t(size) * 4;
    std::vector<uint8_t> out(half * half * 4);
    for (size_t y = 0; y < half; ++y)
        for (size_t x = 0; x < half; ++x)
            for (size_t c = 0; c < 4; ++c) {
                const size_t at = 2 * y * row + 2 * x * 4 + c;
                const int sum = px[at] + px[at + 4] + px[at + row] + px[at + row + 4];
                out[(y * half + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

// A repeating, mipmapped n x n texture whose texel (x, y) has the grey shade(u, v).
GlTexture MakeTexture(int n, const std::function<float(float u, float v)>& shade) {
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float g = shade((float(x) + 0.5f) / float(n), (float(y) + 0.5f) / float(n));
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = uint8_t(std::lround(std::fmin(std::fmax(g, 0.0f), 1.0f) * 255.0f));
            p[3] = 255;
        }
    GlTexture t = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The smaller levels made here: a software GL makes them by drawing through
    // shaders of its own, which it must first compile, for more memory than the
    // levels themselves take.
    for (int level = 1, size = n; size > 1; ++level) {
        px = HalveRgba(px, size);
        size /= 2;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// Softly blended 0..1 for a distance to an edge in texels.
float Edge(float d, float halfWidth) {
    return std::fmin(std::fmax(halfWidth - d + 0.5f, 0.0f), 1.0f);
}

}  // namespace

DrawTexture BuiltinTextureNamed(const std::string& name) {
    if (name == "track_tiles") return DrawTexture::TrackTiles;
    if (name == "hazard_stripes") return DrawTexture::HazardStripes;
    if (name == "checker") return DrawTexture::Checker;
    return DrawTexture::White;
}

float TrackTileShade(float u, float v) {
    // A ground strip repeats every ten by fifteen units.
    const float tu = u * 4.0f, tv = v * 6.0f;
    const float du = std::fabs(tu - std::round(tu)) * 64.0f,
                dv = std::fabs(tv - std::round(tv)) * 42.7f;
    const float grout = std::fmax(Edge(du, 1.2f), Edge(dv, 1.2f));
    const int tile = int(std::floor(tu)) + 3 * int(std::floor(tv));
    const float shade = 0.97f + 0.03f * float((tile * 7) % 3) / 2.0f;
    return shade * (1.0f - 0.08f * grout);
}

void BuiltinTextures::Init() {
    tiles_ = MakeTexture(kTrackTileTexels, TrackTileShade);
    // Diagonal bands, half light and half dark: the hazard look.
    stripes_ = MakeTexture(64, [](float u, float v) {
        const float s = std::fmod(u + v, 0.5f) * 2.0f;  // 0..1 across one band pair
        const float d = std::fabs(s - 0.5f) * 32.0f;    // texels from the pair's middle
        return 1.0f - 0.8f * Edge(d, 8.0f);
    });
    // Black and white squares, four by four: finish lines.
    checker_ = MakeTexture(
        64, [](float u, float v) { return ((int(u * 4.0f) + int(v * 4.0f)) % 2) ? 0.12f : 1.0f; });
}

void BuiltinTextures::Release() {
    tiles_.Reset();
    stripes_.Reset();
    checker_.Reset();
}

GLuint BuiltinTextures::Find(DrawTexture t) const {
    switch (t) {
        case DrawTexture::TrackTiles:
            return tiles_.id();
        case DrawTexture::HazardStripes:
            return stripes_.id();
        case DrawTexture::Checker:
            return checker_.id();
        default:
            return 0;
    }
}

}  // namespace eng
