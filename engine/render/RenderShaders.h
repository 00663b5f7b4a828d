#pragma once
// GLSL sources of the 3D renderer (internal to RenderSystem.cpp).

namespace engine::render::shaders {

// Display (sRGB) to linear, the exact curve, and back by a fit of square roots (within a quarter of an 8-bit step
// above the linear toe, and much cheaper than pow on a software rasteriser).
inline constexpr const char* COLOR_SPACE = R"(
vec3 ToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 ToDisplay(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
    return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}
)";

// Instanced meshes: per vertex position, normal, uv, colour (already linear); per instance the model and normal
// matrices. With FACE_NORMALS (welded flat-faced meshes: a box in 8 vertices instead of 24) the vertices carry
// neither normal nor uv, and the fragment shader takes each face's normal from the slope of the world position.
// Follows a #version line (and the define).
inline constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vWorldPosition;
out vec4 vColor;
#ifndef FACE_NORMALS
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vColor = aColor;
#ifndef FACE_NORMALS
    vec3 n = iNormalMatrix * aNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vNormal = n;
    vUv = aUv;
    vLightPosition = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lit ("Standard") and unlit surfaces: main colour × vertex colour × texture (when there is one); Lambert plus a small
// highlight from one directional light, its shadow filtered over 2 × 2 bilinear taps half a texel apart (a tent over
// 3 × 3 texels), looked up only where the light reaches; ambient light everywhere.
inline constexpr const char* MESH_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec4 vColor;
#ifndef FACE_NORMALS
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
#endif
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform vec4 uColor;
uniform vec4 uAccentColor;
uniform float uPattern;
uniform float uBevel;
uniform sampler2D uMainTexture;
uniform int uTextured;
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
out vec4 fragColor;
float Shadow(vec4 lightPosition) {
    vec3 p = lightPosition.xyz / lightPosition.w * 0.5 + 0.5;
    if (p.z >= 1.0) return 1.0;
    vec2 d = 0.5 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
    return sum * 0.25;
}
void main() {
    vec4 albedo = uColor * vColor;
#ifndef FACE_NORMALS
    if (uTextured != 0) albedo *= texture(uMainTexture, vUv);
#endif
    vec3 color = albedo.rgb;
    if (uLit != 0) {
        vec3 v = normalize(uCameraPosition - vWorldPosition);
#ifdef FACE_NORMALS
        vec3 n = normalize(cross(dFdx(vWorldPosition), dFdy(vWorldPosition)));
        // Only faces turned to the camera are drawn, so the outward normal is the one towards it.
        if (dot(n, v) < 0.0) n = -n;
#else
        vec3 n = normalize(vNormal);
        // Surfaces seen from behind (open meshes, ribbons) are lit on the side facing the camera.
        if (dot(n, v) < 0.0) n = -n;
#endif
        float ndl = max(dot(n, uToLight), 0.0);
        // Where no light arrives a shadow changes nothing.
        float lit = 1.0;
        if (uShadows != 0 && ndl > 0.0) {
#ifdef FACE_NORMALS
            vec4 lightPosition = uLightViewProjection * vec4(vWorldPosition + n * uNormalOffset, 1.0);
#else
            vec4 lightPosition = vLightPosition;
#endif
            lit = mix(1.0, Shadow(lightPosition), uShadowStrength);
        }
        vec3 h = normalize(uToLight + v);
        // The 48th power by squaring: pow costs a logarithm and an exponential per fragment.
        float s = max(dot(n, h), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
        float highlight = ndl > 0.0 ? 0.12 * s32 * s16 : 0.0;
        color = albedo.rgb * (uAmbient + uLightColor * (ndl * lit)) + uLightColor * (highlight * lit);
    }
    fragColor = vec4(ToDisplay(color), albedo.a);
}
)";

inline constexpr const char* SHADOW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* SHADOW_FRAGMENT = R"(#version 330 core
void main() {}
)";

// Camera-facing particle quads: per instance the centre and size, and a display colour.
inline constexpr const char* PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
void main() {
    vec3 offset = (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * iPositionSize.w);
    vColor = iColor;
    gl_Position = uViewProjection * vec4(iPositionSize.xyz + offset, 1.0);
}
)";

inline constexpr const char* PARTICLE_FRAGMENT = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::render::shaders
