/*
 * Supplies the GLSL bodies for the renderer's passes as plain strings, without a #version line, so
 * that they can be joined with defines and, where needed, with the terrain blend before compiling.
 * The terrain takes two routes to the screen: its layers are blended directly while shading, or
 * baked into a picture, reduced to mipmaps and sampled later. Lit surfaces also read a depth map
 * filled by the depth pair. Vertex and fragment strings are linked by their in and out names, and
 * the attribute locations must match the vertex buffers, so a change to either has to be made on
 * both sides.
 */
#include "engine/render/ShaderSources.h"

namespace sw::ShaderSources {

// Dividing by the sum keeps brightness steady when the weights don't add up to one: four weights
// of 0.5 total 2 and become 0.25 each. A point with no weights takes layer 0 alone, which also
// avoids a division by zero. The large-scale factor is about 1.04 for a mid-grey sample of 0.5.
// Without TERRAIN_LAYERS the whole string compiles to nothing, so it can stand in front of a
// source that has no such samplers.
const char* const kTerrainBlend = R"(
#ifdef TERRAIN_LAYERS
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uTileScale;  // 1 / tile size in metres per layer
// The ground's colour at a point: the four layers' textures blended by the splat weights.
vec3 terrainBlend(vec2 xz, vec2 splatUv) {
    vec4 w = texture(uSplat, splatUv);
    float total = w.r + w.g + w.b + w.a;
    if (total < 0.001) { w = vec4(1.0, 0.0, 0.0, 0.0); total = 1.0; }
    w /= total;
    vec3 c = texture(uLayer0, xz * uTileScale.x).rgb * w.r +
             texture(uLayer1, xz * uTileScale.y).rgb * w.g +
             texture(uLayer2, xz * uTileScale.z).rgb * w.b +
             texture(uLayer3, xz * uTileScale.w).rgb * w.a;
    // A very large-scale sample breaks up the visible repetition of the tiles.
    float macro = dot(texture(uLayer0, xz * 0.013).rgb, vec3(0.33));
    return c * (0.82 + macro * 0.45);
}
#endif
)";

// Makes its positions from gl_VertexID, so it reads no vertex attributes and needs a draw of three
// vertices. Ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
// viewport after clipping.
const char* const kTerrainBakeVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The fragment at (5, 3) averages source texels (10, 6), (11, 6), (10, 7) and (11, 7). Because the
// source is found from the window position, redrawing just part of a level reads the same texels
// as redrawing all of it.
const char* const kMipDownFragment = R"(
// The level read is the texture's base level (set by the caller); lod 0 names it.
uniform sampler2D uSource;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) * 2;
    fragColor = 0.25 * (texelFetch(uSource, p, 0) + texelFetch(uSource, p + ivec2(1, 0), 0) +
                        texelFetch(uSource, p + ivec2(0, 1), 0) +
                        texelFetch(uSource, p + ivec2(1, 1), 0));
}
)";

// Dividing by the stored inverse size turns uv back into metres: with a 200 m side the uniform
// holds 0.005, and a uv of 0.25 lies 50 m from the corner. kLitFragment applies the inverse
// mapping when it reads the picture, so the two must change together. The viewport has to match
// uBakeSize for uv to span 0 to 1.
const char* const kTerrainBakeFragment = R"(
uniform vec4 uTerrainRect;  // corner x, corner z, 1 / size x, 1 / size z
uniform vec2 uBakeSize;     // texels of the baked picture
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy / uBakeSize;
    fragColor = vec4(terrainBlend(uTerrainRect.xy + uv / uTerrainRect.zw, uv), 1.0);
}
)";

// The normal is normalised before uNormalOffset scales it, so the shadow offset stays a
// world-space distance even if uNormalMatrix changes the normal's length. The offset affects the
// shadow lookup alone, not the drawn position.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvScaleOffset;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps lit faces free of acne.
    vShadow = uLightViewProj * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit, and the fade reaches full shadow one twelfth of the
// map in from its border. Wrapped diffuse still gives 0.15 / 1.15, about 0.13, where the surface
// is edge-on to the sun; the step on sunVis cuts sunlight beyond that wrap. A lamp at half its
// range contributes 0.5 squared, a quarter, before the angle term. Fog is applied last, to unlit
// surfaces too: density 0.01 at 100 m keeps exp(-1), about 37%, of the colour.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
layout(location = 0) out vec4 fragColor;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform float uSpecular;

uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;   // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;

#ifdef TERRAIN
uniform vec4 uTerrainRect;   // corner x, corner z, 1 / size x, 1 / size z
#endif
#ifdef BAKED_TERRAIN
uniform sampler2D uBaked;    // the layers' blend, drawn once into a picture of the ground
uniform sampler2D uDetail;   // fine grey grain (mean 0.5) for the close ground
#endif

// Variants: SHADOWS samples the sun's shadow map (HARD_SHADOWS with one tap), POINT_LIGHTS adds lamps, UNLIT skips
// lighting, TERRAIN blends the splat layers. They are compile-time switches because a software rasteriser runs both sides
// of a branch.
float sunShadow() {
#ifndef SHADOWS
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef HARD_SHADOWS
    // One hardware-filtered comparison: a soft edge about one texel wide, a quarter the work.
    float lit = texture(uShadowMap, p);
#else
    // Four hardware-filtered comparisons a texel apart: a soft edge about three texels wide.
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z)));
#endif
    // Fade out towards the edge of the shadowed area instead of ending in a hard line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
#endif
}

vec3 albedo() {
#ifdef TERRAIN
    vec2 splatUv = (vWorld.xz - uTerrainRect.xy) * uTerrainRect.zw;
#ifdef BAKED_TERRAIN
    // Two fetches instead of six: the baked blend, and grain where the bake is too coarse.
    vec3 c = texture(uBaked, splatUv).rgb * (0.75 + 0.5 * texture(uDetail, vWorld.xz * 0.5).r);
#else
    vec3 c = terrainBlend(vWorld.xz, splatUv);
#endif
    return c * uColor.rgb;
#else
    // Mesh uvs have v = 0 at the bottom of an image; textures store the top row first.
    vec4 t = texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
    return t.rgb * uColor.rgb * vColor.rgb;
#endif
}

float alpha() {
#ifdef TERRAIN
    return 1.0;
#else
    return texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y)).a * uColor.a * vColor.a;
#endif
}

void main() {
    vec3 base = albedo();
    float a = alpha();
#ifdef UNLIT
    vec3 color = base + uEmission;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // Wrapped diffuse: the terminator is soft, like a slightly hazy midday sun.
    float ndl = dot(n, uSunDir);
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    float sunVis = mix(1.0, sunShadow(), uShadowStrength) * step(0.0, ndl + 0.15);
    vec3 light = ambient + uSunColor * diffuse * sunVis;
#ifdef POINT_LIGHTS
    // A fixed count (unused slots have no colour): a loop of uniform length would cost a
    // software rasteriser far more than the four iterations.
    for (int i = 0; i < 4; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        float nl = max(dot(n, d / max(dist, 0.0001)), 0.0) * 0.7 + 0.3;
        light += uPointColor[i] * fall * fall * nl;
    }
#endif
    vec3 color = base * light + uEmission;
#ifndef TERRAIN
    vec3 h = normalize(uSunDir + normalize(uCameraPos - vWorld));
    color += uSunColor * (pow(max(dot(n, h), 0.0), 40.0) * uSpecular * step(0.0, ndl) * sunVis);
#endif
#endif
    float dist = length(uCameraPos - vWorld);
    float fd = dist * uFogDensity;
    color = mix(uFogColor, color, clamp(exp(-fd * fd), 0.0, 1.0));
    fragColor = vec4(color, a);
}
)";

// To fill the shadow map, uViewProj here must hold the matrix that kLitVertex receives as
// uLightViewProj, or the depths compared won't correspond. Position sits at location 0 as in the
// lit shader, so the same mesh buffers serve both.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// The colour is a constant; the useful result is the depth GL writes by itself. Nothing is
// discarded, so a surface with a transparent texture casts a solid shadow.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The ray runs from the unprojected near point to the far point and is left unnormalised, because
// normalising at the corners would bend the directions interpolated between them. With z equal to
// w the sky lands at depth 1.0 under the default depth range, so a strict less-than test against a
// buffer cleared to 1.0 would reject it.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The exponent below one makes the horizon colour give way quickly: at a height of 0.1 the zenith
// already has a share of about 0.28. The power of 600 draws the small sun disc and the power of 12
// its wide glow; uSunDir must have unit length for both.
const char* const kSkyFragment = R"(
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec3 d = normalize(vDir);
    float up = max(d.y, 0.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.55));
    // Slightly darker below the horizon so the ground line reads.
    c = mix(c, uHorizon * 0.92, clamp(-d.y * 4.0, 0.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(s, 600.0) * 1.5 + pow(s, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix and vWorld can feed the fog
// distance directly.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The additive branch multiplies alpha into the colour, so blending by source alpha again would
// dim it twice; with fog and alpha both 0.5, a quarter of the colour is left. The other branch
// leaves alpha for the blend stage.
const char* const kSpriteFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uAdditive;
void main() {
    vec4 c = texture(uMainTex, vUv) * vColor;
    float dist = length(uCameraPos - vWorld);
    float fd = dist * uFogDensity;
    float fog = clamp(exp(-fd * fd), 0.0, 1.0);
    // Additive light fades to nothing in the haze; blended sprites fade to the haze colour.
    if (uAdditive > 0.5) c.rgb *= fog * c.a;
    else c.rgb = mix(uFogColor, c.rgb, fog);
    fragColor = c;
}
)";

// Pixel (0, 0) maps to the top left corner, (-1, 1), and y grows downwards. On a screen 800 wide,
// x = 200 becomes -0.5. Here uv and colour use locations 1 and 2, unlike the sprite and lit
// shaders.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// A white, opaque texel leaves the vertex colour unchanged, which is why kUiPlainFragment can
// replace this shader there and save the fetch.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The UI's untextured quads (plain colour, and the white middles of textured ones).
const char* const kUiPlainFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace sw::ShaderSources
