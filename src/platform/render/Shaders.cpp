/*
 * Holds the GLSL sources for the mesh, particle and UI draws, each a vertex and fragment pair
 * whose varyings and uniforms must agree. Preprocessor symbols cut the mesh and UI sources into
 * variants, and both stages of a mesh program need the same set, because FOLD adds varyings on
 * both sides and PLAIN changes what vColor means. Each text opens with its #version line directly
 * after the raw string's bracket: a newline there would put something before #version, and
 * ShaderProgram inserts the defines after the first line break. Attribute locations are fixed in
 * the text, so vertex layouts must match them.
 */
#include "platform/render/Shaders.h"

namespace eng::shaders {

// Locations 3 to 12 carry a draw's own data, the model matrix as four columns. iTiling is scale
// then offset; iMaskRect is a corner then the reciprocal of the size, in model space. iParams.x at
// 1 turns light, rim and fog off, and y and z pass the cut height and mode on. A normal facing
// away from the light gets iShade.rgb alone, one facing it 0.92 + 0.08 = 1, both before the sky
// tint. uFogRange is start and length, not start and end: (40, 60) at depth 70 gives 0.5, and the
// length must not be zero.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTiling;
layout(location = 9) in vec4 iMaskColor;
layout(location = 10) in vec4 iMaskRect;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iShade;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFogRange;
uniform float uFogAmount;
#if defined(PLAIN) || defined(FOLD)
uniform mediump vec3 uFogColor;  // the precision the fragment stage declares it with
#endif
#ifdef FOLD
out vec4 vScale;  // what the texture is multiplied by: colour, light and fog's share
out vec3 vAdd;    // what is added after: rim and fog
#endif
out vec3 vWorld;
out vec2 vUv;
out vec2 vMaskUv;
out vec4 vColor;
out vec4 vMaskColor;
out vec3 vLight;
out float vRim;
out float vFog;
out vec2 vClip;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * iTiling.xy + iTiling.zw;
    vMaskUv = (aPosition.xz - iMaskRect.xy) * iMaskRect.zw;
    vColor = iColor;
    vMaskColor = iMaskColor;
    vClip = iParams.yz;
    // Light per vertex: llvmpipe pays per fragment, and the soft look needs no more.
    // Normals go through the inverse transpose; the cofactor matrix has the same
    // directions (three cross products, no inverse), and the determinant's sign
    // keeps them pointing outwards on a mirrored model.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactor * aNormal) * (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
    float halfLambert = dot(n, uLightDirection) * 0.5 + 0.5;
    float band = smoothstep(0.42, 0.62, halfLambert);
    vec3 light = mix(iShade.rgb, vec3(0.92), band) + 0.08 * halfLambert;
    vec3 sky = mix(vec3(0.86, 0.88, 0.98), vec3(1.0, 0.99, 0.96), n.y * 0.5 + 0.5);
    // Rim and fog from the view direction and the depth along it: both are the
    // same across a flat face or vary linearly over it, so a long ground strip
    // drawn as one quad gets them right from its far-away corners.
    float facing = 1.0 - max(-dot(n, uCameraForward), 0.0);
    float lit = 1.0 - iParams.x;
    vLight = mix(vec3(1.0), light * sky, lit);
    vRim = facing * facing * facing * iShade.a * lit;
    float depth = dot(vWorld - uCameraPosition, uCameraForward);
    vFog = clamp((depth - uFogRange.x) / uFogRange.y, 0.0, 1.0) * uFogAmount * lit;
#ifdef PLAIN
    // No texture and no paint mask: the whole colour is known here, and the
    // fragments only interpolate it. The ground, the track and most props draw
    // this way, and a software rasteriser pays for every varying per pixel.
    vColor = vec4(mix(iColor.rgb * vLight + vRim, uFogColor, vFog), iColor.a);
#endif
#ifdef FOLD
    // The same sum with the texture left out: texel * vScale + vAdd.
    vScale = vec4(iColor.rgb * vLight * (1.0 - vFog), iColor.a);
    vAdd = vRim * (1.0 - vFog) + uFogColor * vFog;
#endif
    gl_Position = uViewProjection * world;
}
)";

// PLAIN is tested first, then FOLD, and CLIP overrides TEXTURE and MASK; TILES takes effect only
// with FOLD. FOLD must give the same colour as the long path: with texel 0.5, white paint, light
// 0.8, rim 0.1, fog 0.25 and fog colour 1, the long path gives (0.4 + 0.1) * 0.75 + 0.25 = 0.625,
// and the fold gives 0.5 * 0.6 + 0.325 = 0.625. A change to light or fog therefore has to be made
// in both stages. CleanAmount's weights, 0.4 and four times 0.15, add up to 1, so a fully painted
// area reaches the smoothstep's top.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform sampler2D uMask;
#ifdef CLIP
uniform bool uUseTexture;  // per draw: a plain colour skips the texture fetches
uniform bool uUseMask;
#endif
uniform vec3 uFogColor;
in vec3 vWorld;
in vec2 vUv;
in vec2 vMaskUv;
in vec4 vColor;
in vec4 vMaskColor;
in vec3 vLight;
in float vRim;
in float vFog;
in vec2 vClip;
#ifdef FOLD
in vec4 vScale;
in vec3 vAdd;
#endif
out vec4 fragColor;
// The paint mask, blurred over a texel or so: cleaned paths get soft edges
// instead of the mask's texel steps.
float CleanAmount(vec2 uv) {
    vec2 t = 1.5 / vec2(textureSize(uMask, 0));
    float m = texture(uMask, uv).r * 0.4 +
              (texture(uMask, uv + t).r + texture(uMask, uv - t).r + texture(uMask, uv + vec2(t.x, -t.y)).r +
               texture(uMask, uv + vec2(-t.x, t.y)).r) * 0.15;
    return smoothstep(0.08, 0.9, m);
}
#ifdef TILES
// The track's tiles worked out here rather than sampled (a software GL pays
// several times more per pixel for a filtered, mipmapped fetch): the pattern
// BuiltinTextures bakes, four tiles across and six along a repeat of the uv,
// with light grout lines and a faint shade per tile, each line softened over
// the pixel's footprint and faded to its mean where a pixel spans many
// texels, as the texture's smaller levels would.
float GroutCover(vec2 d, vec2 footprint, vec2 period) {
    const float kHalfWidth = 1.2;  // in texels of the 256-texel texture
    vec2 w = max(footprint, vec2(1.0));
    vec2 sharp = clamp((kHalfWidth - d) / w + 0.5, 0.0, 1.0) * min(vec2(1.0), 2.0 * kHalfWidth / w);
    vec2 c = mix(sharp, 2.0 * kHalfWidth / period, smoothstep(period * 0.125, period * 0.5, w));
    return c.x + c.y - c.x * c.y;
}
float TrackTile(vec2 uv) {
    const vec2 kTiles = vec2(4.0, 6.0);
    const vec2 kPeriod = vec2(64.0, 42.7);  // texels per tile
    vec2 t = fract(uv) * kTiles;
    vec2 d = abs(t - floor(t + 0.5)) * kPeriod;
    // Measured on the unwrapped coordinate: the wrap would read as a huge footprint.
    vec2 duv = fwidth(uv) * 256.0;
    float footprint = max(duv.x, duv.y);
    float tile = floor(t.x) + 3.0 * floor(t.y);
    float shade = mix(0.97 + 0.015 * mod(tile, 3.0), 0.985, smoothstep(16.0, 64.0, footprint));
    return shade * (1.0 - 0.08 * GroutCover(d, vec2(footprint), kPeriod));
}
#endif
void main() {
#if defined(PLAIN)
    fragColor = vColor;
#elif defined(FOLD)
#ifdef TILES
    vec4 texel = vec4(vec3(TrackTile(vUv)), 1.0);
#else
    vec4 texel = texture(uTexture, vUv);
#endif
    fragColor = vec4(texel.rgb * vScale.rgb + vAdd, texel.a * vScale.a);
#else
#ifdef CLIP
    // The cut program only: a discard anywhere in a program costs every draw
    // through it early depth rejection. 1 cuts above the height, 2 below it.
    bool clipped = vClip.y > 0.5;
    if (clipped && (vClip.y > 1.5 ? vWorld.y < vClip.x : vWorld.y > vClip.x)) discard;
#endif
    vec4 base = vColor;
#ifdef CLIP
    if (uUseTexture) base *= texture(uTexture, vUv);
    if (uUseMask) base.rgb = mix(base.rgb, vMaskColor.rgb, CleanAmount(vMaskUv) * vMaskColor.a);
#else
    // What a draw uses is chosen by program, not by a uniform: a software
    // rasteriser would run the mask's five fetches for every textured pixel.
#ifdef TEXTURE
    base *= texture(uTexture, vUv);
#endif
#ifdef MASK
    base.rgb = mix(base.rgb, vMaskColor.rgb, CleanAmount(vMaskUv) * vMaskColor.a);
#endif
#endif
#ifdef CLIP
    if (clipped && !gl_FrontFacing) {
        // The far inside wall, seen through the cut: paint it as a flat, lighter surface.
        fragColor = vec4(min(base.rgb * 1.12 + 0.08, vec3(1.0)), min(base.a + 0.15, 1.0));
        return;
    }
#endif
    vec3 color = base.rgb * vLight + vRim;
    fragColor = vec4(mix(color, uFogColor, vFog), base.a);
#endif
}
)";

// Builds a quad facing the camera by stepping from the particle's centre along the camera's right
// and up vectors, which must have unit length for iPositionSize.w to be a world size. Doubling
// aCorner makes the fragment stage's unit circle a circle of radius 0.5 in corner units, so the
// disc's diameter equals w: a size of 0.4 draws a disc 0.4 across. Corners have to reach 0.5 each
// way, or the quad's edge cuts the disc off.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Here d is the squared distance from the centre, so the fade from 0.55 starts at about 0.74 of
// the radius, not at 0.55. The whitening falls with d too: pure red becomes (1, 0.35, 0.35) at the
// centre and, half way out where d is 0.25, about (1, 0.26, 0.26) with alpha still at vColor.a.
// The colour is not multiplied by alpha, so the blend state has to do that. Fragments outside the
// circle are discarded and so write no depth either.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d > 1.0) discard;
    float alpha = (1.0 - smoothstep(0.55, 1.0, d)) * vColor.a;
    // A light centre gives soap bubbles and sparks some body.
    vec3 color = mix(vColor.rgb, vec3(1.0), (1.0 - d) * 0.35);
    fragColor = vec4(color, alpha);
}
)";

// Maps pixels to clip space with the origin at the lower left and y up: x = 600 on a target 800
// wide gives 0.5. With w fixed at 1 there is no perspective divide, so aPosition.z must already be
// a normalised depth from -1 to 1 or the element is clipped. vMode is flat, so a triangle's
// vertices should agree on it. The fragment stage subtracts 2 to get the shape: mode 3 is the
// disc, shape 1. Shape 0 has no case in the general program. For glyphs aBox is no size but the
// outline's alpha and grey, with alpha 0 meaning no outline.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // pixels, and depth for world-space elements
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
layout(location = 4) in vec2 aBox;  // sprites: the element's size (aUv is the place in it, 0..1)
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
out vec2 vBox;
void main() {
    vec2 ndc = aPosition.xy / uScreenSize * 2.0 - 1.0;
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    vBox = aBox;
    gl_Position = vec4(ndc, aPosition.z, 1.0);
}
)";

// Modes: 0 a plain colour, 1 a glyph, 2 and up the built-in sprite shapes in
// SpriteShape order. Shapes are measured in half the box's shorter side (the
// rounded box in the box's own units) and blended over one pixel at their edge.
const char* kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
in vec2 vBox;
out vec4 fragColor;

float BoxDistance(vec2 p, vec2 centre, vec2 extent) {
    vec2 d = abs(p - centre) - extent;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
// Negative inside the triangle; exact near its edges, which is all blending needs.
float TriangleDistance(vec2 p, vec2 a, vec2 b, vec2 c) {
    float turn = sign((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    vec2 ab = normalize(b - a), bc = normalize(c - b), ca = normalize(a - c);
    float dab = ab.y * (p.x - a.x) - ab.x * (p.y - a.y);
    float dbc = bc.y * (p.x - b.x) - bc.x * (p.y - b.y);
    float dca = ca.y * (p.x - c.x) - ca.x * (p.y - c.y);
    return max(max(dab, dbc), dca) * turn;
}
// A five-pointed star, one point up, outer radius r, inner points at r * inner.
float StarDistance(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);  // cos and sin of the 36 degree fold
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 edge = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, edge) / dot(edge, edge), 0.0, r);
    return length(p - edge * h) * sign(p.y * edge.x - p.x * edge.y);
}
// Half of a ring stroke, with the quadrant `away` (signs of x and y from the centre) left out.
float ArcDistance(vec2 p, vec2 centre, float radius, float halfWidth, vec2 away) {
    vec2 d = p - centre;
    float ring = abs(length(d) - radius) - halfWidth;
    float kept = min(d.x * away.x, d.y * away.y);
    return max(ring, kept);
}
float DollarDistance(vec2 q) {
    float s = min(ArcDistance(q, vec2(0.0, 0.2), 0.2, 0.065, vec2(1.0, -1.0)),
                  ArcDistance(q, vec2(0.0, -0.2), 0.2, 0.065, vec2(-1.0, 1.0)));
    return min(s, BoxDistance(q, vec2(0.0), vec2(0.045, 0.58)));
}
float Cover(float d, float pixel) { return clamp(0.5 - d / pixel, 0.0, 1.0); }
float CapsuleDistance(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0)) - r;
}
// A hand pointing up with its index finger: finger, thumb, palm and cuff.
float HandDistance(vec2 q) {
    float finger = CapsuleDistance(q, vec2(-0.12, 0.0), vec2(-0.12, 0.78), 0.15);
    float thumb = CapsuleDistance(q, vec2(-0.3, -0.3), vec2(-0.54, -0.02), 0.12);
    float palm = BoxDistance(q, vec2(0.06, -0.36), vec2(0.2, 0.16)) - 0.18;
    float knuckles = min(length(q - vec2(0.14, -0.04)) - 0.14, length(q - vec2(0.38, -0.1)) - 0.12);
    float cuff = BoxDistance(q, vec2(0.06, -0.84), vec2(0.3, 0.1)) - 0.03;
    return min(min(min(finger, thumb), min(palm, knuckles)), cuff);
}
// Rounded box: corners of up to 36 units, a pill when the box is thinner.
float RoundedBox(vec2 p) {
    vec2 extent = 0.5 * vBox;
    float r = min(min(extent.x, extent.y), 36.0);
    float pixel = max(fwidth(p.x), fwidth(p.y));
    return Cover(BoxDistance(p, vec2(0.0), extent - r) - r, pixel);
}

// The pass draws each run of one kind of element with the program built for
// it (UI_SOLID, UI_GLYPH, UI_BOX, or none for the other sprite shapes): a
// software rasteriser runs every branch of a program for every pixel.
void main() {
#if defined(UI_SOLID)
    fragColor = vColor;
#elif defined(UI_GLYPH)
    // Signed distance glyphs: 0.5 is the outline; the smoothing tracks the zoom.
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d), 0.02);
    float alpha = smoothstep(0.5 - w, 0.5 + w, d);
    if (vBox.x > 0.0) {
        // Outlined: a ring about 3.5 atlas pixels wide in the grey vBox.y, at alpha vBox.x.
        float ring = smoothstep(0.2 - w, 0.2 + w, d);
        fragColor = vec4(mix(vec3(vBox.y), vColor.rgb, alpha), max(vColor.a * alpha, vBox.x * ring));
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * alpha);
    }
#elif defined(UI_BOX)
    fragColor = vec4(vColor.rgb, vColor.a * RoundedBox((vUv - 0.5) * vBox));
#else
    int shape = int(vMode + 0.5) - 2;
    vec2 q = (vUv - 0.5) * vBox / max(0.5 * min(vBox.x, vBox.y), 1e-6);
    float pixel = max(fwidth(q.x), fwidth(q.y));
    float d = 1.0, shade = 1.0;
    if (shape == 1) {
        d = length(q) - 0.96;
    } else if (shape == 2) {
        // Centred: the lower points reach 0.81 of the radius.
        d = StarDistance(q - vec2(0.0, -0.09), 0.92, 0.5) - 0.04;
        shade = mix(0.84, 1.0, Cover(d + 0.12, pixel));  // a darker rim
    } else if (shape == 3) {
        d = length(q) - 0.96;
        float face = Cover(length(q) - 0.78, pixel);
        shade = mix(0.8, 1.0, face) * mix(1.0, 0.74, Cover(DollarDistance(q), pixel));
    } else if (shape == 4) {
        // Up arrow.
        d = min(TriangleDistance(q, vec2(0.0, 0.92), vec2(-0.72, 0.04), vec2(0.72, 0.04)),
                BoxDistance(q, vec2(0.0, -0.42), vec2(0.27, 0.5)));
    } else if (shape == 5) {
        // Lightning bolt.
        d = min(TriangleDistance(q, vec2(0.32, 0.96), vec2(-0.52, -0.13), vec2(0.22, -0.13)),
                TriangleDistance(q, vec2(-0.32, -0.96), vec2(0.52, 0.13), vec2(-0.22, 0.13)));
    } else if (shape == 6) {
        // Four arrows out to the corners, drawn in one quadrant along its diagonal.
        vec2 a = abs(q);
        vec2 uv = vec2(a.x + a.y, a.x - a.y) * 0.70710678;
        d = min(TriangleDistance(uv, vec2(1.3, 0.0), vec2(0.84, 0.34), vec2(0.84, -0.34)),
                BoxDistance(uv, vec2(0.62, 0.0), vec2(0.3, 0.09)));
    } else if (shape == 7) {
        // Gear: eight teeth round a ring with a hole.
        float r = length(q);
        float teeth = clamp(cos(8.0 * atan(q.y, q.x)) * 2.0 + 0.5, 0.0, 1.0);
        d = max(r - mix(0.7, 0.95, teeth), 0.3 - r);
    } else if (shape == 8) {
        // Pause: two rounded bars.
        vec2 a = vec2(abs(q.x), q.y);
        d = BoxDistance(a, vec2(0.36, 0.0), vec2(0.13, 0.62)) - 0.08;
    } else if (shape == 9) {
        d = HandDistance(q);
        shade = mix(0.3, 1.0, Cover(d + 0.07, pixel));  // a dark outline
    } else if (shape == 10) {
        // Down arrow, outlined.
        d = min(TriangleDistance(q, vec2(0.0, -0.92), vec2(0.72, -0.04), vec2(-0.72, -0.04)),
                BoxDistance(q, vec2(0.0, 0.42), vec2(0.27, 0.5)));
        shade = mix(0.3, 1.0, Cover(d + 0.08, pixel));
    }
    float alpha = Cover(d, pixel);
    fragColor = vec4(vColor.rgb * shade, vColor.a * alpha);
#endif
}
)";

}  // namespace eng::shaders
