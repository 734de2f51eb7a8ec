#pragma once
// A view into the scene: perspective or orthographic, drawn into a viewport rectangle of the
// screen or into a RenderTexture. Cameras draw in order of depth (lowest first).
// Screen points are in pixels with the origin at the bottom-left; z is the distance in metres
// in front of the camera.

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace sw {

class RenderWorld;

enum class CameraClear {
    Sky,         // the sky gradient
    SolidColor,  // backgroundColor
    DepthOnly,   // keeps what earlier cameras drew (overlays)
    Nothing,
};

struct ViewportRect {
    float x = 0.0f;  // left edge, 0..1 of the target's width
    float y = 0.0f;  // bottom edge, 0..1 of the target's height
    float width = 1.0f;
    float height = 1.0f;
};

class Camera : public Component {
public:
    float depth = 0.0f;  // drawing order; higher draws later (on top)
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in metres
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor = Color::hex(0x31415A);
    ViewportRect rect;
    RenderTexturePtr targetTexture;      // null: the screen
    uint32_t cullingMask = 0xFFFFFFFFu;  // object layers this camera draws
    bool fog = true;                     // distance haze (map views from high above turn it off)
    bool shadows = true;  // sun shadows on what it draws; off also keeps it from steering the
                          // shadow map when it is the only screen camera
    // A render-texture camera draws its picture every this many frames and keeps it in between
    // (a minimap need not be redrawn every frame). Screen cameras draw every frame.
    int redrawInterval = 1;

    // Whether the renderer draws this camera in frame number `frame` (and notes that it did).
    // A cheaper quality level stretches the interval of cameras that skip frames anyway by
    // `intervalScale`; cameras asking for every frame keep it.
    bool dueForRedraw(uint64_t frame, int intervalScale = 1);

    // The enabled camera of the active scene tagged "MainCamera" (lowest depth first), else the
    // lowest-depth enabled camera drawing to the screen; null when there is none.
    static Camera* main();

    // Size of the screen in pixels; the renderer keeps it current (headless: 1280 x 720).
    static void setScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // Pixel size of what this camera draws into (its viewport of the screen or target).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    Vector3 worldToScreenPoint(Vector3 world) const;
    // z is the distance from the camera along its forward.
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Ray screenPointToRay(Vector3 screen) const;
    Ray viewportPointToRay(Vector3 viewport) const;
    Vector3 worldToViewportPoint(Vector3 world) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    RenderWorld* world_ = nullptr;
    uint64_t lastDrawnFrame_ = 0;
    bool drawn_ = false;
};

}  // namespace sw
