/*
 * Builds the model and view matrices, with glView() as the single place where z changes sign.
 */
#include "engine/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sw::RenderMath {

glm::mat4 trs(Vector3 p, Quaternion q, Vector3 s) {
    glm::mat4 r = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    glm::mat4 m = glm::translate(glm::mat4(1.0f), toGlm(p)) * r;
    return glm::scale(m, toGlm(s));
}

glm::mat4 worldMatrix(const Transform& t) {
    glm::mat4 local = trs(t.localPosition(), t.localRotation(), t.localScale());
    // Recurses to the root, so each parent's scale and rotation also act on the child's offset.
    return t.parent() ? worldMatrix(*t.parent()) * local : local;
}

glm::mat4 glView(Vector3 eye, Quaternion rotation) {
    glm::mat4 world = trs(eye, rotation, Vector3::one());
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The flip is applied last, after the world has been moved into the eye's own axes.
    return flipZ * glm::inverse(world);
}

}  // namespace sw::RenderMath
