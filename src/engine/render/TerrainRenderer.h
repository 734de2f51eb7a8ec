#pragma once
// Draws a TerrainData as a grid of chunk meshes (32 x 32 cells each) with a splat shader that
// blends four ground textures by the splat weights: 0 grass, 1 dug earth, 2 gravel road,
// 3 concrete or sand. A height write refreshes only the vertices of the chunks it touches (and
// their neighbours' shared edge normals), in place; a splat write re-uploads only the changed
// cells.
// Works with the Terrain component on the same object (its data and corner), or with data
// given directly.

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/terrain/TerrainData.h"

namespace sw {

class RenderWorld;

// Levels of detail of a chunk: the same vertices drawn with every 1st, 2nd, 4th or 8th sample.
inline constexpr int kTerrainLods = 4;

struct TerrainChunk {
    MeshPtr mesh;  // vertices relative to the terrain corner; the indices hold every level
    int lodFirst[kTerrainLods] = {};  // first index of each level's triangles
    int lodCount[kTerrainLods] = {};  // index count of each level (edge skirts included)
    // Of each level's indices: first the surface's triangles, then the skirt of each edge in
    // the order of TerrainEdge. A skirt is only needed where the neighbour is drawn at another
    // level (or the map ends), so the renderer draws the others' skirts only there.
    int lodSurfaceCount[kTerrainLods] = {};
    int lodSkirtCount[kTerrainLods][4] = {};
    // Metres: the largest height gap between a level's surface and the full-resolution samples
    // of the chunk (0 at level 0). An edit only raises it until the chunk is rebuilt, so it
    // never claims a surface flatter than it is.
    float lodError[kTerrainLods] = {};
    int column = 0;     // first sample column
    int row = 0;        // first sample row
    int columns = 0;    // cells along x
    int rows = 0;       // cells along z
    bool dirty = true;  // needs its mesh rebuilt before the next draw
    Bounds bounds;      // relative to the corner
    // A height edit of a built chunk refreshes only the vertices of the samples it changed
    // (positions and normals; the layout and the indices stay): the changed samples as chunk
    // sample coordinates, inclusive. A full build happens when `rebuild` is set.
    bool rebuild = true;
    int dirtyC0 = 0, dirtyR0 = 0, dirtyC1 = -1, dirtyR1 = -1;
    std::vector<uint32_t> vertexSample;  // per vertex: its sample, row * (columns + 1) + column
    std::vector<uint8_t> vertexSkirt;    // per vertex: 1 for a skirt vertex hung below the edge
};

// The edges of a chunk, in the order its skirts are stored.
enum TerrainEdge { kEdgeRowMin = 0, kEdgeColumnMax = 1, kEdgeRowMax = 2, kEdgeColumnMin = 3 };

// Index ranges of one chunk's draw: its surface and the skirts it needs.
struct TerrainDrawRanges {
    int first[5] = {};
    int count[5] = {};
    int ranges = 0;
    int indices = 0;  // total index count
};

// A rectangle of splat cells that changed since the renderer last uploaded them.
struct SplatRect {
    int column = 0;
    int row = 0;
    int columns = 0;  // 0: nothing changed
    int rows = 0;
};

class TerrainRenderer : public Component {
public:
    static constexpr int kChunkCells = 32;
    static constexpr int kLayers = 4;

    TerrainRenderer() = default;
    explicit TerrainRenderer(std::shared_ptr<TerrainData> data) : data_(std::move(data)) {}

    // The data drawn: given directly, or the Terrain component's on this object.
    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    void setTerrainData(std::shared_ptr<TerrainData> data);

    // Ground textures per splat layer and their tile size in metres; null layers get the
    // built-in procedural textures on first draw.
    std::array<TexturePtr, kLayers> layerTextures;
    std::array<float, kLayers> layerTileSize{6.0f, 5.0f, 4.0f, 6.0f};
    // Off by default: the site is mostly flat and the sun high, and the full-resolution ground
    // would double the shadow pass.
    bool castShadows = false;
    // Distances (metres from the camera to a chunk) beyond which coarser levels are drawn.
    std::array<float, kTerrainLods - 1> lodDistances{45.0f, 90.0f, 180.0f};
    // A coarser level than the distance asks is drawn where its surface stays within this many
    // metres of the full-resolution heights per metre of distance (0.0015: about a pixel of a
    // 720-pixel-high 60-degree view), so flat ground near the eye costs few triangles.
    float lodErrorPerMetre = 0.0015f;
    // Level of detail for a chunk seen from a point given relative to the terrain corner;
    // detailScale < 1 brings the coarser levels nearer (a cheaper quality level).
    int lodFor(const TerrainChunk& chunk, Vector3 eyeLocal, float detailScale = 1.0f) const;
    // The ranges that draw chunk `index` at `lods[index]`, with `lods` holding the level of
    // every chunk (chunk order): its surface, and the skirts of the edges where the neighbour
    // is drawn at another level or there is none. Equal levels share their edge's vertices
    // exactly, so no gap can open there.
    TerrainDrawRanges drawRanges(size_t index, const std::vector<int>& lods) const;
    // How far the skirts hang below the chunk edges (metres).
    float skirtDepth() const;
    int chunksAlongX() const { return chunksX_; }
    int chunksAlongZ() const { return chunksZ_; }

    // Rebuilds what changed (chunk meshes, splat pixels); the renderer calls it before drawing.
    void prepare();
    const std::vector<TerrainChunk>& chunks() const { return chunks_; }
    // Splat weights of layers 0..3 as RGBA bytes, row-major by splat row (z).
    const std::vector<uint8_t>& splatPixels() const { return splat_; }
    int splatResolution() const { return splatRes_; }
    // The changed rectangle since the last call, then resets it; id changes when the whole
    // splat image must be uploaded again (new size).
    SplatRect takeSplatChanges();
    uint64_t splatGeneration() const { return splatGeneration_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void subscribe();
    void unsubscribe();
    void onChange(const TerrainChange& change);
    void rebuildLayout();
    // Height in metres of a sample, clamped to the map (chunk edges read past it).
    float heightAt(int col, int row) const;
    void buildChunk(TerrainChunk& chunk);
    void refreshChunk(TerrainChunk& chunk);
    // Raises each level's error over the full-resolution samples in columns c0..c1, rows
    // r0..r1 (chunk sample coordinates, inclusive) of a built chunk.
    void measureLodError(TerrainChunk& chunk, int c0, int r0, int c1, int r1) const;
    void updateSplat(int column, int row, int columns, int rows);
    void markSplat(int column, int row, int columns, int rows);

    std::shared_ptr<TerrainData> data_;
    std::shared_ptr<TerrainData> subscribed_;  // the data our listener is registered with
    int listenerId_ = 0;
    std::vector<TerrainChunk> chunks_;
    int chunksX_ = 0, chunksZ_ = 0;
    int layoutRes_ = 0;  // heightmap resolution the chunks were laid out for
    bool layoutDirty_ = true;
    std::vector<uint8_t> splat_;
    int splatRes_ = 0;
    bool splatAllDirty_ = true;
    SplatRect splatDirty_;
    uint64_t splatGeneration_ = 0;
    // The triangle list of each chunk size (columns, rows), shared by the chunks of that size.
    std::map<std::pair<int, int>, SharedIndicesPtr> sharedIndices_;
    std::vector<float> scratchY_;    // refreshed samples' heights (no allocation per edit)
    std::vector<Vector3> scratchN_;  // and normals
    RenderWorld* world_ = nullptr;
};

}  // namespace sw
