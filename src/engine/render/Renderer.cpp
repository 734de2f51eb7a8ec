/*
 * Draws a scene and its UI through GL, one frame at a time. beginFrame() waits for the previous
 * frame, settles the quality level and prepares shaders and the shadow map; drawScene() then
 * updates the terrain textures, fills the shadow map and runs renderCamera() for the cameras that
 * are due; drawUi() goes on top and endFrame() leaves a fence behind. Surface programs are
 * variants picked by flag bits, and a per-camera stamp tells which of them still need that
 * camera's uniforms. GL state is shared between the passes, so each one sets what it depends on.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TextureFactory.h"
#include "engine/render/Window.h"

namespace sw {

namespace {

// Texture units are fixed for the renderer's lifetime: 0 to 3 hold the ground layers (0 also a
// material's texture), and these four sit above them. Two samplers used together must not share a
// unit.
constexpr int kShadowUnit = 7;
constexpr int kSplatUnit = 4;
constexpr int kBakedUnit = 5;
constexpr int kGrainUnit = 6;
// Texels per metre of the baked ground picture (8: 2048 texels over the 256 m site).
constexpr float kBakedTexelsPerMetre = 8.0f;
constexpr int kBakedMaxSize = 2048;

// Sizes the light arrays in Frame. A quality level may ask for fewer, and renderCamera() clamps
// its request to this number so that the arrays cannot overflow.
constexpr int kMaxPointLights = 4;
// Counted in frames, not time: at 60 frames per second an entry is dropped after about ten seconds
// without use.
constexpr uint64_t kEvictAfterFrames = 600;

// A point p is on the inner side when dot(n, p) + d is not negative. With n of unit length that
// sum is the distance from the plane.
struct Plane {
    glm::vec3 n;
    float d;
};

// The six planes of a clip matrix, pointing inwards.
std::array<Plane, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so after transposing, t[i] is row i of the matrix. Clip space keeps -w
    // <= x <= w, hence row 3 plus row 0 gives the left plane and row 3 minus row 0 the right one;
    // y and z follow the same pattern.
    glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> raw{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::array<Plane, 6> out{};
    for (int i = 0; i < 6; ++i) {
        // Dividing all four numbers by the normal's length leaves the plane where it is and turns
        // its distances into world units.
        float len = glm::length(glm::vec3(raw[i]));
        out[i] = {glm::vec3(raw[i]) / len, raw[i].w / len};
    }
    return out;
}

// Whether a local box under a model matrix may be visible.
bool boxVisible(const std::array<Plane, 6>& planes, const glm::mat4& model, const Bounds& b) {
    glm::vec3 c = glm::vec3(model * glm::vec4(RenderMath::toGlm(b.center()), 1.0f));
    glm::vec3 e = RenderMath::toGlm(b.extents());
    glm::mat3 a = glm::mat3(model);
    // Half size of the world-aligned box around the transformed one, taken from the absolute
    // matrix entries. A quarter turn about y, for example, swaps the x and z extents; a smaller
    // turn makes the box larger than the object.
    glm::vec3 we{std::fabs(a[0][0]) * e.x + std::fabs(a[1][0]) * e.y + std::fabs(a[2][0]) * e.z,
                 std::fabs(a[0][1]) * e.x + std::fabs(a[1][1]) * e.y + std::fabs(a[2][1]) * e.z,
                 std::fabs(a[0][2]) * e.x + std::fabs(a[1][2]) * e.y + std::fabs(a[2][2]) * e.z};
    for (const auto& p : planes) {
        float d = glm::dot(p.n, c) + p.d;
        // The box's reach along the plane normal. If even its nearest corner is outside one plane,
        // the box cannot be seen.
        float r = std::fabs(p.n.x) * we.x + std::fabs(p.n.y) * we.y + std::fabs(p.n.z) * we.z;
        if (d + r < 0.0f)
            return false;
    }
    // Errs towards visible: a box beyond a frustum corner can pass all six tests and still be off
    // screen. That costs a draw call but does not lose an object.
    return true;
}

glm::vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

uint64_t nowNs() {
    // The steady clock does not jump when the system time is changed, so differences between two
    // readings stay meaningful for the frame cost.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Radius of a local box under a model matrix (for distance tests against spheres).
float boundingRadius(const glm::mat4& model, const Bounds& b) {
    glm::vec3 e = RenderMath::toGlm(b.extents());
    glm::mat3 a = glm::mat3(model);
    // Adds the lengths of the scaled half axes, which is an upper bound on the true radius: half
    // axes of 3 and 4 give 7 where the half diagonal is 5. Distance and lamp tests therefore err
    // towards keeping an object.
    return glm::length(a[0] * e.x) + glm::length(a[1] * e.y) + glm::length(a[2] * e.z);
}

// The layout is repeated as byte offsets in the constructor: position at 0, texture coordinates at
// 12, colour at 20, 24 bytes in all. Reordering fields here means changing those attribute
// pointers too.
struct SpriteVertex {
    float x, y, z;
    float u, v;
    uint32_t rgba;
};

}  // namespace

// What one camera's passes share, filled once by renderCamera() and then read by the mesh,
// terrain, sky and sprite drawing. It lives on the stack for the length of that call.
struct Renderer::Frame {
    glm::mat4 view;
    glm::mat4 proj;
    glm::mat4 viewProj;
    Vector3 cameraPos;
    Vector3 cameraRight;
    Vector3 cameraUp;
    Vector3 cameraForward;
    glm::vec3 sunDir{0.3f, 0.8f, 0.3f};  // towards the sun
    glm::vec3 sunColor{0.0f};
    // Points at the RenderWorld's own settings; it has to be set before setFrameUniforms(),
    // drawSky() or drawSprites(), which dereference it without a check.
    const RenderSettings* settings = nullptr;
    int pointCount = 0;
    glm::vec4 pointPosRange[kMaxPointLights]{};
    glm::vec3 pointColor[kMaxPointLights]{};
    bool flipped = false;  // drawing into a render texture upside down
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool orthographic = false;      // map views: distance says nothing about on-screen size
    float orthoLodDistance = 0.0f;  // map views: the perspective distance of equal detail
    bool fog = true;                // the scene's haze, unless the camera turns it off
    bool shadows = true;            // sun shadows, when the shadow map is valid
};

// Leaves ok_ unset on the early returns, and renderFrame(), drawScene(), drawUi(), finish() and
// readPixels() then do nothing. The window is kept by reference and is used again in the
// destructor, so it must outlive the renderer.
Renderer::Renderer(Window& window) : window_(window), gles_(window.isGles()) {
    if (!window.ok()) {
        Log::error("renderer: the window has no GL context");
        return;
    }
    white_ = TextureFactory::white();
    grain_ = TextureFactory::grain();
    particle_ = TextureFactory::softParticle();
    defaultMaterial_.color = Color::hex(0xB0B0B0);
    quality_ = RenderQuality::of(QualityLevel::High);
    if (!buildShaders())
        return;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // The index buffer binding is recorded in the bound vertex array. That is why later passes
    // bind just the array and the vertex buffer before they upload indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(3);
    // Four bytes normalised to 0..1, so the packed colour reaches the shader as a vec4.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(20));
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(16));
    // Unbinding stops a later index buffer binding from being recorded in the UI's vertex array by
    // accident.
    glBindVertexArray(0);
    ok_ = true;
}

// The GL objects can be deleted only while the context exists; without a working window none were
// made.
Renderer::~Renderer() {
    if (!window_.ok())
        return;
    cache_.clear();
    for (auto& [id, s] : splats_)
        glDeleteTextures(1, &s.texture);
    for (auto& [id, b] : baked_)
        releaseBaked(b);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteBuffers(1, &spriteIbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    if (inFlight_)
        glDeleteSync(inFlight_);
}

// Reduces a flag combination to one that has a program: meaningless bits are dropped, a missing
// program is compiled on first use, and a combination that failed falls back to the plain variant
// 0. Unlit with shadows, for example, becomes just unlit, so the two share a program.
int Renderer::variant(int flags) {
    // Unlit surfaces take no other switch; hard shadows only mean something with shadows.
    if (flags & kUnlit)
        flags = kUnlit;
    if (!(flags & kShadows))
        flags &= ~kHardShadows;
    // A failed variant is remembered, so it is not compiled and logged again on every draw.
    if (!surface_[flags] && !surfaceFailed_[flags])
        compileSurface(flags);
    return surfaceFailed_[flags] ? 0 : flags;
}

ShaderProgram& Renderer::surface(int flags) {
    // variant() has to run first, since it compiles the program whose pointer is dereferenced
    // here.
    return *surface_[variant(flags)];
}

// Builds one program from the common sources, with a preprocessor define for each feature bit.
// Shader code for features that are off is left out instead of being branched over per pixel.
void Renderer::compileSurface(int flags) {
    using namespace ShaderSources;
    std::string defines;
    // Terrain reads either the baked picture or the four blended layers; the two defines exclude
    // each other.
    if (flags & kTerrain)
        defines += (flags & kBakedTerrain) ? "#define TERRAIN 1\n#define BAKED_TERRAIN 1\n"
                                           : "#define TERRAIN 1\n#define TERRAIN_LAYERS 1\n";
    if (flags & kShadows)
        defines += "#define SHADOWS 1\n";
    if (flags & kHardShadows)
        defines += "#define HARD_SHADOWS 1\n";
    if (flags & kPoints)
        defines += "#define POINT_LIGHTS 1\n";
    if (flags & kUnlit)
        defines += "#define UNLIT 1\n";
    auto p = std::make_unique<ShaderProgram>();
    // The same blend source goes in front of the bake program's fragment shader in buildShaders(),
    // so a change to it reaches both the per-pixel and the baked ground.
    const std::string fragment = std::string(kTerrainBlend) + kLitFragment;
    if (!p->build("surface", kLitVertex, fragment.c_str(), gles_, defines)) {
        // Logged by the build; the plain variant (checked at start) draws instead.
        Log::error("renderer: surface variant ", flags, " failed; drawing it plainly");
        // Variant 0 is the fallback for the others and has none itself. Its failed program is
        // stored so that buildShaders() can see that ok() is false and stop the start.
        if (flags != 0)
            surfaceFailed_[flags] = true;
        else
            surface_[0] = std::move(p);  // checked at start: ok() is false
        return;
    }
    // glUniform calls act on the program in use. The values then stay with the program, so the
    // samplers need setting just once after linking.
    p->use();
    // Samplers keep fixed texture units.
    glUniform1i(p->uniform("uMainTex"), 0);
    glUniform1i(p->uniform("uLayer0"), 0);
    glUniform1i(p->uniform("uLayer1"), 1);
    glUniform1i(p->uniform("uLayer2"), 2);
    glUniform1i(p->uniform("uLayer3"), 3);
    glUniform1i(p->uniform("uSplat"), kSplatUnit);
    glUniform1i(p->uniform("uShadowMap"), kShadowUnit);
    glUniform1i(p->uniform("uBaked"), kBakedUnit);
    glUniform1i(p->uniform("uDetail"), kGrainUnit);
    // A fresh program has no camera uniforms yet; resetting its stamp makes useSurface() send them
    // at its first use.
    surfaceStamp_[flags] = 0;
    surface_[flags] = std::move(p);
}

// Compiles the variants a quality level is expected to need and frees those it does not, before
// the frame's clock starts. High ends with seven programs; Low, with neither shadows nor lamps,
// needs the plain, unlit and baked terrain ones.
void Renderer::prepareSurfaces(const RenderQuality& q) {
    const int shadow = q.shadows ? kShadows | (q.softShadows ? 0 : kHardShadows) : 0;
    const int terrain = kTerrain | (q.detailedTerrain ? 0 : kBakedTerrain);
    const int lamps = q.maxPointLights > 0 ? kPoints : 0;
    // With shadows or lamps off, several entries come out equal. That is harmless, because
    // variant() compiles a program only when it is missing.
    const int wanted[] = {
        0, kUnlit, shadow, terrain, terrain | shadow, shadow | lamps, terrain | shadow | lamps};
    // Starts at 1 so that the plain variant, the fallback for failed ones, is kept at every level.
    for (int flags = 1; flags < kVariants; ++flags)
        if (surface_[flags] &&
            std::find(std::begin(wanted), std::end(wanted), flags) == std::end(wanted))
            surface_[flags].reset();  // compiled again should it be drawn with after all
    for (int flags : wanted)
        variant(flags);
}

int Renderer::surfaceVariants() const {
    return static_cast<int>(std::count_if(std::begin(surface_), std::end(surface_),
                                          [](const auto& p) { return p != nullptr; }));
}

bool Renderer::buildShaders() {
    using namespace ShaderSources;
    // The plain variant checks the shaders now: a fault stops the start clearly.
    compileSurface(0);
    if (!surface_[0] || !surface_[0]->ok())
        return false;
    // The variants of the level are compiled before its first frame (which then does not stall
    // on them), once the caller has chosen the level; others when a frame first draws with them.
    const std::string bakeFragment = std::string(kTerrainBlend) + kTerrainBakeFragment;
    // The chain stops at the first program that fails, and the constructor then returns without
    // setting ok_.
    bool good = bake_.build("terrain bake", kTerrainBakeVertex, bakeFragment.c_str(), gles_,
                            "#define TERRAIN_LAYERS 1\n") &&
                mipDown_.build("mip down", kTerrainBakeVertex, kMipDownFragment, gles_) &&
                depth_.build("depth", kDepthVertex, kDepthFragment, gles_) &&
                sky_.build("sky", kSkyVertex, kSkyFragment, gles_) &&
                sprite_.build("sprite", kSpriteVertex, kSpriteFragment, gles_) &&
                ui_.build("ui", kUiVertex, kUiFragment, gles_) &&
                uiPlain_.build("ui plain", kUiVertex, kUiPlainFragment, gles_);
    if (!good)
        return false;
    bake_.use();
    glUniform1i(bake_.uniform("uLayer0"), 0);
    glUniform1i(bake_.uniform("uLayer1"), 1);
    glUniform1i(bake_.uniform("uLayer2"), 2);
    glUniform1i(bake_.uniform("uLayer3"), 3);
    glUniform1i(bake_.uniform("uSplat"), kSplatUnit);
    sprite_.use();
    glUniform1i(sprite_.uniform("uMainTex"), 0);
    ui_.use();
    glUniform1i(ui_.uniform("uTex"), 0);
    glUseProgram(0);
    return true;
}

// Makes a depth-only target that shaders read through a comparison sampler. beginFrame() calls it
// when a level with shadows finds no map.
void Renderer::createShadowMap() {
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering together with the comparison mode blends the results of neighbouring depth
    // tests, which softens the edge of a single tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup returns how far the given reference depth passes the test against the stored one,
    // not the stored depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off for this
    // framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("renderer: shadow framebuffer incomplete; shadows off");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::releaseShadowMap() {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    // The zeroed id also serves as the sign that no map exists: beginFrame() and drawScene() test
    // shadowFbo_ before creating or using it.
    shadowFbo_ = 0;
    shadowTex_ = 0;
}

void Renderer::finish() {
    if (ok_)
        glFinish();
}

int Renderer::width() const {
    return window_.drawableWidth();
}
int Renderer::height() const {
    return window_.drawableHeight();
}

// Counts one GL call and its triangles; three indices make a triangle, as all passes here draw
// plain triangle lists.
void Renderer::countDraw(GLsizei indices) {
    ++stats_.drawCalls;
    stats_.triangles += indices / 3;
}

void Renderer::bindTexture(int unit, const Texture2D* t) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // A missing texture becomes the white one, which leaves a colour multiplied by it unchanged.
    // The call also leaves this unit active.
    glBindTexture(GL_TEXTURE_2D, cache_.texture(t ? *t : *white_));
}

// Sets blending and depth writing together. Blended surfaces still test depth but do not write it,
// so they cannot hide something drawn after them. Since a depth clear obeys the same mask, code
// that clears depth turns writing on first.
void Renderer::setBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // The alpha factors zero and one keep the target's own alpha, so translucent surfaces
            // do not punch holes into a render texture's opacity.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void Renderer::setQuality(QualityLevel level) {
    if (quality_.level == level && quality_.renderScale == RenderQuality::of(level).renderScale)
        return;
    quality_ = RenderQuality::of(level);
    // No GL work happens here. The next beginFrame() sees the cleared flag and then swaps the
    // shader variants and the shadow map.
    surfacesPrepared_ = false;
    Log::info("renderer: quality ", RenderQuality::name(level));
}

void Renderer::setAutoQuality(bool on) {
    autoQuality_ = on;
    // A new governor starts at High with its settling frames ahead, so switching this on also
    // lifts a lower level back to High.
    governor_ = QualityGovernor(kFrameBudgetMs);
    if (on)
        setQuality(governor_.level());
}

// The steps depend on their order: the wait completes the last frame's cost, that cost may change
// the level, the level decides which shaders and shadow map exist, and only then do the new
// frame's clock and counters start.
void Renderer::beginFrame() {
    // At most one frame in flight: a software rasteriser would otherwise queue frame after
    // frame (and their memory) while the game runs ahead.
    const uint64_t waitStart = nowNs();
    if (inFlight_) {
        // The flush bit makes sure the fence itself reaches the GL; without it the wait might not
        // end. The limit is one second, after which the frame goes ahead anyway.
        glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(inFlight_);
        inFlight_ = nullptr;
    }
    const uint64_t waited = nowNs() - waitStart;
    // Zero means that no frame has been timed yet. Afterwards, 9 ms of CPU time and 4 ms spent
    // waiting make a cost of 13 ms for the governor.
    if (frameStartNs_ != 0) {
        // The previous frame's cost: its own CPU time plus whatever the GL still needed after.
        lastFrameMs_ = static_cast<float>(lastFrameCpuNs_ + waited) * 1e-6f;
        if (autoQuality_)
            setQuality(governor_.addFrame(lastFrameMs_));
    }
    if (!surfacesPrepared_) {
        prepareSurfaces(quality_);
        // The shadow map (4 MB of depth at 1024²) exists only while the level draws shadows.
        if (quality_.shadows && !shadowFbo_)
            createShadowMap();
        else if (!quality_.shadows && shadowFbo_)
            releaseShadowMap();
        surfacesPrepared_ = true;
    }
    // Taken after the shaders are prepared, so the time spent compiling them is not charged to
    // this frame.
    frameStartNs_ = nowNs();
    ++frameNumber_;
    stats_ = {};
    cache_.beginFrame(frameNumber_);
    // Cameras need the current size before their projection matrices are asked for, as the window
    // may have been resized.
    Camera::setScreenSize(width(), height());
    // Cleared when first drawn into: a scaled scene's picture covers the whole window, so
    // clearing it first would only cost a full-size pass.
    windowNeedsClear_ = true;
}

// Binds the window and clears it at most once per frame. renderCamera(), drawUi() and endFrame()
// can all call it in any order without wiping out what is already drawn.
void Renderer::bindWindowTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!windowNeedsClear_)
        return;
    windowNeedsClear_ = false;
    glViewport(0, 0, width(), height());
    // Both the scissor rectangle and the depth mask limit glClear, so leftovers from an earlier
    // pass would leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.19f, 0.25f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::endFrame() {
    bindWindowTarget();  // a frame that drew nothing shows the clear colour
    // Placed after the frame's last draw command; the next beginFrame() waits on it, which bounds
    // the queue and measures the GL's remaining work.
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Ends before the swap, so time the window system spends on presenting is not part of the CPU
    // share.
    lastFrameCpuNs_ = nowNs() - frameStartNs_;
    stats_.meshUploads = cache_.uploads().meshes;
    stats_.textureUploads = cache_.uploads().textures;
    // Scanning once every 60 frames is enough, as an entry has to go unused for 600 before it is
    // dropped.
    if (frameNumber_ % 60 == 0) {
        cache_.evict(kEvictAfterFrames);
        for (auto it = splats_.begin(); it != splats_.end();) {
            // Written as a sum, because the unsigned difference frameNumber_ - 600 would wrap
            // around during the first 600 frames.
            if (it->second.lastUsed + kEvictAfterFrames < frameNumber_) {
                glDeleteTextures(1, &it->second.texture);
                it = splats_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = baked_.begin(); it != baked_.end();) {
            if (it->second.lastUsed + kEvictAfterFrames < frameNumber_) {
                releaseBaked(it->second);
                it = baked_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Renderer::renderFrame(Scene& scene, const UiDrawList& ui) {
    if (!ok_)
        return;
    beginFrame();
    drawScene(scene);
    drawUi(ui);
    endFrame();
    // Here the back buffer holds the finished picture and has not been swapped yet, which is when
    // reading it back works.
    savePendingScreenshot();
}

// Brings the GPU copies of each active terrain's splat map up to date before any camera draws,
// uploading all of it or just the changed cells. On levels without detailed terrain the baked
// picture is then redrawn for the same cells.
void Renderer::prepareTerrains(RenderWorld& world) {
    for (TerrainRenderer* t : world.terrains()) {
        if (!t->isActiveAndEnabled())
            continue;
        t->prepare();
        if (t->splatResolution() <= 0)
            continue;
        // Creates an empty entry for a terrain seen for the first time; its zero texture id sends
        // it down the full upload path below.
        SplatGpu& s = splats_[t->instanceId()];
        s.lastUsed = frameNumber_;
        const int res = t->splatResolution();
        glActiveTexture(GL_TEXTURE0 + kSplatUnit);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        SplatRect changed{};
        bool wholeSplat = false;
        // A new generation means the whole map was replaced, so the texture is specified again
        // instead of patched.
        if (!s.texture || s.generation != t->splatGeneration()) {
            wholeSplat = true;
            if (!s.texture)
                glGenTextures(1, &s.texture);
            glBindTexture(GL_TEXTURE_2D, s.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, res, res, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->splatPixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            s.generation = t->splatGeneration();
            // The result is dropped on purpose: the full upload above already contains any pending
            // change.
            t->takeSplatChanges();
            ++stats_.textureUploads;
        } else if (SplatRect r = t->takeSplatChanges(); r.columns > 0) {
            changed = r;
            // Only the changed cells travel to the GPU.
            glBindTexture(GL_TEXTURE_2D, s.texture);
            // The rectangle's rows lie a full map width apart in memory. The row length tells GL
            // how far to step from one to the next.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, res);
            // Four bytes per cell: in a map 512 cells wide, row 2 and column 3 start at (2 * 512 +
            // 3) * 4 = 4108 bytes.
            const uint8_t* first =
                t->splatPixels().data() + (static_cast<size_t>(r.row) * res + r.column) * 4;
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.column, r.row, r.columns, r.rows, GL_RGBA,
                            GL_UNSIGNED_BYTE, first);
            // This is global state; left set, it would skew the next upload of any other texture.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            ++stats_.textureUploads;
        }
        // The baked picture follows the splat: the cells that changed, or all of it.
        if (quality_.detailedTerrain) {
            if (auto b = baked_.find(t->instanceId()); b != baked_.end()) {
                // Detail drawn per pixel now: the picture would fall behind the digging.
                releaseBaked(b->second);
                baked_.erase(b);
            }
            continue;
        }
        BakedGpu& b = baked_[t->instanceId()];
        b.lastUsed = frameNumber_;
        // A replaced map or a missing picture needs all of it baked; otherwise nothing is drawn
        // unless cells changed.
        if (!b.texture || wholeSplat)
            bakeTerrain(*t, b, SplatRect{0, 0, res, res});
        else if (changed.columns > 0)
            bakeTerrain(*t, b, changed);
    }
}

void Renderer::releaseBaked(BakedGpu& b) {
    glDeleteFramebuffers(1, &b.fbo);
    glDeleteTextures(1, &b.texture);
    // Clearing the ids makes bakeTerrain() treat the entry as new if it is used again.
    b = {};
}

// Draws the blended ground layers into one texture, limited to the given splat cells, and then
// refreshes its mipmaps within the same rectangle. The terrain's splat texture must already be in
// splats_, which prepareTerrains() sees to.
void Renderer::bakeTerrain(const TerrainRenderer& t, BakedGpu& b, SplatRect cells) {
    const Vector3 size = t.terrainData()->size();
    if (!b.texture) {
        const float metres = std::max(size.x, size.z);
        b.size = 64;
        // Doubles from 64 until the texel density is reached or the cap is hit. A 100 m terrain
        // wants 800 texels and gets 1024; anything over 256 m stays at 2048 and becomes coarser
        // per metre.
        while (b.size < kBakedMaxSize && b.size < metres * kBakedTexelsPerMetre)
            b.size *= 2;
        glGenTextures(1, &b.texture);
        glActiveTexture(GL_TEXTURE0 + kBakedUnit);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // 16 bits a texel, half the memory of RGBA8 (11 MB instead of 22 with the mipmaps at
        // 2048²): the picture is opaque colour only, and the grain drawn over it hides the
        // coarser steps.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, b.size, b.size, 0, GL_RGB,
                     GL_UNSIGNED_SHORT_5_6_5, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenerateMipmap(GL_TEXTURE_2D);  // allocates the chain
        glGenFramebuffers(1, &b.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("renderer: terrain bake target incomplete");
        // A new texture has no picture yet, so the requested rectangle is widened to the whole
        // map.
        cells = SplatRect{0, 0, t.splatResolution(), t.splatResolution()};
    }
    // Splat cells to baked texels, a texel of margin for the filtering at the rectangle's edge.
    const float k = static_cast<float>(b.size) / static_cast<float>(t.splatResolution());
    const int x0 = std::max(0, static_cast<int>(std::floor(cells.column * k)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(cells.row * k)) - 1);
    const int x1 =
        std::min(b.size, static_cast<int>(std::ceil((cells.column + cells.columns) * k)) + 1);
    const int y1 = std::min(b.size, static_cast<int>(std::ceil((cells.row + cells.rows) * k)) + 1);
    if (x1 <= x0 || y1 <= y0)
        return;

    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glViewport(0, 0, b.size, b.size);
    // The triangle below covers the whole target; the scissor is what confines the work to the
    // changed rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    bake_.use();
    const Vector3 corner = t.transform().position();
    // Sends reciprocals of the size, so that a world position becomes a 0..1 map coordinate by
    // multiplying.
    glUniform4f(bake_.uniform("uTerrainRect"), corner.x, corner.z, 1.0f / size.x, 1.0f / size.z);
    glUniform4f(bake_.uniform("uTileScale"), 1.0f / t.layerTileSize[0], 1.0f / t.layerTileSize[1],
                1.0f / t.layerTileSize[2], 1.0f / t.layerTileSize[3]);
    glUniform2f(bake_.uniform("uBakeSize"), static_cast<float>(b.size), static_cast<float>(b.size));
    for (int l = 0; l < TerrainRenderer::kLayers; ++l)
        bindTexture(l, t.layerTextures[l].get());
    glActiveTexture(GL_TEXTURE0 + kSplatUnit);
    glBindTexture(GL_TEXTURE_2D, splats_[t.instanceId()].texture);
    // The triangle has no vertex data, so its corners must come from the vertex index. GL's core
    // profile still wants some vertex array bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countDraw(3);

    // The smaller levels (the far ground) follow, each from the one above, only within the
    // rectangle: a dig stroke costs a few hundred texels, not the whole chain.
    glActiveTexture(GL_TEXTURE0 + kBakedUnit);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    mipDown_.use();
    glUniform1i(mipDown_.uniform("uSource"), kBakedUnit);
    int rx0 = x0, ry0 = y0, rx1 = x1, ry1 = y1;
    for (int level = 1, levelSize = b.size / 2; levelSize >= 1; ++level, levelSize /= 2) {
        // The start rounds down and the end rounds up, so partly touched texels are included: 39
        // to 49 becomes 19 to 25, then 9 to 13. The rectangle keeps at least one texel down to the
        // last level.
        rx0 /= 2;
        ry0 /= 2;
        rx1 = std::min(levelSize, (rx1 + 1) / 2);
        ry1 = std::min(levelSize, (ry1 + 1) / 2);
        // Reading one level while drawing the next: the sampled range excludes the target.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture,
                               level);
        glViewport(0, 0, levelSize, levelSize);
        glScissor(rx0, ry0, rx1 - rx0, ry1 - ry0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        countDraw(3);
    }
    // The limits belong to the texture and would otherwise pin the ground to its smallest picture.
    // 1000 is GL's default maximum, meaning the whole chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
    // Level 0 goes back on the framebuffer, because the next bake draws into it without attaching
    // it again.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Prepares what the cameras have in common (terrain textures, one sun, one shadow map, the scaled
// target) and then draws them in order. A scene without a RenderWorld draws nothing.
void Renderer::drawScene(Scene& scene) {
    if (!ok_)
        return;
    RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world)
        return;
    prepareTerrains(*world);

    // The brightest directional light counts as the sun; with equal intensities the one registered
    // first wins. Other directional lights are ignored.
    const Light* sun = nullptr;
    for (Light* l : world->lights())
        if (l->isActiveAndEnabled() && l->type == LightType::Directional &&
            (!sun || l->intensity > sun->intensity))
            sun = l;

    std::vector<Camera*> cams;
    for (Camera* c : world->cameras())
        if (c->isActiveAndEnabled() && c->dueForRedraw(frameNumber_, quality_.textureRedrawScale))
            cams.push_back(c);
    // Render-texture cameras first (the screen may show their pictures), then by depth.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt)
            return at;
        return a->depth < b->depth;
    });

    // Reset every frame; surfaces use shadow variants only after renderShadowMap() has set it
    // again.
    shadowValid_ = false;
    if (sun && sun->shadows && shadowFbo_ && quality_.shadows) {
        // The shadow map covers the view of the first screen camera; the others reuse it.
        const Camera* focus = nullptr;
        for (Camera* c : cams)
            if (!c->targetTexture && c->shadows) {
                focus = c;
                break;
            }
        // No screen camera takes shadows in this frame, so a render-texture camera that does may
        // place the map.
        if (!focus)
            for (Camera* c : cams)
                if (c->shadows) {
                    focus = c;
                    break;
                }
        if (focus)
            renderShadowMap(*world, *sun, *focus);
    }
    prepareSceneTarget();
    for (Camera* c : cams)
        renderCamera(*world, *c, sun);
    // Has to come after the last camera and before the UI, which is drawn straight into the window
    // at full resolution.
    presentSceneTarget();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width(), height());
    glFrontFace(GL_CCW);
}

// Decides whether the 3D scene goes through a smaller target, and creates and clears that target
// if so. A 1280 by 720 window at a scale of 0.75 gives 960 by 540; at full scale the cameras draw
// into the window directly.
void Renderer::prepareSceneTarget() {
    // At least one pixel, as a tiny or minimised window would otherwise round to an empty texture.
    const int w = std::max(1, static_cast<int>(std::lround(width() * quality_.renderScale)));
    const int h = std::max(1, static_cast<int>(std::lround(height() * quality_.renderScale)));
    sceneScaled_ = w < width() || h < height();
    if (!sceneScaled_)
        return;
    // Storage is allocated again only when the size changes; the ids are reused.
    if (!sceneFbo_ || w != sceneW_ || h != sceneH_) {
        if (!sceneFbo_) {
            glGenFramebuffers(1, &sceneFbo_);
            glGenTextures(1, &sceneColor_);
            glGenRenderbuffers(1, &sceneDepth_);
        }
        // A texture, so the picture reaches the window as one filtered quad.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        // On failure the scene is drawn at full size: with sceneScaled_ cleared, renderCamera()
        // picks the window and presentSceneTarget() does nothing.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("renderer: scaled scene target incomplete; drawing at full size");
            quality_.renderScale = 1.0f;
            sceneScaled_ = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        sceneW_ = w;
        sceneH_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneW_, sceneH_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.19f, 0.25f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::presentSceneTarget() {
    if (!sceneScaled_)
        return;
    // Scaled up with filtering; the UI is drawn on top at the window's full resolution. One
    // textured window-sized rectangle through the UI's program: the software rasteriser draws
    // such a plain copy faster than a framebuffer blit.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Every pixel of the window is written; nothing after draws depth-tested into it.
    windowNeedsClear_ = false;
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    glViewport(0, 0, width(), height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    ui_.use();
    glUniform2f(ui_.uniform("uScreen"), w, h);
    // The UI's texture rows run top-down; a rendered picture's bottom-up.
    const UiVertex quad[4] = {{0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu},
                              {w, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
                              {w, h, 1.0f, 0.0f, 0xFFFFFFFFu},
                              {0.0f, h, 0.0f, 0.0f, 0xFFFFFFFFu}};
    const uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    // Goes into uiIbo_, which the bound vertex array remembers. drawUi() replaces the contents of
    // both buffers afterwards.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    countDraw(6);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Renders the depth of shadow casters as the sun sees them, in a square box placed ahead of the
// given camera. It leaves lightViewProj_ and the texel size behind for setFrameUniforms().
void Renderer::renderShadowMap(RenderWorld& world, const Light& sun, const Camera& cam) {
    const RenderSettings& s = world.settings();
    // For a shadow distance of 90 m the radius is 45 m and the centre lies 36 m ahead. The box
    // thus reaches from about 9 m behind the camera to 81 m in front, spending little on what is
    // out of view.
    const float radius = std::max(5.0f, s.shadowDistance * 0.5f);
    const Vector3 focus = cam.transform().position() + cam.transform().forward() * radius * 0.8f;
    const Vector3 dir = sun.transform().forward().normalized();
    // Backing off three radii, with a depth range of six, lets casters far outside the lit area,
    // such as something tall towards the sun, still throw shadows into it.
    const Vector3 eye = focus - dir * (radius * 3.0f);
    glm::mat4 view = RenderMath::glView(eye, sun.transform().rotation());
    // Snap the light's view to whole shadow texels so shadow edges do not crawl as the camera
    // moves.
    const float texel = 2.0f * radius / shadowSize_;
    // Column 3 holds the view's translation in light space. Rounding it to multiples of one texel
    // (90 m / 1024, about 9 cm) makes the map move in whole texels.
    view[3][0] = std::floor(view[3][0] / texel) * texel;
    view[3][1] = std::floor(view[3][1] / texel) * texel;
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    lightViewProj_ = proj * view;
    shadowTexelWorld_ = texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // The depth clear below is ignored while depth writing is off, as a previous blended pass may
    // have left it.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces go in: thin props cast shadows too; the offset keeps surfaces off themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths back by a slope-dependent and a constant part; without it, lit surfaces
    // would show stripes of their own shadow.
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    auto planes = frustumPlanes(lightViewProj_);

    for (MeshRenderer* r : world.meshRenderers()) {
        if (!r->castShadows || !r->mesh || !r->isActiveAndEnabled())
            continue;
        const Material* m = r->drawnMaterial();
        // The map stores plain depth, so a transparent object would cast a shadow as dark as a
        // solid one.
        if (m && m->transparent())
            continue;
        glm::mat4 model = RenderMath::worldMatrix(r->transform());
        const GpuMesh& g = cache_.mesh(*r->mesh);
        if (g.indexCount == 0 || !boxVisible(planes, model, g.bounds))
            continue;
        glUniformMatrix4fv(depth_.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        countDraw(g.indexCount);
        ++stats_.shadowDrawCalls;
    }
    for (TerrainRenderer* t : world.terrains()) {
        if (!t->castShadows || !t->isActiveAndEnabled())
            continue;
        glm::mat4 model =
            glm::translate(glm::mat4(1.0f), RenderMath::toGlm(t->transform().position()));
        glUniformMatrix4fv(depth_.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        // Chunk bounds are relative to the terrain's corner, so the eye is too. Using the camera,
        // not the sun, picks the same level of detail a perspective view draws with, which keeps
        // the shadow in line with the visible ground.
        const Vector3 eye = cam.transform().position() - t->transform().position();
        for (const TerrainChunk& ch : t->chunks()) {
            if (!boxVisible(planes, model, ch.bounds))
                continue;
            const GpuMesh& g = cache_.mesh(*ch.mesh);
            const int lod = t->lodFor(ch, eye, quality_.terrainDetailScale);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, ch.lodCount[lod], GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(ch.lodFirst[lod]) * 4));
            countDraw(ch.lodCount[lod]);
            ++stats_.shadowDrawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    shadowValid_ = true;
}

namespace {

// Whether a sphere lies within the reach of any of the frame's point lights.
bool nearAnyLamp(const glm::vec3& centre, float radius, const glm::vec4* lamps, int count) {
    for (int i = 0; i < count; ++i) {
        // Two spheres touch when their centres are closer than the sum of their radii. Comparing
        // squares avoids the root: range 10 and radius 2 reach 12, so a lamp 11 m away (121 < 144)
        // counts.
        float reach = lamps[i].w + radius;
        glm::vec3 d = glm::vec3(lamps[i]) - centre;
        if (glm::dot(d, d) < reach * reach)
            return true;
    }
    return false;
}

}  // namespace

// Fills the two lists with the meshes this camera can see, cheapest tests first. The transparent
// list is returned sorted; the caller sorts the opaque one.
void Renderer::collectMeshes(RenderWorld& world, const Camera& cam, const Frame& f,
                             std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
    opaque.clear();
    transparent.clear();
    auto planes = frustumPlanes(f.viewProj);
    const Vector3 camPos = cam.transform().position();
    // Map views look down from far away: their distance says nothing about on-screen size.
    const float drawDistance = f.orthographic ? 1e9f : quality_.drawDistance;
    for (MeshRenderer* r : world.meshRenderers()) {
        if (!r->mesh || !r->isActiveAndEnabled())
            continue;
        // One bit per layer; the mask with 31 keeps the shift within the 32 bits of the word.
        if (!(cam.cullingMask & (1u << (r->gameObject().layer() & 31))))
            continue;
        glm::mat4 model = RenderMath::worldMatrix(r->transform());
        const GpuMesh& g = cache_.mesh(*r->mesh);
        if (g.indexCount == 0)
            continue;
        if (!boxVisible(planes, model, g.bounds)) {
            ++stats_.culled;
            continue;
        }
        const Material* m = r->drawnMaterial();
        if (!m)
            m = &defaultMaterial_;
        glm::vec3 c = glm::vec3(model * glm::vec4(RenderMath::toGlm(g.bounds.center()), 1.0f));
        const float distance = glm::length(c - RenderMath::toGlm(camPos));
        const float radius = boundingRadius(model, g.bounds);
        // Measured to the near side of the object: one with a radius of 20 m and its centre 610 m
        // away is still drawn at a limit of 600 m.
        if (distance - radius > drawDistance) {
            ++stats_.culled;
            continue;
        }
        DrawItem item{&g,
                      model,
                      m,
                      r->receiveShadows,
                      r->castShadows,
                      glm::determinant(glm::mat3(model)) < 0.0f,
                      distance,
                      nearAnyLamp(c, radius, f.pointPosRange, f.pointCount),
                      0};
        // Needs the rest of the item filled in, since the variant depends on its material, shadow
        // setting and lamps.
        item.flags = flagsFor(item, f);
        (m->transparent() ? transparent : opaque).push_back(item);
    }
    // Far to near, because blending mixes with what is already there and blended surfaces write no
    // depth to sort it out.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Sends the values that stay the same for one camera. useSurface() calls it once per program and
// camera, so it must not contain anything that differs between objects.
void Renderer::setFrameUniforms(ShaderProgram& p, const Frame& f) {
    const RenderSettings& s = *f.settings;
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // One and a half shadow texels in world units, about 13 cm for the 9 cm texels of the default
    // settings, so the offset grows with the coarseness of the map.
    glUniform1f(p.uniform("uNormalOffset"), shadowTexelWorld_ * 1.5f);
    glUniform3fv(p.uniform("uSunDir"), 1, glm::value_ptr(f.sunDir));
    glUniform3fv(p.uniform("uSunColor"), 1, glm::value_ptr(f.sunColor));
    glUniform3fv(p.uniform("uAmbientSky"), 1,
                 glm::value_ptr(rgb(s.ambientSky) * s.ambientIntensity));
    glUniform3fv(p.uniform("uAmbientGround"), 1,
                 glm::value_ptr(rgb(s.ambientGround) * s.ambientIntensity));
    glUniform1f(p.uniform("uShadowStrength"), s.shadowStrength);
    glUniform2f(p.uniform("uShadowTexel"), 1.0f / shadowSize_, 1.0f / shadowSize_);
    // Skipped without lamps; with a count of zero there is nothing to send.
    if (f.pointCount > 0) {
        glUniform4fv(p.uniform("uPointPosRange"), f.pointCount, glm::value_ptr(f.pointPosRange[0]));
        glUniform3fv(p.uniform("uPointColor"), f.pointCount, glm::value_ptr(f.pointColor[0]));
    }
    glUniform3f(p.uniform("uCameraPos"), f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
    glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(rgb(s.fogColor)));
    // Zero density stands for no haze, so the shader needs no variant for it. Both the scene and
    // the camera can switch it off.
    glUniform1f(p.uniform("uFogDensity"), s.fog && f.fog ? s.fogDensity : 0.0f);
}

int Renderer::flagsFor(const DrawItem& item, const Frame& f) const {
    if (item.material->unlit)
        return kUnlit;
    // The lamp bit is set only for meshes within a lamp's reach, so the others do not pay for the
    // light loop.
    return shadowFlags(f.shadows && item.receiveShadows) |
           (f.pointCount > 0 && item.nearLamps ? kPoints : 0);
}

int Renderer::shadowFlags(bool receives) const {
    // Without a valid map this frame, even surfaces that receive shadows use the variant that does
    // not sample it.
    if (!shadowValid_ || !receives)
        return 0;
    return kShadows | (quality_.softShadows ? 0 : kHardShadows);
}

ShaderProgram& Renderer::useSurface(int flags, const Frame& f) {
    // Resolved first, because a failed variant shares the program, and so the stamp, of variant 0.
    flags = variant(flags);
    ShaderProgram& p = *surface_[flags];
    p.use();
    // renderCamera() advances cameraStamp_, which makes all programs stale at once without
    // touching them. The uniforms are then sent again only to those really used.
    if (surfaceStamp_[flags] != cameraStamp_) {
        surfaceStamp_[flags] = cameraStamp_;
        setFrameUniforms(p, f);
    }
    return p;
}

void Renderer::drawLit(const DrawItem& item, const Frame& f, ShaderProgram& p) {
    const Material& m = *item.material;
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to their surface under uneven scale,
    // where the model matrix itself would tilt them.
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.uniform("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform4f(p.uniform("uUvScaleOffset"), m.mainTextureScale.x, m.mainTextureScale.y,
                m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1f(p.uniform("uSpecular"), m.specular);
    bindTexture(0, m.mainTexture.get());
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // A mirrored model reverses the winding and so does an upside-down target; the two together
    // cancel out. Getting this wrong culls the front faces.
    glFrontFace((item.mirrored != f.flipped) ? GL_CW : GL_CCW);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    countDraw(item.mesh->indexCount);
}

// Draws each visible terrain in up to two passes, first the chunks out of reach of lamps, then the
// lit ones. Levels of detail are chosen for all chunks before any is drawn.
void Renderer::drawTerrains(RenderWorld& world, const Frame& f, const glm::mat4& viewProj) {
    auto planes = frustumPlanes(viewProj);
    std::vector<ChunkDraw>& chunks = terrainChunks_;
    for (TerrainRenderer* t : world.terrains()) {
        if (!t->isActiveAndEnabled() || !t->terrainData())
            continue;
        if (!(f.cullingMask & (1u << (t->gameObject().layer() & 31))))
            continue;
        auto sit = splats_.find(t->instanceId());
        // No splat entry means prepareTerrains() had nothing to upload for this terrain, so it is
        // skipped.
        if (sit == splats_.end())
            continue;
        Vector3 corner = t->transform().position();
        Vector3 size = t->terrainData()->size();
        glm::mat4 model = glm::translate(glm::mat4(1.0f), RenderMath::toGlm(corner));
        const Vector3 eye = f.cameraPos - corner;
        // Every chunk's level first: a chunk's skirts depend on its neighbours' levels, and a
        // neighbour outside the view still shares the visible edge.
        const auto& all = t->chunks();
        terrainLods_.resize(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const TerrainChunk& ch = all[i];
            // A map view looks at every chunk from the same height: its level of detail
            // follows the metres one pixel covers, like a perspective view at that distance.
            terrainLods_[i] = f.orthographic
                                  ? t->lodFor(ch, {(ch.bounds.min.x + ch.bounds.max.x) * 0.5f,
                                                   ch.bounds.max.y + f.orthoLodDistance,
                                                   (ch.bounds.min.z + ch.bounds.max.z) * 0.5f})
                                  : t->lodFor(ch, eye, quality_.terrainDetailScale);
        }
        // The visible chunks, split by whether a lamp reaches them (only those pay for the
        // lamp loop), near to far so the depth test spares the pixels behind.
        chunks.clear();
        bool anyNearLamps = false;
        for (size_t i = 0; i < all.size(); ++i) {
            const TerrainChunk& ch = all[i];
            if (!boxVisible(planes, model, ch.bounds)) {
                ++stats_.culled;
                continue;
            }
            glm::vec3 c = RenderMath::toGlm(corner + ch.bounds.center());
            bool lit =
                nearAnyLamp(c, ch.bounds.extents().magnitude(), f.pointPosRange, f.pointCount);
            anyNearLamps = anyNearLamps || lit;
            const float distance = glm::length(c - RenderMath::toGlm(f.cameraPos));
            // The level list must already be complete, as drawRanges() receives the levels of all
            // chunks. Map views get distance 0, since near to far has no use there.
            chunks.push_back({&cache_.mesh(*ch.mesh), t->drawRanges(i, terrainLods_), lit,
                              f.orthographic ? 0.0f : distance});
        }
        std::sort(chunks.begin(), chunks.end(),
                  [](const ChunkDraw& a, const ChunkDraw& b) { return a.distance < b.distance; });
        for (bool lampPass : {false, true}) {
            // Avoids binding a second program and its textures when no lamp reaches a visible
            // chunk.
            if (lampPass && !anyNearLamps)
                break;
            auto bakedIt = baked_.find(t->instanceId());
            const bool baked = !quality_.detailedTerrain && bakedIt != baked_.end();
            ShaderProgram& terrain =
                useSurface(kTerrain | shadowFlags(f.shadows) | (lampPass ? kPoints : 0) |
                               (baked ? kBakedTerrain : 0),
                           f);
            glUniformMatrix4fv(terrain.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
            // Terrains are placed by translation alone, so their normals need no turning.
            glm::mat3 identity(1.0f);
            glUniformMatrix3fv(terrain.uniform("uNormalMatrix"), 1, GL_FALSE,
                               glm::value_ptr(identity));
            glUniform4f(terrain.uniform("uColor"), 1, 1, 1, 1);
            glUniform3f(terrain.uniform("uEmission"), 0, 0, 0);
            glUniform4f(terrain.uniform("uUvScaleOffset"), 1, 1, 0, 0);
            glUniform1f(terrain.uniform("uSpecular"), 0.03f);
            glUniform4f(terrain.uniform("uTerrainRect"), corner.x, corner.z, 1.0f / size.x,
                        1.0f / size.z);
            glUniform4f(terrain.uniform("uTileScale"), 1.0f / t->layerTileSize[0],
                        1.0f / t->layerTileSize[1], 1.0f / t->layerTileSize[2],
                        1.0f / t->layerTileSize[3]);
            if (baked) {
                glActiveTexture(GL_TEXTURE0 + kBakedUnit);
                glBindTexture(GL_TEXTURE_2D, bakedIt->second.texture);
                // The baked texture takes the place of the four layers and the splat map, with a
                // fine grain texture beside it for close-up detail.
                bindTexture(kGrainUnit, grain_.get());
            } else {
                for (int l = 0; l < TerrainRenderer::kLayers; ++l)
                    bindTexture(l, t->layerTextures[l].get());
                glActiveTexture(GL_TEXTURE0 + kSplatUnit);
                glBindTexture(GL_TEXTURE_2D, sit->second.texture);
            }
            glEnable(GL_CULL_FACE);
            glFrontFace(f.flipped ? GL_CW : GL_CCW);
            for (const ChunkDraw& ch : chunks) {
                if (ch.nearLamps != lampPass)
                    continue;
                const TerrainDrawRanges& r = ch.ranges;
                if (r.ranges == 0)
                    continue;
                // Room for five index ranges per chunk. A TerrainRenderer that returned more would
                // write past both arrays, so its limit and this one belong together.
                GLsizei counts[5];
                const void* offsets[5];
                for (int k = 0; k < r.ranges; ++k) {
                    counts[k] = r.count[k];
                    offsets[k] = reinterpret_cast<const void*>(static_cast<size_t>(r.first[k]) * 4);
                }
                glBindVertexArray(ch.mesh->vao);
                // Submits all of the chunk's ranges in one call, which is also how the statistics
                // count it.
                glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, r.ranges);
                countDraw(r.indices);
            }
        }
    }
}

void Renderer::drawSky(const Frame& f) {
    const RenderSettings& s = *f.settings;
    sky_.use();
    // Undoes projection and view, so a screen position can be turned back into a direction in the
    // world.
    glm::mat4 inv = glm::inverse(f.viewProj);
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.uniform("uZenith"), 1, glm::value_ptr(rgb(s.skyZenith)));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(rgb(s.skyHorizon)));
    glUniform3fv(sky_.uniform("uSunDir"), 1, glm::value_ptr(f.sunDir));
    glUniform3fv(sky_.uniform("uSunColor"), 1, glm::value_ptr(f.sunColor));
    // At the far plane: passes only where nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky should not claim depth, or the transparent surfaces drawn after it would be tested
    // against it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countDraw(3);
    glDepthMask(GL_TRUE);
}

// Turns particle systems and line renderers into camera-facing quads in one shared vertex and
// index list, uploads it once and draws one batch per component. Keeping the batches separate
// allows each its own texture and blend mode.
void Renderer::drawSprites(RenderWorld& world, const Frame& f) {
    std::vector<SpriteVertex> verts;
    std::vector<uint32_t> idx;
    struct Batch {
        const Texture2D* texture;
        BlendMode blend;
        size_t first;
        size_t count;
    };
    std::vector<Batch> batches;
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, uint32_t ca, uint32_t cb, float va,
                    float vb) {
        // Indices refer to the shared list, so each quad's are shifted by the number of vertices
        // already there.
        auto base = static_cast<uint32_t>(verts.size());
        verts.push_back({a.x, a.y, a.z, 0.0f, va, ca});
        verts.push_back({b.x, b.y, b.z, 1.0f, va, ca});
        verts.push_back({c.x, c.y, c.z, 1.0f, vb, cb});
        verts.push_back({d.x, d.y, d.z, 0.0f, vb, cb});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };

    for (ParticleSystem* ps : world.particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0)
            continue;
        if (!(f.cullingMask & (1u << (ps->gameObject().layer() & 31))))
            continue;
        const Material* m = ps->material.get();
        // Notes where this batch's indices begin; the count is filled in once its quads have been
        // added.
        Batch b{m && m->mainTexture ? m->mainTexture.get() : particle_.get(),
                m ? m->blend : BlendMode::Transparent, idx.size(), 0};
        Color tint = m ? m->color : Color::white();
        // Far to near so blended smoke layers correctly.
        std::vector<const Particle*> order;
        order.reserve(ps->particles().size());
        for (const Particle& p : ps->particles())
            order.push_back(&p);
        auto depthOf = [&](const Particle* p) {
            // Depth along the view direction, not the distance to the eye, is what decides which
            // of two flat sprites is in front.
            return Vector3::Dot(p->position - f.cameraPos, f.cameraForward);
        };
        std::sort(order.begin(), order.end(),
                  [&](const Particle* a, const Particle* b) { return depthOf(a) > depthOf(b); });
        for (const Particle* p : order) {
            // Runs from 0 at birth towards 1; simulate() removes a particle once its age reaches
            // its lifetime.
            float t = p->age / p->lifetime;
            // Linear from 1 to the end multiplier: with sizeOverLifetime 3, a particle halfway
            // through its life is twice its start size.
            float size = p->size * (1.0f + (ps->sizeOverLifetime - 1.0f) * t);
            // Fades in over the first tenth of the life, so new particles do not pop into view.
            float fadeIn = std::min(1.0f, t * 10.0f);
            float alphaMul = (1.0f + (ps->endAlpha - 1.0f) * t) * fadeIn;
            Color c = p->color * tint;
            c.a *= alphaMul;
            uint32_t packed = c.packed();
            // Half the size, since the corners lie on either side of the centre. r and u are the
            // camera's axes turned by the spin, so the quad keeps facing the camera.
            float cs = std::cos(p->spin) * size * 0.5f, sn = std::sin(p->spin) * size * 0.5f;
            Vector3 r = f.cameraRight * cs + f.cameraUp * sn;
            Vector3 u = f.cameraUp * cs - f.cameraRight * sn;
            quad(p->position - r - u, p->position + r - u, p->position + r + u, p->position - r + u,
                 packed, packed, 1.0f, 0.0f);
        }
        b.count = idx.size() - b.first;
        batches.push_back(b);
    }

    for (LineRenderer* lr : world.lineRenderers()) {
        // One point makes no segment, and n - 1 would be a division by zero below.
        if (!lr->isActiveAndEnabled() || lr->positionCount() < 2)
            continue;
        if (!(f.cullingMask & (1u << (lr->gameObject().layer() & 31))))
            continue;
        Batch b{lr->texture ? lr->texture.get() : white_.get(), lr->blend, idx.size(), 0};
        std::vector<Vector3> pts = lr->worldPositions();
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i + 1 < n; ++i) {
            // Position along the line by point count, not by length: with 5 points the second
            // segment runs from 0.25 to 0.5, however long it is. Width, colour and texture all
            // follow it.
            float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
            Vector3 a = pts[i], bpt = pts[i + 1];
            Vector3 dir = (bpt - a).normalized();
            Vector3 mid = (a + bpt) * 0.5f;
            // Width across the segment, facing the camera.
            Vector3 side = Vector3::Cross(dir, (f.cameraPos - mid).normalized()).normalized();
            float w0 = (lr->startWidth + (lr->endWidth - lr->startWidth) * t0) * 0.5f;
            float w1 = (lr->startWidth + (lr->endWidth - lr->startWidth) * t1) * 0.5f;
            uint32_t c0 = Color::Lerp(lr->startColor, lr->endColor, t0).packed();
            uint32_t c1 = Color::Lerp(lr->startColor, lr->endColor, t1).packed();
            quad(a - side * w0, a + side * w0, bpt + side * w1, bpt - side * w1, c0, c1, t0, t1);
        }
        b.count = idx.size() - b.first;
        batches.push_back(b);
    }
    if (batches.empty())
        return;

    sprite_.use();
    glUniformMatrix4fv(sprite_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform3f(sprite_.uniform("uCameraPos"), f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
    glUniform3fv(sprite_.uniform("uFogColor"), 1, glm::value_ptr(rgb(f.settings->fogColor)));
    glUniform1f(sprite_.uniform("uFogDensity"),
                f.settings->fog && f.fog ? f.settings->fogDensity : 0.0f);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)),
                 verts.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    for (const Batch& b : batches) {
        if (b.count == 0)
            continue;
        // A sprite relies on its alpha for its shape, so opaque is treated as transparent here;
        // that also keeps depth writing off.
        BlendMode mode = b.blend == BlendMode::Opaque ? BlendMode::Transparent : b.blend;
        setBlend(mode);
        // Replaces the source factor that setBlend() chose: the shader's colour is added as it
        // comes, and uAdditive tells the shader which case it is in.
        if (mode == BlendMode::Additive)
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        glUniform1f(sprite_.uniform("uAdditive"), mode == BlendMode::Additive ? 1.0f : 0.0f);
        bindTexture(0, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.first * sizeof(uint32_t)));
        countDraw(static_cast<GLsizei>(b.count));
    }
    // Turns depth writing back on, which the next camera's depth clear depends on.
    setBlend(BlendMode::Opaque);
    glBindVertexArray(0);
}

// Draws one camera's view: picks the target, fills Frame, clears, then draws opaque meshes,
// ground, sky, transparent meshes and sprites. Opaque surfaces come first so that their depth
// hides sky and blended surfaces behind them.
void Renderer::renderCamera(RenderWorld& world, Camera& cam, const Light* sun) {
    ++stats_.cameras;
    // Marks the uniforms held by the surface programs as belonging to an earlier camera.
    ++cameraStamp_;
    Frame f;
    f.settings = &world.settings();
    f.cullingMask = cam.cullingMask;
    f.orthographic = cam.orthographic;
    f.fog = cam.fog;
    f.shadows = cam.shadows;
    int targetW = width(), targetH = height();
    if (cam.targetTexture) {
        GpuRenderTarget& rt = cache_.renderTarget(*cam.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
        targetW = rt.width;
        targetH = rt.height;
        f.flipped = true;
    } else if (sceneScaled_) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        targetW = sceneW_;
        targetH = sceneH_;
    } else {
        bindWindowTarget();
    }
    int vx = static_cast<int>(std::lround(cam.rect.x * targetW));
    int vy = static_cast<int>(std::lround(cam.rect.y * targetH));
    int vw = std::max(1, static_cast<int>(std::lround(cam.rect.width * targetW)));
    int vh = std::max(1, static_cast<int>(std::lround(cam.rect.height * targetH)));
    // Render textures are drawn upside down so that their row 0 is the top of the picture,
    // like every other texture.
    if (f.flipped)
        vy = targetH - vy - vh;
    glViewport(vx, vy, vw, vh);
    // A viewport does not limit glClear, the scissor does; without it a small inset view would
    // clear the whole target.
    glScissor(vx, vy, vw, vh);
    if (f.orthographic) {
        // A 60-degree perspective view 720 pixels high covers 0.0016 m per pixel per metre of
        // distance.
        const float metresPerPixel = 2.0f * cam.orthographicSize / static_cast<float>(vh);
        f.orthoLodDistance = metresPerPixel / 0.0016f;
    }
    glEnable(GL_SCISSOR_TEST);

    f.view = cam.viewMatrix();
    f.proj = cam.projectionMatrix();
    if (f.flipped)
        f.proj = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * f.proj;
    f.viewProj = f.proj * f.view;
    f.cameraPos = cam.transform().position();
    f.cameraRight = cam.transform().right();
    f.cameraUp = cam.transform().up();
    f.cameraForward = cam.transform().forward();
    if (sun) {
        // The light's forward is the way its rays travel, while shading wants the direction
        // towards the sun.
        Vector3 d = -sun->transform().forward().normalized();
        f.sunDir = RenderMath::toGlm(d);
        f.sunColor = rgb(sun->color) * sun->intensity;
    }
    // The nearest point lights.
    std::vector<std::pair<float, const Light*>> points;
    for (Light* l : world.lights())
        if (l->isActiveAndEnabled() && l->type == LightType::Point && l->intensity > 0.0f)
            points.push_back({Vector3::Distance(l->transform().position(), f.cameraPos), l});
    std::sort(points.begin(), points.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The level's limit is clamped to the size of the Frame arrays before they are filled.
    f.pointCount = std::min(static_cast<int>(points.size()),
                            std::clamp(quality_.maxPointLights, 0, kMaxPointLights));
    for (int i = 0; i < f.pointCount; ++i) {
        const Light* l = points[i].second;
        Vector3 p = l->transform().position();
        // The range travels in w, where nearAnyLamp() reads it; the small minimum keeps it above
        // zero.
        f.pointPosRange[i] = {p.x, p.y, p.z, std::max(0.01f, l->range)};
        f.pointColor[i] = rgb(l->color) * (l->intensity * 0.25f);
    }

    // Needed before the clears below, which would otherwise leave the old depth in place.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClear::Sky:
            // The sky is drawn after the opaque surfaces, only where they left the far plane.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                         cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // Bound once per camera; the drawing below uses the lower units and leaves this one alone.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);

    collectMeshes(world, cam, f, opaque_, transparent_);
    setBlend(BlendMode::Opaque);
    // Grouped by shader variant (fewer switches), near to far within a group, so the depth
    // test rejects hidden pixels before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.flags != b.flags ? a.flags < b.flags : a.distance < b.distance;
    });
    // No variant has this number, so the first item selects its program.
    int current = -1;
    auto draw = [&](const DrawItem& item) {
        if (item.flags != current) {
            useSurface(item.flags, f);
            current = item.flags;
        }
        // Looks the program up by the item's flags again, as a failed variant is drawn with the
        // plain one.
        drawLit(item, f, surface(item.flags));
    };
    for (const DrawItem& item : opaque_)
        draw(item);
    // A software rasteriser starts on the commands only when they are flushed: handing it the
    // meshes now lets its threads shade them while this thread sends the ground.
    if (!opaque_.empty())
        glFlush();
    // The ground last among the opaque surfaces: it covers most of the screen, and whatever
    // stands on it has already claimed its pixels.
    drawTerrains(world, f, f.viewProj);
    // The ground has bound its own programs, so the remembered variant is no longer the one in use
    // and the next mesh must select it again.
    current = -1;
    if (cam.clearFlags == CameraClear::Sky) {
        drawSky(f);
        current = -1;
    }
    // Kept in far-to-near order even though this may switch programs more often; grouping by
    // variant would break the blending.
    for (const DrawItem& item : transparent_) {
        setBlend(item.material->blend);
        draw(item);
    }
    setBlend(BlendMode::Opaque);
    drawSprites(world, f);

    // The scissor would also cut off later passes, such as the clear of another target.
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Draws the UI's command list over the window in one upload, one draw call per command. Order is
// kept, since later commands are painted over earlier ones without a depth test.
void Renderer::drawUi(const UiDrawList& list) {
    if (!ok_ || list.commands.empty() || list.vertices.empty())
        return;
    const UiDrawList* drawn = &list;
    if (uiTrimming_) {
        // Fully transparent parts of the quads cost the rasteriser a blend per pixel for
        // nothing; the UI covers over half a window of pixels in a game frame.
        uiTrimmer_.trim(
            list, uiTrimmed_, [this](const Texture2D& t) { return cache_.isRenderTarget(t); },
            frameNumber_);
        drawn = &uiTrimmed_;
    }
    const UiDrawList& ui = *drawn;
    bindWindowTarget();
    const int w = width(), h = height();
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Untextured commands go through a program without the texture fetch.
    for (ShaderProgram* p : {&uiPlain_, &ui_}) {
        p->use();
        glUniform2f(p->uniform("uScreen"), static_cast<float>(w), static_cast<float>(h));
    }
    const ShaderProgram* current = &ui_;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                 ui.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCommand& c : ui.commands) {
        if (c.indexCount == 0)
            continue;
        // An index range outside the buffer would make GL read past its end. The sum is taken in
        // size_t so that large values do not wrap on 64-bit builds.
        if (static_cast<size_t>(c.firstIndex) + c.indexCount > ui.indices.size()) {
            Log::error("ui draw command past the end of the index list; skipped");
            continue;
        }
        // A clip rectangle without area means no clipping, not that everything is hidden.
        if (c.clipW > 0 && c.clipH > 0) {
            glEnable(GL_SCISSOR_TEST);
            // UI rectangles count from the top, GL from the bottom: in a window 720 high, y 100
            // with a height of 50 becomes 570.
            glScissor(c.clipX, h - (c.clipY + c.clipH), c.clipW, c.clipH);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const ShaderProgram* wanted = c.texture ? &ui_ : &uiPlain_;
        if (wanted != current) {
            wanted->use();
            current = wanted;
        }
        if (c.texture)
            bindTexture(0, c.texture);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        countDraw(static_cast<GLsizei>(c.indexCount));
    }
    glDisable(GL_SCISSOR_TEST);
    // The scene passes expect depth testing and no blending, so both are put back for the next
    // frame.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Copies the window's back buffer, so it has to run after drawing and before the swap. When the
// renderer is not working it returns false and leaves the arguments untouched.
bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!ok_)
        return false;
    w = width();
    h = height();
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, matching the width * 4 step used for copying below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows run bottom-up.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(h - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    return true;
}

}  // namespace sw
