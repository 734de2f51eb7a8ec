#pragma once
// GLSL sources of the renderer, written once for both GL 3.3 core and GL ES 3.0
// (ShaderProgram adds the #version line and the precision defaults).

namespace sw::ShaderSources {

// The terrain's layer blend (a function terrainBlend, with TERRAIN_LAYERS defined); put in
// front of the sources that use it.
extern const char* const kTerrainBlend;
// Draws the layer blend into the terrain's baked picture, one texel per fragment.
extern const char* const kTerrainBakeVertex;
extern const char* const kTerrainBakeFragment;
// One mipmap level from the level above it (2 x 2 texels averaged), for a rectangle of it;
// drawn with kTerrainBakeVertex.
extern const char* const kMipDownFragment;
// Lit surfaces: meshes, and the terrain when TERRAIN is defined (its blended layers, or the
// baked picture with BAKED_TERRAIN). Needs kTerrainBlend in front.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the sun's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Sky gradient on a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Unlit, vertex-coloured, textured sprites (particles and lines), fogged.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// Screen-space UI triangles in pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPlainFragment;

}  // namespace sw::ShaderSources
