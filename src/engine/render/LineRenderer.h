#pragma once
// A strip through two or more points, always facing the camera, with a width and colour that
// run from the start to the end (light beams: thin, fading, additive).

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"

namespace sw {

class RenderWorld;

class LineRenderer : public Component {
public:
    float startWidth = 0.1f;  // metres at the first point
    float endWidth = 0.1f;    // metres at the last point
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;  // false: points are in the object's local space
    BlendMode blend = BlendMode::Additive;
    TexturePtr texture;  // null: plain colour

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int n);
    void setPosition(int index, Vector3 p);
    Vector3 getPosition(int index) const;
    void setPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    // The points in world space.
    std::vector<Vector3> worldPositions() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    std::vector<Vector3> positions_{Vector3::zero(), Vector3::forward()};
    RenderWorld* world_ = nullptr;
};

}  // namespace sw
