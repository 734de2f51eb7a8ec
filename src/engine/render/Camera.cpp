/*
 * Turns a camera's settings into matrices and converts points between world, viewport and screen,
 * and also picks the main camera and decides when a texture camera redraws. Conversions to the
 * screen go through worldToViewportPoint(), and those back go through viewportPointToRay(), which
 * inverts the same two matrices. Both directions take their pixel size from the target texture, or
 * else from the screen size shared by all cameras, so setScreenSize() must run before anything
 * that depends on a new window size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderWorld.h"

namespace sw {

namespace {
int gScreenW = 1280;
int gScreenH = 720;
}  // namespace

// A zero or negative size becomes 1, so the stored size can always serve as a divisor.
void Camera::setScreenSize(int width, int height) {
    gScreenW = width > 0 ? width : 1;
    gScreenH = height > 0 ? height : 1;
}
int Camera::screenWidth() {
    return gScreenW;
}
int Camera::screenHeight() {
    return gScreenH;
}

Camera* Camera::main() {
    if (!Engine::exists())
        return nullptr;
    Scene* scene = Engine::instance().scenes().activeScene();
    if (!scene)
        return nullptr;
    RenderWorld* world = scene->findSystem<RenderWorld>();
    if (!world)
        return nullptr;
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : world->cameras()) {
        if (!c->isActiveAndEnabled())
            continue;
        // The strict comparison keeps the first camera found when depths are equal. A tagged
        // camera counts even if it draws into a texture, while the fallback below takes only
        // screen cameras.
        if (c->gameObject().compareTag("MainCamera") && (!tagged || c->depth < tagged->depth))
            tagged = c;
        if (!c->targetTexture && (!any || c->depth < any->depth))
            any = c;
    }
    return tagged ? tagged : any;
}

bool Camera::dueForRedraw(uint64_t frame, int intervalScale) {
    const int interval = redrawInterval > 1 ? redrawInterval * std::max(1, intervalScale) : 1;
    // With redrawInterval 3 and scale 2 the interval is 6: drawn at frame 10, the camera skips 11
    // to 15 and draws again at 16. The test that frame is not below lastDrawnFrame_ protects the
    // unsigned subtraction and lets a restarted frame count draw at once.
    if (targetTexture && interval > 1 && drawn_ && frame >= lastDrawnFrame_ &&
        frame - lastDrawnFrame_ < static_cast<uint64_t>(interval))
        return false;
    drawn_ = true;
    lastDrawnFrame_ = frame;
    return true;
}

float Camera::pixelWidth() const {
    float w = targetTexture ? targetTexture->width() : gScreenW;
    return std::max(1.0f, w * rect.width);
}

float Camera::pixelHeight() const {
    float h = targetTexture ? targetTexture->height() : gScreenH;
    return std::max(1.0f, h * rect.height);
}

float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

glm::mat4 Camera::viewMatrix() const {
    return RenderMath::glView(transform().position(), transform().rotation());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // A size of 5 on a 1280 x 720 target gives h = 5 and w = 8.89, so the view is 10 high and
        // about 17.8 wide.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    glm::vec4 eye = viewMatrix() * glm::vec4(world.x, world.y, world.z, 1.0f);
    glm::vec4 clip = projectionMatrix() * eye;
    // In perspective, w is zero for a point in the camera's own plane, so a tiny value stands in
    // for the divisor. Points behind keep a negative w and come out mirrored; the returned z is
    // negative for them and tells them apart.
    float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // GL eye space looks down -z, so the distance in front of the camera is -eye.z.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 v = worldToViewportPoint(world);
    float fullW = targetTexture ? targetTexture->width() : gScreenW;
    float fullH = targetTexture ? targetTexture->height() : gScreenH;
    return {rect.x * fullW + v.x * pixelWidth(), rect.y * fullH + v.y * pixelHeight(), v.z};
}

Ray Camera::viewportPointToRay(Vector3 viewport) const {
    glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    // The same viewport point is taken back to the world on the near plane (-1) and on the far
    // plane (+1); after the division by w, the line between the two is the ray.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    Vector3 dir = RenderMath::fromGlm(pb - pa).normalized();
    // Perspective rays start at the camera (like a finger on the lens); orthographic ones on
    // the near plane.
    Vector3 origin = orthographic ? RenderMath::fromGlm(pa) : transform().position();
    return {origin, dir};
}

Ray Camera::screenPointToRay(Vector3 screen) const {
    float fullW = targetTexture ? targetTexture->width() : gScreenW;
    float fullH = targetTexture ? targetTexture->height() : gScreenH;
    // Undoes the offset and scale of worldToScreenPoint(). For a viewport covering the right half
    // of a 1280 pixel screen, x = 960 gives (960 - 640) / 640 = 0.5, its middle.
    Vector3 v{(screen.x - rect.x * fullW) / pixelWidth(),
              (screen.y - rect.y * fullH) / pixelHeight(), 0.0f};
    return viewportPointToRay(v);
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    Ray r = screenPointToRay(screen);
    // Distance along the forward axis, not along the ray.
    float along = Vector3::Dot(r.direction, transform().forward());
    // Orthographic rays already start on the near plane, so that distance is taken off: z = 10
    // with a near plane of 0.3 moves 9.7 along the ray.
    if (orthographic)
        return r.origin + r.direction * (screen.z - nearClipPlane);
    if (along < 1e-6f)
        return r.origin + r.direction * screen.z;
    // A ray 60 degrees off the forward axis has along = 0.5, so reaching a depth of 10 takes 20
    // along the ray.
    return r.origin + r.direction * (screen.z / along);
}

void Camera::onEnable() {
    RenderWorld::attach(this, world_);
}
void Camera::onDisable() {
    RenderWorld::detach(this, world_);
}
void Camera::onDestroy() {
    RenderWorld::detach(this, world_);
}

}  // namespace sw
