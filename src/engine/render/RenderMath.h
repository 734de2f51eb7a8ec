#pragma once
// Matrices between the engine's left-handed world (y up, z forward) and GL. The only change of
// handedness happens in glView(): the view matrix flips z, everything else stays in engine axes.

#include <glm/glm.hpp>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace sw::RenderMath {

inline glm::vec3 toGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromGlm(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

// Translation * rotation * scale.
glm::mat4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
// Local-to-world matrix of a transform, composed up its parent chain.
glm::mat4 worldMatrix(const Transform& t);
// View matrix for an eye with the given world pose (no scale): world -> GL eye space, with
// the engine's forward (+z) mapped onto GL's -z.
glm::mat4 glView(Vector3 eye, Quaternion rotation);

}  // namespace sw::RenderMath
