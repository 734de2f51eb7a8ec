#include "engine/physics/TerrainCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainHeightfieldShape.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

namespace sw {

namespace {
// Keeps the data alive as long as the shape that reads its array.
struct TerrainShape : TerrainHeightfieldShape {
    TerrainShape(std::shared_ptr<TerrainData> d, int res)
        : TerrainHeightfieldShape(res, res, d->heightData(), false), data(std::move(d)) {}
    std::shared_ptr<TerrainData> data;
};
}  // namespace

TerrainCollider::~TerrainCollider() {
    unlisten();
}

void TerrainCollider::setTerrainData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    if (internal().world) {
        listen();
        shapeChanged();
    }
}

void TerrainCollider::onEnable() {
    if (!data_)
        if (auto* t = getComponent<Terrain>())
            data_ = t->terrainData();
    listen();
    shapeChanged();
    Collider::onEnable();
}

void TerrainCollider::onDisable() {
    unlisten();
    Collider::onDisable();
}

void TerrainCollider::listen() {
    if (listened_ == data_)
        return;
    unlisten();
    if (!data_)
        return;
    listened_ = data_;
    listenerId_ = data_->addChangeListener([this](const TerrainChange& c) { terrainChanged(c); });
}

void TerrainCollider::unlisten() {
    if (listened_)
        listened_->removeChangeListener(listenerId_);
    listened_.reset();
    listenerId_ = 0;
}

std::unique_ptr<btCollisionShape> TerrainCollider::createShape(Vector3) const {
    if (!data_) {
        Log::warning("TerrainCollider on '", gameObject().name(), "' has no terrain data");
        return std::make_unique<btEmptyShape>();
    }
    int res = data_->heightmapResolution();
    // Heights are fractions 0..1; the scaling turns samples and fractions into metres.
    auto shape = std::make_unique<TerrainShape>(data_, res);
    Vector3 s = data_->heightmapScale();
    shape->setLocalScaling(btVector3(s.x, s.y, s.z));
    return shape;
}

void TerrainCollider::shapePose(Vector3& position, Quaternion& rotation) const {
    // Bullet centres the field on its origin, halfway between the height bounds 0 and 1.
    Vector3 corner = transform().position();
    Vector3 size = data_ ? data_->size() : Vector3{};
    position = corner + Vector3(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
    rotation = Quaternion::identity();
}

void TerrainCollider::terrainChanged(const TerrainChange& change) {
    PhysicsWorld* world = internal().world;
    if (!world)
        return;
    if (change.kind == TerrainChange::Kind::Resized) {
        shapeChanged();
        return;
    }
    if (change.kind != TerrainChange::Kind::Heights)
        return;
    // The shape reads the array in place; bodies above the edit must drop their cached
    // contacts and wake up to fall onto (or be pushed by) the new surface.
    Vector3 corner = transform().position();
    Vector3 s = data_->heightmapScale();
    const float margin = 2.0f;
    Vector3 lo(corner.x + float(change.xBase) * s.x - margin, -1e6f,
               corner.z + float(change.yBase) * s.z - margin);
    Vector3 hi(corner.x + float(change.xBase + change.width - 1) * s.x + margin, 1e6f,
               corner.z + float(change.yBase + change.height - 1) * s.z + margin);
    world->wakeBodiesIn(lo, hi);
}

}  // namespace sw
