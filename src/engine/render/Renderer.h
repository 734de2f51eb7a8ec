#pragma once
// The GL renderer (3.3 core or ES 3.0, whichever the Window created). A frame: the sun's shadow
// map, then every camera (render-texture cameras first, then by depth): sky or clear, terrain
// and opaque meshes, transparent meshes far to near, particles and lines; then the UI on top in
// screen pixels.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GpuCache.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiQuadTrimmer.h"

namespace sw {

class Window;
class Camera;
class Light;
class RenderWorld;
class TerrainRenderer;
struct RenderSettings;

class Renderer : public RenderDevice {
public:
    // The window's context must be current; check ok() (shader failures are logged).
    explicit Renderer(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return ok_; }

    void renderFrame(Scene& scene, const UiDrawList& ui) override;
    // The parts of renderFrame, for callers that draw more than one scene.
    void beginFrame();
    void drawScene(Scene& scene);
    void drawUi(const UiDrawList& ui);
    void endFrame();

    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool headless() const override { return false; }
    const RenderStats& stats() const override { return stats_; }
    int width() const override;
    int height() const override;

    int shadowMapSize() const { return shadowSize_; }

    // What a frame spends (resolution, shadows, lamps, ground detail, draw distance). With
    // auto on, the level follows the measured frame time (see QualityGovernor).
    void setQuality(QualityLevel level);
    void setAutoQuality(bool on);
    const RenderQuality& quality() const { return quality_; }
    bool autoQuality() const { return autoQuality_; }
    // Wall time of the last frame's GL work, from its start to the moment the GL finished the
    // frame before it (at most one frame is in flight).
    float lastFrameMs() const { return lastFrameMs_; }
    // Surface shader variants compiled and held now.
    int surfaceVariants() const;
    // Waits until the GPU has finished every command sent (benchmarks time whole frames).
    void finish();
    // Whether the UI's textured quads are cut down to their visible parts before drawing (on by
    // default; the picture is the same either way).
    void setUiTrimming(bool on) { uiTrimming_ = on; }

private:
    struct DrawItem {
        const GpuMesh* mesh;
        glm::mat4 model;
        const Material* material;
        bool receiveShadows;
        bool castShadows;
        bool mirrored;   // negative scale: the winding flips
        float distance;  // to the camera: opaque items near to far, transparent far to near
        bool nearLamps;  // inside the reach of a point light of this camera's frame
        int flags;       // surface variant
    };
    struct Frame;  // per-camera state (matrices, lights), defined in the .cpp

    bool buildShaders();
    void createShadowMap();
    void releaseShadowMap();
    void prepareTerrains(RenderWorld& world);
    void renderCamera(RenderWorld& world, Camera& cam, const Light* sun);
    void renderShadowMap(RenderWorld& world, const Light& sun, const Camera& cam);
    void collectMeshes(RenderWorld& world, const Camera& cam, const Frame& f,
                       std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent);
    void setFrameUniforms(ShaderProgram& p, const Frame& f);
    int flagsFor(const DrawItem& item, const Frame& f) const;
    int shadowFlags(bool receives) const;
    // Makes a surface variant current, with this camera's frame uniforms.
    ShaderProgram& useSurface(int flags, const Frame& f);
    void drawLit(const DrawItem& item, const Frame& f, ShaderProgram& p);
    void drawTerrains(RenderWorld& world, const Frame& f, const glm::mat4& viewProj);
    void drawSky(const Frame& f);
    void drawSprites(RenderWorld& world, const Frame& f);
    void bindTexture(int unit, const Texture2D* t);
    // The variant that draws these flags (compiled on first use; the plain one if it failed).
    int variant(int flags);
    ShaderProgram& surface(int flags);
    void compileSurface(int flags);
    // Compiles the surface variants a quality level draws with and frees the others: each
    // variant is a few MB of the driver's compiled code.
    void prepareSurfaces(const RenderQuality& q);
    // The framebuffer screen cameras draw into: the window's, or the scaled scene target.
    void prepareSceneTarget();
    void presentSceneTarget();
    // Binds the window's framebuffer, clearing it first if nothing has been drawn into it yet
    // this frame.
    void bindWindowTarget();
    void setBlend(BlendMode mode);
    void countDraw(GLsizei indices);

    Window& window_;
    bool gles_;
    bool ok_ = false;
    uint64_t frameNumber_ = 0;
    RenderStats stats_;
    GpuCache cache_;
    // Surface shader variants by flags (kTerrain | kShadows | kPoints | kHardShadows, or
    // kUnlit), compiled on first use.
    enum : int {
        kTerrain = 1,
        kShadows = 2,
        kPoints = 4,
        kUnlit = 8,
        kHardShadows = 16,
        kBakedTerrain = 32,
        kVariants = 64
    };
    std::unique_ptr<ShaderProgram> surface_[kVariants];
    bool surfaceFailed_[kVariants] = {};
    uint64_t surfaceStamp_[kVariants] = {};  // camera pass whose frame uniforms it holds
    bool surfacesPrepared_ = false;          // the quality level's variants are compiled
    uint64_t cameraStamp_ = 0;
    ShaderProgram depth_, sky_, sprite_, ui_, uiPlain_;
    TexturePtr white_;
    TexturePtr particle_;
    Material defaultMaterial_;

    int shadowSize_ = 1024;
    GLuint shadowFbo_ = 0;
    GLuint shadowTex_ = 0;
    glm::mat4 lightViewProj_{1.0f};
    bool shadowValid_ = false;
    float shadowTexelWorld_ = 0.05f;

    GLuint emptyVao_ = 0;  // for the sky's full-screen triangle
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;

    struct SplatGpu {
        GLuint texture = 0;
        uint64_t generation = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, SplatGpu> splats_;  // by TerrainRenderer instance id
    // A terrain's layer blend drawn into a picture of the whole ground (the cheaper quality
    // levels sample it once per pixel instead of blending four layers).
    struct BakedGpu {
        GLuint texture = 0;
        GLuint fbo = 0;
        int size = 0;            // texels along each side
        bool mipsStale = false;  // re-baked since the last mipmap build
        uint64_t mipsBuilt = 0;  // frame of the last mipmap build
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, BakedGpu> baked_;  // by TerrainRenderer instance id
    ShaderProgram bake_, mipDown_;
    TexturePtr grain_;
    void bakeTerrain(const TerrainRenderer& t, BakedGpu& b, SplatRect splatCells);
    void releaseBaked(BakedGpu& b);
    std::vector<DrawItem> opaque_, transparent_;  // reused between frames
    UiQuadTrimmer uiTrimmer_;
    UiDrawList uiTrimmed_;  // the frame's UI list as drawn, reused between frames
    bool uiTrimming_ = true;

    struct ChunkDraw {
        const GpuMesh* mesh;
        TerrainDrawRanges ranges;  // the level of detail's surface and the skirts it needs
        bool nearLamps;            // drawn with the lamp variant
        float distance;            // to the camera: drawn near to far
    };
    std::vector<ChunkDraw> terrainChunks_;  // reused between frames
    std::vector<int> terrainLods_;          // each chunk's level this pass, chunk order
    RenderQuality quality_;
    bool autoQuality_ = false;
    QualityGovernor governor_;
    // The scaled 3D target (render scale below 1).
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    bool sceneScaled_ = false;
    bool windowNeedsClear_ = false;  // the window's framebuffer not yet cleared or covered
    // The previous frame's completion: a frame waits for it, so at most one is queued.
    GLsync inFlight_ = nullptr;
    uint64_t frameStartNs_ = 0;
    uint64_t lastFrameCpuNs_ = 0;
    // What the renderer may spend on a frame, leaving the game's own work room in 16.7 ms.
    static constexpr float kFrameBudgetMs = 15.0f;
    float lastFrameMs_ = 0.0f;
};

}  // namespace sw
