/*
 * Stores the points of a strip and converts them to world space on request; enabling attaches the
 * component to RenderWorld, and disabling or destroying detaches it. Indexed access needs an index
 * below the current count, which only asserts check, so grow the list before writing new points.
 */
#include "engine/render/LineRenderer.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace sw {

void LineRenderer::setPositionCount(int n) {
    assert(n >= 0);
    positions_.resize(static_cast<size_t>(n));
}

void LineRenderer::setPosition(int index, Vector3 p) {
    assert(index >= 0 && index < positionCount());
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::getPosition(int index) const {
    assert(index >= 0 && index < positionCount());
    return positions_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::worldPositions() const {
    if (useWorldSpace)
        return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    // Uses the transform as it is now, so a returned list goes stale once the object moves.
    for (Vector3 p : positions_)
        out.push_back(transform().transformPoint(p));
    return out;
}

void LineRenderer::onEnable() {
    RenderWorld::attach(this, world_);
}
void LineRenderer::onDisable() {
    RenderWorld::detach(this, world_);
}
void LineRenderer::onDestroy() {
    RenderWorld::detach(this, world_);
}

}  // namespace sw
