/*
 * Builds shapes from quads, grids and triangle fans whose vertices already carry the wanted
 * outward normals. The helpers append to a mesh, and addTriangle takes the winding from those
 * normals, so shape code may list corners in either direction. Vertices must therefore be added
 * before the triangles that use them. Faces that meet at a hard edge have separate vertices there,
 * because one vertex can hold only one normal.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace sw {

namespace {

// Appends to all three arrays together so they stay the same length, and returns the index for use
// in triangles.
uint32_t addVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions().push_back(p);
    m.normals().push_back(n);
    m.uvs().push_back(uv);
    return static_cast<uint32_t>(m.positions().size() - 1);
}

// Adds a triangle, ordering it clockwise as seen from the side its vertex normals face.
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = m.positions();
    const auto& n = m.normals();
    Vector3 face = Vector3::Cross(p[c] - p[a], p[b] - p[a]);
    // A negative dot product means the order faces away from the normals. For the +z face of a
    // unit box, face is (0, 0, -1) and the normals sum to (0, 0, 3), giving -3, so b and c swap. A
    // zero-area triangle gives 0 and keeps its order.
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f)
        std::swap(b, c);
    m.indices().insert(m.indices().end(), {a, b, c});
}

// Quad from four corners in order around its edge (either direction).
void addQuad(Mesh& m, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 n, Vector2 uvMax) {
    uint32_t a = addVertex(m, p0, n, {0, 0});
    uint32_t b = addVertex(m, p1, n, {uvMax.x, 0});
    uint32_t c = addVertex(m, p2, n, {uvMax.x, uvMax.y});
    uint32_t d = addVertex(m, p3, n, {0, uvMax.y});
    // Both triangles share the diagonal from p0 to p2, so the corners must follow the edge; a
    // crossed order would not cover the quad.
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// Grid of (n+1)^2 vertices from a function of (u, v) in [0,1]^2 giving position and normal.
template <class F>
void addGrid(Mesh& m, int nu, int nv, F&& f, Vector2 uvScale = {1, 1}) {
    // Indices are offset by the vertices already present, since roundedBox adds six grids to one
    // mesh.
    auto base = static_cast<uint32_t>(m.positions().size());
    // The inclusive bounds give one more vertex than quads in each direction. On closed shapes the
    // columns at u = 0 and u = 1 coincide but keep different uvs, so the texture does not run
    // backwards across the seam.
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i <= nu; ++i) {
            float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
            Vector3 p, n;
            f(u, v, p, n);
            addVertex(m, p, n, {u * uvScale.x, v * uvScale.y});
        }
    }
    // Vertices are stored row by row, nu + 1 to a row: with nu = 2, at(1, 1) is base + 4.
    auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            addTriangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            addTriangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
}

}  // namespace

MeshPtr MeshFactory::box(Vector3 s) {
    auto m = std::make_shared<Mesh>("box");
    // Corners lie half the size from the origin. A box of size (2, 3, 1) gets uvs up to (2, 3) on
    // its z faces and (1, 3) on its x faces.
    Vector3 h = s * 0.5f;
    // Each face tiles its texture once per metre so bricks and paint keep their scale.
    addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1},
            {s.x, s.y});
    addQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z},
            {0, 0, -1}, {s.x, s.y});
    addQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0},
            {s.z, s.y});
    addQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z},
            {-1, 0, 0}, {s.z, s.y});
    addQuad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0},
            {s.x, s.z});
    addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
            {0, -1, 0}, {s.x, s.z});
    return m;
}

MeshPtr MeshFactory::cylinder(float r, float height, int segments) {
    // Fewer than three segments cannot enclose a volume.
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>("cylinder");
    float hh = height * 0.5f;
    // Used as the u scale, so the side texture repeats once per metre around as well as along the
    // height.
    float circumference = 2.0f * Mathf::PI * r;
    addGrid(*m, segments, 1,
            [&](float u, float v, Vector3& p, Vector3& n) {
                float a = u * 2.0f * Mathf::PI;
                n = {std::cos(a), 0.0f, std::sin(a)};
                p = {n.x * r, -hh + v * height, n.z * r};
            },
            {circumference, height});
    // The caps repeat the rim positions with vertical normals, which keeps the edge to the side
    // sharp. Their uvs map the disc into 0..1 whatever the radius.
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n{0, side, 0};
        uint32_t c = addVertex(*m, {0, side * hh, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m->positions().size());
        // The last rim vertex repeats the first, so the fan below can use i + 1 without wrapping.
        for (int i = 0; i <= segments; ++i) {
            float a = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
            addVertex(*m, {std::cos(a) * r, side * hh, std::sin(a) * r}, n,
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i)
            addTriangle(*m, c, first + static_cast<uint32_t>(i),
                        first + static_cast<uint32_t>(i + 1));
    }
    return m;
}

MeshPtr MeshFactory::wedge(Vector3 s) {
    auto m = std::make_shared<Mesh>("wedge");
    Vector3 h = s * 0.5f;
    // Bottom, back (vertical at +z), slope, and the two triangular sides.
    addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
            {0, -1, 0}, {s.x, s.z});
    addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1},
            {s.x, s.y});
    // Perpendicular to the slope direction (0, s.y, s.z). With s.y = 3 and s.z = 4 the normal is
    // (0, 0.8, -0.6) and the slope length is 5.
    Vector3 slopeN = Vector3{0, s.z, -s.y}.normalized();
    float slopeLen = std::sqrt(s.y * s.y + s.z * s.z);
    addQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, slopeN,
            {s.x, slopeLen});
    // Both sides list their corners in the same order; addTriangle flips the one that would face
    // inwards.
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n{side, 0, 0};
        uint32_t a = addVertex(*m, {side * h.x, -h.y, -h.z}, n, {0, 0});
        uint32_t b = addVertex(*m, {side * h.x, -h.y, h.z}, n, {s.z, 0});
        uint32_t c = addVertex(*m, {side * h.x, h.y, h.z}, n, {s.z, s.y});
        addTriangle(*m, a, b, c);
    }
    return m;
}

MeshPtr MeshFactory::roundedBox(Vector3 s, float radius, int segments) {
    auto m = std::make_shared<Mesh>("roundedBox");
    Vector3 h = s * 0.5f;
    // Capping the radius at the smallest half extent keeps inner from going negative, which would
    // give the clamps below reversed limits.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    Vector3 inner{h.x - radius, h.y - radius, h.z - radius};
    // Sets the density of the whole face, not just its rounded rim: 4 segments give a grid of 10
    // by 10 quads.
    segments = std::max(1, segments);
    // Each face is a grid on the box surface; every point is pulled onto the rounded shell: the
    // nearest point of the inner box plus `radius` along the way out.
    const int n = segments * 2 + 2;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            // The two other axes span the face; for axis 1 they are 2 and 0.
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            addGrid(*m, n, n, [&](float u, float v, Vector3& p, Vector3& nn) {
                Vector3 q;
                q[axis] = side * h[axis];
                q[ua] = (u * 2.0f - 1.0f) * h[ua];
                q[va] = (v * 2.0f - 1.0f) * h[va];
                // In a unit box with radius 0.1, the corner (0.5, 0.5, 0.5) clamps to (0.4, 0.4,
                // 0.4) and ends near 0.458 on each axis. The face centre (0.5, 0, 0) stays where
                // it is.
                Vector3 c{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y),
                          std::clamp(q.z, -inner.z, inner.z)};
                Vector3 d = (q - c).normalized();
                // With radius 0 the inner box fills the whole box, so q equals c and has no
                // direction; the face's own axis then serves as the normal.
                if (d.sqrMagnitude() == 0.0f)
                    d[axis] = side;
                p = c + d * radius;
                nn = d;
            });
        }
    }
    return m;
}

MeshPtr MeshFactory::plane(float width, float depth, int subdivisions) {
    auto m = std::make_shared<Mesh>("plane");
    subdivisions = std::max(1, subdivisions);
    addGrid(*m, subdivisions, subdivisions, [&](float u, float v, Vector3& p, Vector3& n) {
        p = {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth};
        n = Vector3::up();
    });
    return m;
}

MeshPtr MeshFactory::sphere(float r, int segments, int rings) {
    auto m = std::make_shared<Mesh>("sphere");
    segments = std::max(3, segments);
    // A single ring would place vertices only at the two poles, leaving no surface between them.
    rings = std::max(2, rings);
    addGrid(*m, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
        // Latitude runs from the bottom pole at v = 0 to the top pole at v = 1.
        float lon = u * 2.0f * Mathf::PI, lat = (v - 0.5f) * Mathf::PI;
        n = {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        p = n * r;
    });
    // Degenerate triangles at the poles (zero area) are harmless and keep the grid simple.
    return m;
}

MeshPtr MeshFactory::quad(float width, float height) {
    auto m = std::make_shared<Mesh>("quad");
    float w = width * 0.5f, hh = height * 0.5f;
    addQuad(*m, {-w, -hh, 0}, {w, -hh, 0}, {w, hh, 0}, {-w, hh, 0}, {0, 0, -1}, {1, 1});
    return m;
}

}  // namespace sw
