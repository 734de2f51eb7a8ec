#pragma once
// Height map and splat (alpha) map of a terrain, with region reads and writes.
//
// Heights are fractions 0..1 of size.y, stored flat and row-major as floats: sample (row,
// column) is heights()[row * resolution + column]. World x maps to columns and world z to
// rows, measured from the terrain's corner. The physics heightfield reads this array in place,
// so the storage never moves while the resolution stays the same.
//
// Surface between samples: each grid cell is split into two triangles along the diagonal from
// (column + 1, row) to (column, row + 1); interpolatedHeight() follows the same triangles, so
// it agrees with the physics surface. The renderer should triangulate the same way.
//
// Region writes notify the change listeners with the rectangle that changed.

#include <functional>
#include <span>
#include <vector>

#include "engine/core/Vector.h"

namespace sw {

// What a change listener is told.
struct TerrainChange {
    enum class Kind { Heights, Alphamaps, Resized };
    Kind kind = Kind::Heights;
    int xBase = 0;   // first column of the changed rectangle
    int yBase = 0;   // first row of the changed rectangle
    int width = 0;   // columns changed
    int height = 0;  // rows changed
};

class TerrainData {
public:
    using Heights2D = std::vector<std::vector<float>>;                 // [row][column]
    using Alphamaps3D = std::vector<std::vector<std::vector<float>>>;  // [row][column][layer]
    using Listener = std::function<void(const TerrainChange&)>;

    TerrainData();

    // Extent in world units: x (width), y (height of a sample at 1), z (length).
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);

    // Samples per side, 2^n + 1 (33..4097); other values are rounded up to the next valid one.
    // Changing it resets every height to 0.
    int heightmapResolution() const { return heightRes_; }
    void setHeightmapResolution(int resolution);
    // World distance between neighbouring samples along x and z.
    Vector3 heightmapScale() const;

    // Region of width x height samples starting at column xBase, row yBase, as [row][column].
    // Samples outside the map read as the nearest edge sample.
    Heights2D getHeights(int xBase, int yBase, int width, int height) const;
    // Writes a [row][column] region; values are clamped to 0..1 (non-finite ones become 0) and
    // samples outside the map are skipped. Rows may not be ragged.
    void setHeights(int xBase, int yBase, const Heights2D& heights);
    // The same on flat row-major spans of width x height values.
    void getHeightsFlat(int xBase, int yBase, int width, int height, std::span<float> out) const;
    void setHeightsFlat(int xBase, int yBase, int width, int height, std::span<const float> values);
    // The whole map, row-major.
    std::span<const float> heights() const { return heights_; }
    // Stable address of the height array (the physics heightfield keeps it).
    const float* heightData() const { return heights_.data(); }

    // Height fraction of one sample (clamped to the map).
    float heightAt(int column, int row) const;
    // World height above the corner at normalised coordinates u (along x) and v (along z) in
    // 0..1, interpolated on the surface triangles.
    float interpolatedHeight(float u, float v) const;
    // Unit surface normal at normalised coordinates.
    Vector3 interpolatedNormal(float u, float v) const;
    // The same at a point given relative to the corner (x, z in world units).
    float heightAtLocal(float x, float z) const;
    Vector3 normalAtLocal(float x, float z) const;

    // Splat map: cells per side and texture layers. Changing either resets the weights so that
    // layer 0 has weight 1.
    int alphamapResolution() const { return alphaRes_; }
    void setAlphamapResolution(int resolution);
    int alphamapLayers() const { return layers_; }
    void setAlphamapLayers(int layers);
    // Region as [row][column][layer]; cells outside read as the nearest edge cell.
    Alphamaps3D getAlphamaps(int xBase, int yBase, int width, int height) const;
    // Writes a region; weights are stored as given (neither clamped nor renormalised, non-finite
    // ones become 0); cells outside the map are skipped.
    void setAlphamaps(int xBase, int yBase, const Alphamaps3D& maps);
    void getAlphamapsFlat(int xBase, int yBase, int width, int height, std::span<float> out) const;
    void setAlphamapsFlat(int xBase, int yBase, int width, int height,
                          std::span<const float> values);
    // The whole splat map, [row][column][layer] flattened.
    std::span<const float> alphamaps() const { return alphas_; }

    // Change notification. Listeners run in the order they were added; one added during a
    // notification is first called on the next, one removed is not called again. Returns an id
    // for removeChangeListener.
    int addChangeListener(Listener listener);
    void removeChangeListener(int id);

private:
    void notify(const TerrainChange& change);
    void warnOutside(const char* what) const;

    Vector3 size_{1000.0f, 600.0f, 1000.0f};
    int heightRes_ = 33;
    std::vector<float> heights_;
    int alphaRes_ = 16;
    int layers_ = 1;
    std::vector<float> alphas_;
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextListenerId_ = 1;
    mutable bool warnedOutside_ = false;
};

}  // namespace sw
