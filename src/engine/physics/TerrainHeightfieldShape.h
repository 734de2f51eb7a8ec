#pragma once
// Bullet's height field over a float height array (heights 0..1, y up), with a faster triangle
// walk for contacts: a quad whose four heights lie wholly above or below the query box is
// passed over before its vertices are made. Bullet's own walk builds six vertices through two
// virtual calls each for every quad under the box, and a vehicle's chassis or a stone resting
// on the ground covers dozens of quads of which only a few reach its height. The triangles
// reported, their order and their vertices are exactly those of Bullet's walk.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace sw {

class TerrainHeightfieldShape : public btHeightfieldTerrainShape {
public:
    // heights: width × length samples, row by row (x fastest); read in place, never copied.
    TerrainHeightfieldShape(int width, int length, const float* heights, bool flipQuadEdges);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // Bullet's own walk, for comparison.
    void processAllTrianglesUnfiltered(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }

private:
    const float* heights_;
};

}  // namespace sw
