#pragma once
// Procedural meshes with normals and uvs, centred on the origin (the vehicles and the site are
// built from these). Sizes are full extents in metres.

#include "engine/render/Mesh.h"

namespace sw {

class MeshFactory {
public:
    static MeshPtr box(Vector3 size = {1, 1, 1});
    // Axis along y; `segments` around.
    static MeshPtr cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A ramp: full height at +z, zero at -z, so driving forward (+z) goes up it.
    static MeshPtr wedge(Vector3 size = {1, 1, 1});
    // Box whose edges and corners are rounded with `radius`.
    static MeshPtr roundedBox(Vector3 size = {1, 1, 1}, float radius = 0.1f, int segments = 4);
    // Horizontal plane facing up, `subdivisions` quads along each side; uvs 0..1.
    static MeshPtr plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    static MeshPtr sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Camera-facing quad of side 1 in the xy plane (facing -z, towards a default camera).
    static MeshPtr quad(float width = 1.0f, float height = 1.0f);
};

}  // namespace sw
