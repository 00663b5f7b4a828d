/*
 * Supplies the GLSL source of the UI program as two string constants. The vertex stage forwards a
 * shade number and a parameter with each vertex; by that number the fragment stage keeps the
 * colour, multiplies it by the sprite, or scales its alpha by glyph or disc coverage.
 */
#include "engine/render/UiShaders.h"

namespace engine::render::ui_shaders {

// Dividing by uScreen maps pixels to clip space: on an 800-wide screen x = 200 gives -0.5, and y =
// 0 is the bottom edge. Adding 0.5 makes int() round instead of truncate.
const char* const VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShade;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vShade;
out float vParam;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vShade = int(aShade.x + 0.5);
    vParam = aShade.y;
}
)";

// Textures are sampled and derivatives taken outside the branches: both are undefined in divergent control flow.
const char* const FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShade;
in float vParam;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 oColor;
void main() {
    vec4 sprite = texture(uSprite, vUv);
    float field = texture(uAtlas, vUv).r;
    float fieldWidth = max(fwidth(field) * 0.7, 1.0 / 255.0);
    float radius = length(vUv);
    float radiusWidth = max(fwidth(radius), 1e-4);
    vec4 c = vColor;
    if (vShade == 1) {
        c *= sprite;
    } else if (vShade == 2) {
        float edge = 0.5 - vParam;
        c.a *= smoothstep(edge - fieldWidth, edge + fieldWidth, field);
    } else if (vShade == 3) {
        float cover = clamp((1.0 - radius) / radiusWidth + 0.5, 0.0, 1.0);
        if (vParam > 0.0) cover *= clamp((radius - vParam) / radiusWidth + 0.5, 0.0, 1.0);
        c.a *= cover;
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

}  // namespace engine::render::ui_shaders
