/*
 * Hands the callback the terrain triangles whose height span meets a query box. The box is turned
 * once into a range of grid quads; each quad is then tested by its four raw heights, and a quad
 * that passes has its vertices built and its two triangles tested in turn. The heights stay in the
 * caller's array, which must outlive the shape.
 */
#include "engine/physics/TerrainHeightfieldShape.h"

#include <algorithm>

namespace sw {

TerrainHeightfieldShape::TerrainHeightfieldShape(int width, int length, const float* heights,
                                                 bool flipQuadEdges)
    : btHeightfieldTerrainShape(width, length, heights, 0.0f, 1.0f, 1, flipQuadEdges),
      heights_(heights) {}

void TerrainHeightfieldShape::processAllTriangles(btTriangleCallback* callback,
                                                  const btVector3& aabbMin,
                                                  const btVector3& aabbMax) const {
    if (m_upAxis != 1) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    // The quads under the box, as Bullet finds them: the box in unscaled grid space, quantised,
    // widened by one sample each way and clamped to the field.
    const btVector3 inv(1.0f / m_localScaling[0], 1.0f / m_localScaling[1],
                        1.0f / m_localScaling[2]);
    btVector3 localMin = aabbMin * inv + m_localOrigin;
    btVector3 localMax = aabbMax * inv + m_localOrigin;
    int qMin[3], qMax[3];
    quantizeWithClamp(qMin, localMin, 0);
    quantizeWithClamp(qMax, localMax, 1);
    // Quantising rounds to the nearest sample, so a box ending at 3.4 gives 3, and the exclusive
    // end would miss quad 3; the extra sample brings it back. The clamp to the last sample keeps x
    // + 1 and j + 1 inside the array.
    const int startX = std::max(0, qMin[0] - 1);
    const int endX = std::min(m_heightStickWidth - 1, qMax[0] + 1);
    const int startJ = std::max(0, qMin[2] - 1);
    const int endJ = std::min(m_heightStickLength - 1, qMax[2] + 1);

    const Range boxUp(aabbMin[1], aabbMax[1]);
    const float originY = m_localOrigin[1], scaleY = m_localScaling[1];
    for (int j = startJ; j < endJ; ++j) {
        const float* row = heights_ + size_t(j) * size_t(m_heightStickWidth);
        const float* next = row + m_heightStickWidth;
        for (int x = startX; x < endX; ++x) {
            // The quad's height range, computed as the vertices' heights are: both triangles'
            // ranges lie within it.
            float lo = std::min(std::min(row[x], row[x + 1]), std::min(next[x], next[x + 1]));
            float hi = std::max(std::max(row[x], row[x + 1]), std::max(next[x], next[x + 1]));
            // A negative y scale swaps the two ends, hence the min and max in the test below.
            const float a = (lo - originY) * scaleY, b = (hi - originY) * scaleY;
            if (!Range(std::min(a, b), std::max(a, b)).overlaps(boxUp))
                continue;

            btVector3 v[3];
            int idx[3] = {0, 1, 2};
            if (m_flipTriangleWinding) {
                idx[0] = 2;
                idx[2] = 0;
            }
            // This branch splits the quad from (x, j) to (x + 1, j + 1), the other from (x + 1, j)
            // to (x, j + 1). The diamond pattern alternates by the parity of j + x, zigzag by row.
            if (m_flipQuadEdges || (m_useDiamondSubdivision && !((j + x) & 1)) ||
                (m_useZigzagSubdivision && !(j & 1))) {
                getVertex(x, j, v[idx[0]]);
                getVertex(x, j + 1, v[idx[1]]);
                getVertex(x + 1, j + 1, v[idx[2]]);
                Range up(std::min(v[0][1], std::min(v[1][1], v[2][1])),
                         std::max(v[0][1], std::max(v[1][1], v[2][1])));
                if (up.overlaps(boxUp))
                    callback->processTriangle(v, 2 * x, j);
                v[idx[1]] = v[idx[2]];
                getVertex(x + 1, j, v[idx[2]]);
                // The range grows from the first triangle's, so it still counts the dropped vertex
                // (x, j + 1). Starting afresh would be tighter but could report fewer triangles
                // than Bullet does.
                up.min = std::min(up.min, v[idx[2]][1]);
                up.max = std::max(up.max, v[idx[2]][1]);
                if (up.overlaps(boxUp))
                    callback->processTriangle(v, 2 * x + 1, j);
            } else {
                getVertex(x, j, v[idx[0]]);
                getVertex(x, j + 1, v[idx[1]]);
                getVertex(x + 1, j, v[idx[2]]);
                Range up(std::min(v[0][1], std::min(v[1][1], v[2][1])),
                         std::max(v[0][1], std::max(v[1][1], v[2][1])));
                if (up.overlaps(boxUp))
                    callback->processTriangle(v, 2 * x, j);
                // The shared edge stays in slots 0 and 1, which keeps the winding of the first
                // triangle.
                v[idx[0]] = v[idx[2]];
                getVertex(x + 1, j + 1, v[idx[2]]);
                up.min = std::min(up.min, v[idx[2]][1]);
                up.max = std::max(up.max, v[idx[2]][1]);
                if (up.overlaps(boxUp))
                    callback->processTriangle(v, 2 * x + 1, j);
            }
        }
    }
}

}  // namespace sw
