/*
 * Turns terrain data into chunk meshes with several levels of detail and a four-channel splat
 * picture, and keeps both in step with edits. Change notices mark stale chunk samples or a stale
 * layout, which prepare later rebuilds; splat edits are copied at once and their rectangle is held
 * until takeSplatChanges collects it. After prepare, lodFor picks a chunk's level and drawRanges
 * turns the chosen levels into index ranges. buildChunk fixes the order of vertices and indices
 * that refreshChunk, measureLodError and drawRanges depend on, so a change there must be carried
 * through them.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextureFactory.h"
#include "engine/terrain/Terrain.h"

namespace sw {

// While world_ is null the listener is left to onEnable. Null data is accepted: subscribe then
// just drops the old listener, and prepare clears the chunks.
void TerrainRenderer::setTerrainData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    if (world_)
        subscribe();
    layoutDirty_ = true;
}

void TerrainRenderer::onEnable() {
    // Data given through setTerrainData takes precedence; the Terrain component is asked only when
    // there is none.
    if (!data_)
        if (auto* t = getComponent<Terrain>())
            data_ = t->terrainData();
    subscribe();
    // Edits made while disabled were not heard: redraw everything from the data.
    for (auto& ch : chunks_)
        ch.dirty = ch.rebuild = true;
    splatAllDirty_ = true;
    RenderWorld::attach(this, world_);
}

void TerrainRenderer::onDisable() {
    unsubscribe();
    RenderWorld::detach(this, world_);
}

void TerrainRenderer::onDestroy() {
    // Repeating the steps of onDisable does no harm, since unsubscribe does nothing once
    // subscribed_ is empty. It matters here because the listener holds a raw pointer to this
    // object.
    unsubscribe();
    RenderWorld::detach(this, world_);
}

void TerrainRenderer::subscribe() {
    // Makes repeated calls harmless: the same data never gets a second listener, and null data
    // with no subscription returns here.
    if (subscribed_ == data_)
        return;
    unsubscribe();
    if (!data_)
        return;
    // Kept apart from data_ because setTerrainData replaces data_ first, and the old listener must
    // still be removed from the object that issued its id.
    subscribed_ = data_;
    listenerId_ = data_->addChangeListener([this](const TerrainChange& c) { onChange(c); });
}

void TerrainRenderer::unsubscribe() {
    if (subscribed_)
        subscribed_->removeChangeListener(listenerId_);
    subscribed_.reset();
    listenerId_ = 0;
}

void TerrainRenderer::onChange(const TerrainChange& c) {
    // Splat edits may be dropped here too, as rebuildLayout sets splatAllDirty_ and the whole
    // picture is then copied again.
    if (layoutDirty_)
        return;  // everything is rebuilt anyway
    switch (c.kind) {
        case TerrainChange::Kind::Resized:
            layoutDirty_ = true;
            break;
        case TerrainChange::Kind::Alphamaps:
            markSplat(c.xBase, c.yBase, c.width, c.height);
            break;
        case TerrainChange::Kind::Heights: {
            // Normals come from neighbouring samples, so a change reaches one sample further.
            int c0 = c.xBase - 1, r0 = c.yBase - 1;
            // These ends are inclusive. For xBase 10 and width 3, samples 10 to 12 changed,
            // normals from 9 to 13 depend on them, and the range 9 to 14 covers them all.
            int c1 = c.xBase + c.width + 1, r1 = c.yBase + c.height + 1;
            for (auto& ch : chunks_) {
                // The comparison includes both borders because neighbouring chunks hold their own
                // copies of the samples on their common edge. Updating one copy alone would open a
                // crack.
                bool overlaps = ch.column <= c1 && ch.column + ch.columns >= c0 && ch.row <= r1 &&
                                ch.row + ch.rows >= r0;
                if (!overlaps)
                    continue;
                // The changed samples within this chunk, joined to what is already pending.
                int a0 = std::max(c0, ch.column) - ch.column;
                int b0 = std::max(r0, ch.row) - ch.row;
                int a1 = std::min(c1, ch.column + ch.columns) - ch.column;
                int b1 = std::min(r1, ch.row + ch.rows) - ch.row;
                // An end below its start means nothing is pending; buildChunk and refreshChunk
                // leave the rectangle at 0 to -1 for this test.
                if (ch.dirtyC1 < ch.dirtyC0) {
                    ch.dirtyC0 = a0, ch.dirtyR0 = b0, ch.dirtyC1 = a1, ch.dirtyR1 = b1;
                } else {
                    ch.dirtyC0 = std::min(ch.dirtyC0, a0), ch.dirtyR0 = std::min(ch.dirtyR0, b0);
                    ch.dirtyC1 = std::max(ch.dirtyC1, a1), ch.dirtyR1 = std::max(ch.dirtyR1, b1);
                }
                // The rebuild flag is left alone, so prepare takes the cheaper refreshChunk unless
                // a full build is already due.
                ch.dirty = true;
            }
            break;
        }
    }
}

void TerrainRenderer::rebuildLayout() {
    layoutDirty_ = false;
    chunks_.clear();
    chunksX_ = chunksZ_ = 0;
    if (!data_)
        return;
    int res = data_->heightmapResolution();
    layoutRes_ = res;
    int cells = res - 1;
    // Rounds up so that a remainder gets a chunk of its own. If a chunk had 64 cells, 100 cells
    // would give (100 + 63) / 64 = 2 chunks, the second 36 cells wide.
    chunksX_ = chunksZ_ = (cells + kChunkCells - 1) / kChunkCells;
    for (int cz = 0; cz < chunksZ_; ++cz)
        for (int cx = 0; cx < chunksX_; ++cx) {
            TerrainChunk ch;
            ch.column = cx * kChunkCells;
            ch.row = cz * kChunkCells;
            ch.columns = std::min(kChunkCells, cells - ch.column);
            ch.rows = std::min(kChunkCells, cells - ch.row);
            ch.mesh = std::make_shared<Mesh>("terrainChunk");
            // Chunks are stored row by row, and drawRanges recovers a chunk's x and z from its
            // index by that order.
            chunks_.push_back(std::move(ch));
        }
    splatAllDirty_ = true;
}

// Clamping lets the normal calculations ask for a neighbour beyond the map's edge and get the edge
// sample. The stored value is scaled by the terrain's height, so 0.5 on a terrain 600 high gives
// 300.
float TerrainRenderer::heightAt(int col, int row) const {
    const TerrainData& d = *data_;
    const int res = d.heightmapResolution();
    col = std::clamp(col, 0, res - 1);
    row = std::clamp(row, 0, res - 1);
    return d.heights()[static_cast<size_t>(row) * res + col] * d.size().y;
}

// Samples the chunk at full resolution first, then picks from that grid for each level, so levels
// agree exactly wherever they share a sample. Indices are collected separately because chunks of
// equal size can share them.
void TerrainRenderer::buildChunk(TerrainChunk& ch) {
    ch.dirty = false;
    ch.rebuild = false;
    ch.dirtyC0 = ch.dirtyR0 = 0;
    ch.dirtyC1 = ch.dirtyR1 = -1;
    ch.vertexSample.clear();
    ch.vertexSkirt.clear();
    const TerrainData& d = *data_;
    const int res = d.heightmapResolution();
    const Vector3 size = d.size();
    const float dx = size.x / (res - 1), dz = size.z / (res - 1);
    auto at = [&](int col, int row) { return heightAt(col, row); };
    Mesh& m = *ch.mesh;
    auto& pos = m.positions();
    auto& nrm = m.normals();
    auto& uv = m.uvs();
    // The triangles depend only on the chunk's size: built here, then shared with every chunk
    // of that size (one list on the CPU and one buffer on the GPU instead of one per chunk).
    std::vector<uint32_t> idx;
    pos.clear();
    nrm.clear();
    uv.clear();
    const int w = ch.columns + 1;
    float minY = 1e30f, maxY = -1e30f;
    // The full-resolution samples of the chunk.
    std::vector<Vector3> gridPos, gridNrm;
    std::vector<Vector2> gridUv;
    gridPos.reserve(static_cast<size_t>(w) * (ch.rows + 1));
    for (int r = 0; r <= ch.rows; ++r) {
        for (int c = 0; c <= ch.columns; ++c) {
            int col = ch.column + c, row = ch.row + r;
            float y = at(col, row);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            gridPos.push_back({col * dx, y, row * dz});
            // Central difference across two cells: with dx = 2 and neighbours at 3 and 1, the
            // slope is 2 / 4 = 0.5 and the normal leans back from the rise. refreshChunk repeats
            // this formula, and the two must agree or edited patches would be lit differently.
            float sx = (at(col + 1, row) - at(col - 1, row)) / (2.0f * dx);
            float sz = (at(col, row + 1) - at(col, row - 1)) / (2.0f * dz);
            gridNrm.push_back(Vector3{-sx, 1.0f, -sz}.normalized());
            gridUv.push_back(
                {static_cast<float>(col) / (res - 1), static_cast<float>(row) / (res - 1)});
        }
    }
    // Each level has vertices of its own, so drawing a coarse level only transforms the
    // vertices it uses.
    const float skirt = skirtDepth();
    auto samples = [](int cells, int step) {
        std::vector<int> s;
        for (int i = 0; i < cells; i += step)
            s.push_back(i);
        // The last sample is added whatever the step, so every level reaches the chunk's edge: 10
        // cells at step 4 give 0, 4, 8 and 10.
        s.push_back(cells);
        return s;
    };
    // Every level's grid and skirt ring, counted first so the arrays are allocated once at
    // their size (the chunks' vertices stay in memory for the in-place height refreshes).
    size_t vertexTotal = 0;
    for (int lod = 0; lod < kTerrainLods; ++lod) {
        // The step is held to the chunk's shorter side, which matters for the cut-off chunks at
        // the map's far edges. The loop below and measureLodError must use the same step, or the
        // errors would describe a surface that isn't drawn.
        const int step = std::min(1 << lod, std::min(ch.columns, ch.rows));
        const size_t nc = samples(ch.columns, step).size(), nr = samples(ch.rows, step).size();
        // The last two terms count the skirt, one vertex per border segment. A level of 5 by 5
        // samples needs 25 + 16 = 41 vertices.
        vertexTotal += nc * nr + 2 * (nc - 1) + 2 * (nr - 1);
    }
    pos.reserve(vertexTotal);
    nrm.reserve(vertexTotal);
    uv.reserve(vertexTotal);
    ch.vertexSample.reserve(vertexTotal);
    ch.vertexSkirt.reserve(vertexTotal);
    for (int lod = 0; lod < kTerrainLods; ++lod) {
        const int step = std::min(1 << lod, std::min(ch.columns, ch.rows));
        const std::vector<int> cs = samples(ch.columns, step), rs = samples(ch.rows, step);
        const auto nc = static_cast<uint32_t>(cs.size());
        const auto base = static_cast<uint32_t>(pos.size());
        auto emit = [&](int c, int r, float drop) {
            size_t src = static_cast<size_t>(r) * w + c;
            pos.push_back(gridPos[src] - Vector3{0.0f, drop, 0.0f});
            nrm.push_back(gridNrm[src]);
            uv.push_back(gridUv[src]);
            ch.vertexSample.push_back(static_cast<uint32_t>(src));
            // A nonzero drop identifies a skirt vertex; this works because skirtDepth is never
            // less than 1. Together with the sample index it lets refreshChunk move the vertex
            // without rebuilding the mesh.
            ch.vertexSkirt.push_back(drop != 0.0f);
            return static_cast<uint32_t>(pos.size() - 1);
        };
        // The surface must be emitted first and row by row, since the vertex lambda below finds a
        // vertex by arithmetic from base.
        for (int r : rs)
            for (int c : cs)
                emit(c, r, 0.0f);
        auto vertex = [&](size_t ci, size_t ri) {
            return base + static_cast<uint32_t>(ri) * nc + static_cast<uint32_t>(ci);
        };
        ch.lodFirst[lod] = static_cast<int>(idx.size());
        // Cells split along the diagonal from (column + 1, row) to (column, row + 1), the same
        // triangles the physics heightfield uses. Clockwise seen from above.
        for (size_t ri = 0; ri + 1 < rs.size(); ++ri)
            for (size_t ci = 0; ci + 1 < cs.size(); ++ci) {
                uint32_t v00 = vertex(ci, ri), v10 = vertex(ci + 1, ri);
                uint32_t v01 = vertex(ci, ri + 1), v11 = vertex(ci + 1, ri + 1);
                idx.insert(idx.end(), {v00, v10, v01, v10, v11, v01});
            }
        // Skirts: the border hangs a curtain below the edge, so the gaps between neighbouring
        // chunks drawn at different levels show ground colour, not sky. Both windings, so it
        // fills the gap from either side.
        std::vector<std::pair<size_t, size_t>> ring;  // (ci, ri) around the border
        // Each of the four runs stops short of its last corner, which the next run supplies, so no
        // corner appears twice. A grid of 3 by 3 samples gives a ring of 8.
        for (size_t ci = 0; ci + 1 < cs.size(); ++ci)
            ring.push_back({ci, 0});
        for (size_t ri = 0; ri + 1 < rs.size(); ++ri)
            ring.push_back({cs.size() - 1, ri});
        for (size_t ci = cs.size() - 1; ci > 0; --ci)
            ring.push_back({ci, rs.size() - 1});
        for (size_t ri = rs.size() - 1; ri > 0; --ri)
            ring.push_back({0, ri});
        std::vector<uint32_t> low;
        low.reserve(ring.size());
        for (auto [ci, ri] : ring)
            low.push_back(emit(cs[ci], rs[ri], skirt));
        // Must be taken before the skirt indices are appended, because drawRanges looks for the
        // skirts right after this count.
        ch.lodSurfaceCount[lod] = static_cast<int>(idx.size()) - ch.lodFirst[lod];
        for (size_t i = 0; i < ring.size(); ++i) {
            size_t k = (i + 1) % ring.size();
            uint32_t a = vertex(ring[i].first, ring[i].second);
            uint32_t b = vertex(ring[k].first, ring[k].second);
            uint32_t la = low[i], lb = low[k];
            // Twelve indices per border segment: two triangles in each of the two windings. The
            // factor of 12 in lodSkirtCount relies on this.
            idx.insert(idx.end(), {a, b, la, b, lb, la, a, la, b, b, la, lb});
        }
        // The ring runs along row 0, the last column, the last row, then column 0.
        const int along[4] = {static_cast<int>(cs.size()) - 1, static_cast<int>(rs.size()) - 1,
                              static_cast<int>(cs.size()) - 1, static_cast<int>(rs.size()) - 1};
        for (int e = 0; e < 4; ++e)
            ch.lodSkirtCount[lod][e] = along[e] * 12;
        ch.lodCount[lod] = static_cast<int>(idx.size()) - ch.lodFirst[lod];
    }
    SharedIndicesPtr& shared = sharedIndices_[{ch.columns, ch.rows}];
    // A missing or differing list is replaced by a new object instead of being changed in place,
    // so meshes that still hold the old list keep valid indices.
    if (!shared || shared->indices != idx)
        shared = std::make_shared<const SharedIndices>(std::move(idx));
    m.shareIndices(shared);
    ch.bounds = {{ch.column * dx, minY, ch.row * dz},
                 {(ch.column + ch.columns) * dx, maxY, (ch.row + ch.rows) * dz}};
    // measureLodError only ever raises the stored errors, so a full build has to start them from
    // zero.
    std::fill(std::begin(ch.lodError), std::end(ch.lodError), 0.0f);
    measureLodError(ch, 0, 0, ch.columns, ch.rows);
    m.markDirty();
}

// Finds the largest vertical distance between each coarse level's surface and the true heights in
// the given range. Starting from the stored value keeps errors outside the range, at the price
// that smoothing the ground doesn't lower them until a full build.
void TerrainRenderer::measureLodError(TerrainChunk& ch, int c0, int r0, int c1, int r1) const {
    const TerrainData& d = *data_;
    const int res = d.heightmapResolution();
    const float* heights = d.heights().data();
    const float sizeY = d.size().y;
    // Chunk samples lie inside the map (a chunk never reaches past the last sample).
    auto h = [&](int c, int r) {
        return heights[static_cast<size_t>(ch.row + r) * res + (ch.column + c)] * sizeY;
    };
    // Level 0 uses each sample, so its error stays zero and needs no measuring.
    for (int lod = 1; lod < kTerrainLods; ++lod) {
        const int step = std::min(1 << lod, std::min(ch.columns, ch.rows));
        // A changed sample moves the level's surface over the coarse cells around it.
        const int a0 = std::max(0, c0 - step), a1 = std::min(ch.columns, c1 + step);
        const int b0 = std::max(0, r0 - step), b1 = std::min(ch.rows, r1 + step);
        // The level's samples are every step-th one, then the last (see buildChunk): walk its
        // cells over the range, each cell's corners read once.
        float worst = ch.lodError[lod];
        // Starting at a multiple of the step keeps the walk on the cells that are drawn: with step
        // 4, a range from row 6 starts at the cell of row 4.
        const int rowStart = std::min(b0 / step * step, (ch.rows - 1) / step * step);
        const int colStart = std::min(a0 / step * step, (ch.columns - 1) / step * step);
        for (int rl = rowStart; rl < ch.rows && rl <= b1; rl += step) {
            // The last cell may be shorter than the step: 10 rows at step 4 end with a cell from 8
            // to 10, so its weight per row is 1/2, not 1/4.
            const int rh = std::min(rl + step, ch.rows);
            const float dv = 1.0f / static_cast<float>(rh - rl);
            for (int cl = colStart; cl < ch.columns && cl <= a1; cl += step) {
                const int chi = std::min(cl + step, ch.columns);
                const float du = 1.0f / static_cast<float>(chi - cl);
                const float h00 = h(cl, rl), h10 = h(chi, rl), h01 = h(cl, rh), h11 = h(chi, rh);
                for (int r = std::max(rl, b0); r <= std::min(rh, b1); ++r) {
                    const float v = static_cast<float>(r - rl) * dv;
                    const float* row = heights + static_cast<size_t>(ch.row + r) * res + ch.column;
                    for (int c = std::max(cl, a0); c <= std::min(chi, a1); ++c) {
                        // u and v run from 0 to 1 across the cell. At u = v = 0.5 the point lies
                        // on the diagonal and its height is the mean of h10 and h01; the other two
                        // corners have no influence there.
                        const float u = static_cast<float>(c - cl) * du;
                        // The cell's two triangles, split from (high column, low row) to
                        // (low column, high row) like the drawn ones.
                        const float surface =
                            u + v <= 1.0f
                                ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
                        worst = std::max(worst, std::fabs(surface - row[c] * sizeY));
                    }
                }
            }
        }
        ch.lodError[lod] = worst;
    }
}

// Five percent of the terrain's height but at least 1: a height of 600 gives 30, a height of 10
// gives 1. Building, refreshing and level choice share this value so that the curtains stay long
// enough for the errors lodFor accepts.
float TerrainRenderer::skirtDepth() const {
    return data_ ? std::max(1.0f, data_->size().y * 0.05f) : 1.0f;
}

TerrainDrawRanges TerrainRenderer::drawRanges(size_t index, const std::vector<int>& lods) const {
    TerrainDrawRanges out;
    // A list that doesn't hold one level per chunk yields no ranges, since the neighbour lookups
    // below index it directly.
    if (index >= chunks_.size() || lods.size() != chunks_.size())
        return out;
    const TerrainChunk& ch = chunks_[index];
    const int lod = std::clamp(lods[index], 0, kTerrainLods - 1);
    auto add = [&](int first, int count) {
        if (count <= 0)
            return;
        out.indices += count;
        // Joins a piece that starts where the last one ended, saving a draw. The surface and four
        // skirts lie in sequence, so the worst case is three ranges: surface, second skirt and
        // fourth skirt.
        if (out.ranges > 0 && out.first[out.ranges - 1] + out.count[out.ranges - 1] == first) {
            out.count[out.ranges - 1] += count;
            return;
        }
        out.first[out.ranges] = first;
        out.count[out.ranges] = count;
        ++out.ranges;
    };
    add(ch.lodFirst[lod], ch.lodSurfaceCount[lod]);
    const int cx = static_cast<int>(index) % chunksX_, cz = static_cast<int>(index) / chunksX_;
    // The neighbours are listed in the order of the skirt ring: row 0, last column, last row,
    // column 0. Another order would pair a skirt with the wrong neighbour.
    const int nx[4] = {cx, cx + 1, cx, cx - 1}, nz[4] = {cz - 1, cz, cz + 1, cz};
    int first = ch.lodFirst[lod] + ch.lodSurfaceCount[lod];
    for (int e = 0; e < 4; ++e) {
        const bool outside = nx[e] < 0 || nx[e] >= chunksX_ || nz[e] < 0 || nz[e] >= chunksZ_;
        // A neighbour at the same level has the same border vertices, so that skirt can be left
        // out. Edges on the outside of the map keep theirs.
        if (outside || lods[static_cast<size_t>(nz[e] * chunksX_ + nx[e])] != lod)
            add(first, ch.lodSkirtCount[lod][e]);
        // Advances past skipped skirts as well, so the next one starts at its true offset.
        first += ch.lodSkirtCount[lod][e];
    }
    return out;
}

// Updates heights and normals in place, leaving x, z, uvs and triangles alone. New values are
// worked out once per sample, then copied to the vertices that use it in any level or skirt.
void TerrainRenderer::refreshChunk(TerrainChunk& ch) {
    const TerrainData& d = *data_;
    const int res = d.heightmapResolution();
    const Vector3 size = d.size();
    const float dx = size.x / (res - 1), dz = size.z / (res - 1);
    auto at = [&](int col, int row) { return heightAt(col, row); };
    const int w = ch.columns + 1;
    const int c0 = std::max(0, ch.dirtyC0), r0 = std::max(0, ch.dirtyR0);
    const int c1 = std::min(ch.columns, ch.dirtyC1), r1 = std::min(ch.rows, ch.dirtyR1);
    ch.dirty = false;
    ch.dirtyC0 = ch.dirtyR0 = 0;
    ch.dirtyC1 = ch.dirtyR1 = -1;
    if (c1 < c0 || r1 < r0)
        return;
    // New heights and normals of the changed samples.
    const int rw = c1 - c0 + 1;
    // These buffers are members so that repeated edits can reuse their memory.
    scratchY_.resize(static_cast<size_t>(rw) * (r1 - r0 + 1));
    scratchN_.resize(scratchY_.size());
    float minY = ch.bounds.min.y, maxY = ch.bounds.max.y;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            int col = ch.column + c, row = ch.row + r;
            float y = at(col, row);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            float sx = (at(col + 1, row) - at(col - 1, row)) / (2.0f * dx);
            float sz = (at(col, row + 1) - at(col, row - 1)) / (2.0f * dz);
            size_t k = static_cast<size_t>(r - r0) * rw + (c - c0);
            scratchY_[k] = y;
            scratchN_[k] = Vector3{-sx, 1.0f, -sz}.normalized();
        }
    Mesh& m = *ch.mesh;
    auto& pos = m.positions();
    auto& nrm = m.normals();
    const float skirt = skirtDepth();
    // All vertices are visited because one sample may appear in several levels and again in a
    // skirt. With w = 5, sample 13 is column 3 of row 2.
    for (size_t v = 0; v < ch.vertexSample.size(); ++v) {
        int src = static_cast<int>(ch.vertexSample[v]);
        int c = src % w, r = src / w;
        if (c < c0 || c > c1 || r < r0 || r > r1)
            continue;
        size_t k = static_cast<size_t>(r - r0) * rw + (c - c0);
        pos[v].y = scratchY_[k] - (ch.vertexSkirt[v] ? skirt : 0.0f);
        nrm[v] = scratchN_[k];
    }
    // The box only grows: a crater lowers its floor, a shrunk top stays covered.
    ch.bounds.min.y = minY;
    ch.bounds.max.y = maxY;
    measureLodError(ch, c0, r0, c1, r1);
    // Just the vertices are marked, as the shared indices still fit.
    m.markVerticesDirty();
}

void TerrainRenderer::markSplat(int column, int row, int columns, int rows) {
    if (columns <= 0 || rows <= 0)
        return;
    updateSplat(column, row, columns, rows);
    // Zero columns means no rectangle is waiting, so the new one is taken as it is.
    if (splatDirty_.columns == 0) {
        splatDirty_ = {column, row, columns, rows};
        return;
    }
    int c0 = std::min(splatDirty_.column, column), r0 = std::min(splatDirty_.row, row);
    int c1 = std::max(splatDirty_.column + splatDirty_.columns, column + columns);
    int r1 = std::max(splatDirty_.row + splatDirty_.rows, row + rows);
    // The joined rectangle may include untouched cells: column 2, row 2, size 3 by 3 with column
    // 10, row 4, size 2 by 2 gives column 2, row 2, size 10 by 4.
    splatDirty_ = {c0, r0, c1 - c0, r1 - r0};
}

void TerrainRenderer::updateSplat(int column, int row, int columns, int rows) {
    const TerrainData& d = *data_;
    const int res = d.alphamapResolution(), layers = d.alphamapLayers();
    auto a = d.alphamaps();
    int c0 = std::max(0, column), r0 = std::max(0, row);
    int c1 = std::min(res, column + columns), r1 = std::min(res, row + rows);
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            size_t cell = (static_cast<size_t>(r) * res + c);
            uint8_t* px = &splat_[cell * 4];
            for (int l = 0; l < kLayers; ++l) {
                // Channels without a layer in the data are set to zero, and layers past kLayers
                // are not copied.
                float v = l < layers ? a[cell * layers + l] : 0.0f;
                // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128 and 1.0 stays 255. The
                // sum needn't be 255, since terrainBlend divides by the total.
                px[l] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
}

// The eye must be in the chunk bounds' own space, which starts at the terrain's corner. Distance
// sets a first level, and the measured error can then only make it coarser.
int TerrainRenderer::lodFor(const TerrainChunk& chunk, Vector3 eye, float detailScale) const {
    // Distance from the eye to the chunk's box.
    auto gap = [](float v, float lo, float hi) {
        return v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
    };
    const Bounds& b = chunk.bounds;
    Vector3 d{gap(eye.x, b.min.x, b.max.x), gap(eye.y, b.min.y, b.max.y),
              gap(eye.z, b.min.z, b.max.z)};
    // A scale of 2 halves the distance and so keeps finer levels further out; the lower limit
    // prevents division by zero.
    const float scale = std::max(detailScale, 0.05f);
    const float dist = d.magnitude() / scale;
    int lod = 0;
    while (lod < kTerrainLods - 1 && dist > lodDistances[static_cast<size_t>(lod)])
        ++lod;
    // Coarser still while the surface stays as close to the true heights as a pixel at this
    // distance, and within the skirts' reach (which close the seams beside finer chunks).
    const float allowed = std::min(dist * lodErrorPerMetre, skirtDepth());
    // Stops at the first level that is too far off. If 0.4 is allowed, errors of 0.3 and 0.6 for
    // the next two levels give one step. Flat ground with zero error reaches the coarsest level
    // even at distance zero.
    while (lod < kTerrainLods - 1 && chunk.lodError[lod + 1] <= allowed)
        ++lod;
    return lod;
}

SplatRect TerrainRenderer::takeSplatChanges() {
    SplatRect r = splatDirty_;
    // Taking the rectangle also clears it, so the caller must use the result or that change is
    // lost. An empty rectangle means there is nothing to upload.
    splatDirty_ = {};
    // Clip to the map: writes may name cells outside it.
    int c0 = std::max(0, r.column), r0 = std::max(0, r.row);
    int c1 = std::min(splatRes_, r.column + r.columns), r1 = std::min(splatRes_, r.row + r.rows);
    if (r.columns == 0 || c1 <= c0 || r1 <= r0)
        return {};
    return {c0, r0, c1 - c0, r1 - r0};
}

void TerrainRenderer::prepare() {
    if (!data_) {
        chunks_.clear();
        return;
    }
    // Comparing the resolution as well catches a resize that raised no notice. The layout comes
    // before the chunk loop, which works on the chunks it creates.
    if (layoutDirty_ || layoutRes_ != data_->heightmapResolution())
        rebuildLayout();
    for (auto& ch : chunks_)
        if (ch.dirty) {
            if (ch.rebuild)
                buildChunk(ch);
            else
                refreshChunk(ch);
        }
    if (splatAllDirty_ || splatRes_ != data_->alphamapResolution()) {
        splatAllDirty_ = false;
        splatRes_ = data_->alphamapResolution();
        splat_.assign(static_cast<size_t>(splatRes_) * splatRes_ * 4, 0);
        updateSplat(0, 0, splatRes_, splatRes_);
        // The full copy already contains any waiting edits, so their rectangle is dropped and the
        // new generation number stands for the whole picture.
        splatDirty_ = {};
        ++splatGeneration_;
    }
    static const std::array<TexturePtr (*)(int, uint32_t), kLayers> defaults{
        &TextureFactory::grass, &TextureFactory::dugEarth, &TextureFactory::gravel,
        &TextureFactory::concrete};
    // Fills empty slots only, so textures already assigned are kept.
    for (int l = 0; l < kLayers; ++l)
        if (!layerTextures[l])
            layerTextures[l] = defaults[l](256, static_cast<uint32_t>(l + 1));
}

}  // namespace sw
