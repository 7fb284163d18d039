#include "platform/render/Shaders.h"

namespace eng::shaders {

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
uniform vec2 uFogRange;
uniform float uFogAmount;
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
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    float halfLambert = dot(n, uLightDirection) * 0.5 + 0.5;
    float band = smoothstep(0.42, 0.62, halfLambert);
    vec3 light = mix(iShade.rgb, vec3(0.92), band) + 0.08 * halfLambert;
    vec3 sky = mix(vec3(0.86, 0.88, 0.98), vec3(1.0, 0.99, 0.96), n.y * 0.5 + 0.5);
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    float facing = 1.0 - max(dot(n, toCamera), 0.0);
    float lit = 1.0 - iParams.x;
    vLight = mix(vec3(1.0), light * sky, lit);
    vRim = facing * facing * facing * iShade.a * lit;
    vFog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / uFogRange.y, 0.0, 1.0) * uFogAmount * lit;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform bool uUseTexture;  // per draw: a plain colour skips the texture fetches
uniform bool uUseMask;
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
out vec4 fragColor;
void main() {
    bool clipped = vClip.y > 0.5;
    if (clipped && vWorld.y > vClip.x) discard;
    vec4 base = vColor;
    if (uUseTexture) base *= texture(uTexture, vUv);
    if (uUseMask) base.rgb = mix(base.rgb, vMaskColor.rgb, texture(uMask, vMaskUv).r * vMaskColor.a);
    if (clipped && !gl_FrontFacing) {
        // The far inside wall, seen through the cut: paint it as a flat, lighter surface.
        fragColor = vec4(min(base.rgb * 1.12 + 0.08, vec3(1.0)), min(base.a + 0.15, 1.0));
        return;
    }
    vec3 color = base.rgb * vLight + vRim;
    fragColor = vec4(mix(color, uFogColor, vFog), base.a);
}
)";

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

const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // pixels, and depth for world-space elements
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vec2 ndc = aPosition.xy / uScreenSize * 2.0 - 1.0;
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(ndc, aPosition.z, 1.0);
}
)";

const char* kUiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
in float vMode;
out vec4 fragColor;
void main() {
    if (vMode < 0.5) {
        fragColor = vColor;
        return;
    }
    // Signed distance glyphs: 0.5 is the outline; the smoothing tracks the zoom.
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d), 0.02);
    float alpha = smoothstep(0.5 - w, 0.5 + w, d);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace eng::shaders
