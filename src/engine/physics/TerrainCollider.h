#pragma once
// Static collider of a terrain: a heightfield that reads the TerrainData's height array in
// place, so a region write is seen by the next ray cast and contact without a rebuild. On a
// write, bodies over the changed region drop their cached contacts and wake up.

#include <memory>

#include "engine/physics/Collider.h"

namespace sw {

class TerrainData;
struct TerrainChange;

class TerrainCollider : public Collider {
public:
    TerrainCollider() = default;
    explicit TerrainCollider(std::shared_ptr<TerrainData> data) : data_(std::move(data)) {}
    ~TerrainCollider() override;

    // The data; when none is set the Terrain component on the same object supplies it.
    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    void setTerrainData(std::shared_ptr<TerrainData> data);

    float volume() const override { return 0.0f; }
    void onEnable() override;
    void onDisable() override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale) const override;
    void shapePose(Vector3& position, Quaternion& rotation) const override;

private:
    void listen();
    void unlisten();
    void terrainChanged(const TerrainChange& change);

    std::shared_ptr<TerrainData> data_;
    std::shared_ptr<TerrainData> listened_;
    int listenerId_ = 0;
};

}  // namespace sw
