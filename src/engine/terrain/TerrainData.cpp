/*
 * Stores a square grid of height fractions and a square grid of layer weights in flat row-major
 * arrays, and samples the heights as a surface of triangles. Nested-vector writes flatten their
 * input and hand it to the flat versions, which clip the rectangle, replace non-finite values,
 * store the rest and then notify listeners. Reads clamp indices instead of clipping, so the
 * caller's whole region is filled. Setting a resolution or the layer count refills the array
 * concerned before listeners hear of it.
 */
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Needed before std::clamp, which passes NaN through because its comparisons are false. Infinity
// becomes 0 here too, not the upper bound.
float clean(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Each step doubles the cells and keeps the shared end sample: 33, 65, 129 and so on. A request of
// 100 gives 129, 5000 stops at 4097, and zero or a negative number gives 33.
int validResolution(int requested) {
    int r = 33;
    while (r < requested && r < 4097)
        r = (r - 1) * 2 + 1;
    return r;
}

}  // namespace

TerrainData::TerrainData() {
    heights_.assign(static_cast<size_t>(heightRes_) * heightRes_, 0.0f);
    setAlphamapResolution(alphaRes_);
}

void TerrainData::setSize(Vector3 size) {
    // Written as a negated test so that NaN is rejected too. Positive extents keep the divisions
    // by size_.x and size_.z in the local lookups valid.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        Log::warning("TerrainData: ignoring non-positive size ", size);
        return;
    }
    size_ = size;
    // The stored fractions don't change, but world heights and spacing scale with the size, so the
    // whole map is reported.
    notify({TerrainChange::Kind::Resized, 0, 0, heightRes_, heightRes_});
}

void TerrainData::setHeightmapResolution(int resolution) {
    int r = validResolution(resolution);
    heightRes_ = r;
    // Runs even when the resolution is unchanged: the heights are zeroed, and the array stays at
    // its address because the element count is the same.
    heights_.assign(static_cast<size_t>(r) * r, 0.0f);
    notify({TerrainChange::Kind::Resized, 0, 0, r, r});
}

Vector3 TerrainData::heightmapScale() const {
    // Cells number one fewer than samples: the default 1000 units over 33 samples give 1000 / 32 =
    // 31.25 per cell. The y part is the world height of fraction 1.
    return {size_.x / float(heightRes_ - 1), size_.y, size_.z / float(heightRes_ - 1)};
}

// Warns once per object, with one flag shared by height and alphamap access. The flag is mutable
// so that const reads can set it.
void TerrainData::warnOutside(const char* what) const {
    if (warnedOutside_)
        return;
    warnedOutside_ = true;
    Log::warning("TerrainData: ", what, " region reaches outside the map; clipped");
}

TerrainData::Heights2D TerrainData::getHeights(int xBase, int yBase, int width, int height) const {
    assert(width >= 0 && height >= 0);
    Heights2D out(static_cast<size_t>(height), std::vector<float>(static_cast<size_t>(width)));
    // heightAt clamps both indices: at resolution 33, reading columns 31 to 34 returns samples 31,
    // 32, 32, 32.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            out[r][c] = heightAt(xBase + c, yBase + r);
    if (xBase < 0 || yBase < 0 || xBase + width > heightRes_ || yBase + height > heightRes_)
        warnOutside("height read");
    return out;
}

void TerrainData::getHeightsFlat(int xBase, int yBase, int width, int height,
                                 std::span<float> out) const {
    assert(width >= 0 && height >= 0 && out.size() >= size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            out[size_t(r) * width + c] = heightAt(xBase + c, yBase + r);
}

void TerrainData::setHeights(int xBase, int yBase, const Heights2D& heights) {
    int height = static_cast<int>(heights.size());
    // The first row sets the width for the whole region; an empty region becomes 0 x 0 and writes
    // nothing.
    int width = height ? static_cast<int>(heights[0].size()) : 0;
    std::vector<float> flat(size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r) {
        assert(static_cast<int>(heights[r].size()) == width && "ragged height rows");
        // With asserts compiled out, this bound still stops a long row from overrunning the
        // buffer. A short row leaves zeros at its end, and those are written to the map.
        int n = std::min(width, static_cast<int>(heights[r].size()));
        std::copy_n(heights[r].begin(), n, flat.begin() + size_t(r) * width);
    }
    setHeightsFlat(xBase, yBase, width, height, flat);
}

void TerrainData::setHeightsFlat(int xBase, int yBase, int width, int height,
                                 std::span<const float> values) {
    assert(width >= 0 && height >= 0 && values.size() >= size_t(width) * size_t(height));
    int c0 = std::max(0, xBase), r0 = std::max(0, yBase);
    int c1 = std::min(heightRes_, xBase + width), r1 = std::min(heightRes_, yBase + height);
    if (c0 != xBase || r0 != yBase || c1 != xBase + width || r1 != yBase + height)
        warnOutside("height write");
    // An empty or fully outside region changes nothing, so listeners are not called.
    if (c0 >= c1 || r0 >= r1)
        return;
    for (int r = r0; r < r1; ++r) {
        // The source steps by the caller's width and the destination by the map's resolution. With
        // xBase -2 and width 5, c0 is 0 and c1 is 3, so source columns 2 to 4 land in map columns
        // 0 to 2.
        const float* src = values.data() + size_t(r - yBase) * width + (c0 - xBase);
        float* dst = heights_.data() + size_t(r) * heightRes_ + c0;
        for (int c = 0; c < c1 - c0; ++c)
            dst[c] = std::clamp(clean(src[c]), 0.0f, 1.0f);
    }
    // Sent after the last row is stored, so listeners read the finished region, and with the
    // clipped rectangle, so its indices are valid.
    notify({TerrainChange::Kind::Heights, c0, r0, c1 - c0, r1 - r0});
}

float TerrainData::heightAt(int column, int row) const {
    column = std::clamp(column, 0, heightRes_ - 1);
    row = std::clamp(row, 0, heightRes_ - 1);
    return heights_[size_t(row) * heightRes_ + column];
}

float TerrainData::heightAtLocal(float x, float z) const {
    return interpolatedHeight(x / size_.x, z / size_.z);
}

Vector3 TerrainData::normalAtLocal(float x, float z) const {
    return interpolatedNormal(x / size_.x, z / size_.z);
}

float TerrainData::interpolatedHeight(float u, float v) const {
    float gx = std::clamp(u, 0.0f, 1.0f) * float(heightRes_ - 1);
    float gz = std::clamp(v, 0.0f, 1.0f) * float(heightRes_ - 1);
    // At u = 1 and resolution 33, gx is 32; capping the cell at 31 gives fx = 1 and keeps c + 1 on
    // the map.
    int c = std::min(int(gx), heightRes_ - 2);
    int r = std::min(int(gz), heightRes_ - 2);
    float fx = gx - float(c), fz = gz - float(r);
    float h00 = heightAt(c, r), h10 = heightAt(c + 1, r);
    float h01 = heightAt(c, r + 1), h11 = heightAt(c + 1, r + 1);
    float h;
    // Picks the triangle at h00 or the one at h11; both formulas agree on the diagonal, so there
    // is no step. With h00 0, h10 0.2, h01 0.4 and h11 1, the point (0.5, 0.25) gives 0.1 + 0.1 =
    // 0.2, and (0.5, 0.75) gives 1 - 0.3 - 0.2 = 0.5.
    if (fx + fz <= 1.0f)
        h = h00 + fx * (h10 - h00) + fz * (h01 - h00);
    else
        h = h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
    return h * size_.y;
}

Vector3 TerrainData::interpolatedNormal(float u, float v) const {
    float gx = std::clamp(u, 0.0f, 1.0f) * float(heightRes_ - 1);
    float gz = std::clamp(v, 0.0f, 1.0f) * float(heightRes_ - 1);
    int c = std::min(int(gx), heightRes_ - 2);
    int r = std::min(int(gz), heightRes_ - 2);
    float fx = gx - float(c), fz = gz - float(r);
    Vector3 s = heightmapScale();
    float dx, dz;  // height change per cell step along x and z, in world units
    // Must split the cell as interpolatedHeight does. Each triangle is flat, so the differences
    // along its two axis-aligned edges give its slope, and the normal is constant across it.
    if (fx + fz <= 1.0f) {
        dx = (heightAt(c + 1, r) - heightAt(c, r)) * s.y;
        dz = (heightAt(c, r + 1) - heightAt(c, r)) * s.y;
    } else {
        dx = (heightAt(c + 1, r + 1) - heightAt(c, r + 1)) * s.y;
        dz = (heightAt(c + 1, r + 1) - heightAt(c + 1, r)) * s.y;
    }
    // The y part of 1 keeps the vector from having zero length. A rise of 31.25 along x over a
    // 31.25 cell gives (-1, 1, 0), about (-0.71, 0.71, 0) once normalised.
    return Vector3(-dx / s.x, 1.0f, -dz / s.z).normalized();
}

void TerrainData::setAlphamapResolution(int resolution) {
    alphaRes_ = std::clamp(resolution, 16, 4096);
    alphas_.assign(size_t(alphaRes_) * alphaRes_ * layers_, 0.0f);
    // Stepping by the layer count lands on layer 0 of each cell.
    for (size_t i = 0; i < alphas_.size(); i += size_t(layers_))
        alphas_[i] = 1.0f;
    notify({TerrainChange::Kind::Alphamaps, 0, 0, alphaRes_, alphaRes_});
}

void TerrainData::setAlphamapLayers(int layers) {
    // Must be set before the next call, which sizes the array from layers_, resets the weights and
    // notifies.
    layers_ = std::clamp(layers, 1, 32);
    setAlphamapResolution(alphaRes_);
}

TerrainData::Alphamaps3D TerrainData::getAlphamaps(int xBase, int yBase, int width,
                                                   int height) const {
    assert(width >= 0 && height >= 0);
    std::vector<float> flat(size_t(width) * height * layers_);
    getAlphamapsFlat(xBase, yBase, width, height, flat);
    std::vector<std::vector<float>> row(static_cast<size_t>(width),
                                        std::vector<float>(static_cast<size_t>(layers_)));
    Alphamaps3D out(static_cast<size_t>(height), row);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            std::copy_n(flat.begin() + (size_t(r) * width + c) * layers_, layers_,
                        out[r][c].begin());
    return out;
}

void TerrainData::getAlphamapsFlat(int xBase, int yBase, int width, int height,
                                   std::span<float> out) const {
    assert(width >= 0 && height >= 0 && out.size() >= size_t(width) * height * layers_);
    if (xBase < 0 || yBase < 0 || xBase + width > alphaRes_ || yBase + height > alphaRes_)
        warnOutside("alphamap read");
    for (int r = 0; r < height; ++r) {
        int rr = std::clamp(yBase + r, 0, alphaRes_ - 1);
        for (int c = 0; c < width; ++c) {
            int cc = std::clamp(xBase + c, 0, alphaRes_ - 1);
            std::copy_n(alphas_.begin() + (size_t(rr) * alphaRes_ + cc) * layers_, layers_,
                        out.begin() + (size_t(r) * width + c) * layers_);
        }
    }
}

void TerrainData::setAlphamaps(int xBase, int yBase, const Alphamaps3D& maps) {
    int height = static_cast<int>(maps.size());
    int width = height ? static_cast<int>(maps[0].size()) : 0;
    // Zero-filled so that a cell with too few weights gets 0 for the rest: with 4 layers, {0.5,
    // 0.5} is written as 0.5, 0.5, 0, 0. Surplus weights are dropped.
    std::vector<float> flat(size_t(width) * height * layers_, 0.0f);
    for (int r = 0; r < height; ++r) {
        assert(static_cast<int>(maps[r].size()) == width && "ragged alphamap rows");
        for (int c = 0; c < width && c < static_cast<int>(maps[r].size()); ++c) {
            const auto& cell = maps[r][c];
            int n = std::min(layers_, static_cast<int>(cell.size()));
            std::copy_n(cell.begin(), n, flat.begin() + (size_t(r) * width + c) * layers_);
        }
    }
    setAlphamapsFlat(xBase, yBase, width, height, flat);
}

void TerrainData::setAlphamapsFlat(int xBase, int yBase, int width, int height,
                                   std::span<const float> values) {
    assert(width >= 0 && height >= 0 && values.size() >= size_t(width) * height * layers_);
    int c0 = std::max(0, xBase), r0 = std::max(0, yBase);
    int c1 = std::min(alphaRes_, xBase + width), r1 = std::min(alphaRes_, yBase + height);
    if (c0 != xBase || r0 != yBase || c1 != xBase + width || r1 != yBase + height)
        warnOutside("alphamap write");
    if (c0 >= c1 || r0 >= r1)
        return;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            const float* src = values.data() + (size_t(r - yBase) * width + (c - xBase)) * layers_;
            // Weights of one cell lie side by side: at resolution 16 with 3 layers, row 2, column
            // 5 starts at (2 * 16 + 5) * 3 = 111.
            float* dst = alphas_.data() + (size_t(r) * alphaRes_ + c) * layers_;
            for (int l = 0; l < layers_; ++l)
                dst[l] = clean(src[l]);
        }
    notify({TerrainChange::Kind::Alphamaps, c0, r0, c1 - c0, r1 - r0});
}

int TerrainData::addChangeListener(Listener listener) {
    // Ids count up and are not reused on removal, so a stale id can't remove a later listener.
    int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void TerrainData::removeChangeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void TerrainData::notify(const TerrainChange& change) {
    // Snapshot of ids: a listener removed by an earlier one in this round is not called.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (auto& e : listeners_)
        ids.push_back(e.id);
    for (int id : ids) {
        // Looked up again for each id, since a callback may add or remove listeners and so
        // invalidate iterators.
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == listeners_.end())
            continue;
        Listener fn = it->fn;  // a copy: the listener may remove itself while running
        // A listener that changes the map here starts a nested round, which also calls that
        // listener again; later listeners hear of the inner change before the outer one.
        fn(change);
    }
}

}  // namespace sw
