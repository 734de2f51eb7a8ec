/*
 * Turns world points into corner-relative ones for the shared TerrainData, and tracks enabled
 * terrains in a static list whose last entry is the active one.
 */
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sw {

namespace {
std::vector<Terrain*>& enabledTerrains() {
    static std::vector<Terrain*> list;
    return list;
}
}  // namespace

Vector3 Terrain::corner() const {
    return transform().position();
}

float Terrain::sampleHeight(Vector3 worldPoint) const {
    if (!terrainData_)
        return corner().y;
    Vector3 c = corner();
    // The sampled height is already in world units: corner y 5 and surface 12 give 17.
    return c.y + terrainData_->heightAtLocal(worldPoint.x - c.x, worldPoint.z - c.z);
}

Vector3 Terrain::sampleNormal(Vector3 worldPoint) const {
    if (!terrainData_)
        return Vector3::up();
    Vector3 c = corner();
    return terrainData_->normalAtLocal(worldPoint.x - c.x, worldPoint.z - c.z);
}

Terrain* Terrain::activeTerrain() {
    auto& list = enabledTerrains();
    return list.empty() ? nullptr : list.back();
}

void Terrain::onEnable() {
    auto& list = enabledTerrains();
    // Erasing first avoids duplicates and moves a re-enabled terrain to the back: A, B becomes B,
    // A.
    std::erase(list, this);
    list.push_back(this);
}

void Terrain::onDisable() {
    std::erase(enabledTerrains(), this);
}

}  // namespace sw

namespace sw {
Terrain::~Terrain() {
    std::erase(enabledTerrains(), this);
}
}  // namespace sw
