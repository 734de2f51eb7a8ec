#pragma once
// What the last frame cost the renderer.

namespace sw {

struct RenderStats {
    int drawCalls = 0;        // glDraw* calls, all passes (shadow, scene, sky, sprites, UI)
    int triangles = 0;        // triangles submitted
    int shadowDrawCalls = 0;  // of drawCalls, in the shadow pass
    int culled = 0;           // meshes and chunks skipped by frustum culling
    int meshUploads = 0;      // meshes (re)uploaded this frame
    int textureUploads = 0;   // textures (re)uploaded this frame
    int cameras = 0;          // cameras drawn
};

}  // namespace sw
