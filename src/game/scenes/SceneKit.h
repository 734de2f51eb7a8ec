#pragma once
// Small builders for scene content made in code: shapes with a material and, when asked, a
// static collider; the site palette; placing things on the terrain.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

// The site's colours.
struct Palette {
    static constexpr sw::Color machineYellow = sw::Color::hex(0xF2B705);
    static constexpr sw::Color trim = sw::Color::hex(0x2B2F33);
    static constexpr sw::Color tyre = sw::Color::hex(0x1A1A1A);
    static constexpr sw::Color safetyOrange = sw::Color::hex(0xF26B1D);
    static constexpr sw::Color concrete = sw::Color::hex(0xC9C6BE);
    static constexpr sw::Color steel = sw::Color::hex(0x7D8790);
    static constexpr sw::Color timber = sw::Color::hex(0xB0844F);
    static constexpr sw::Color hut = sw::Color::hex(0x3F6E9A);
    static constexpr sw::Color white = sw::Color::hex(0xF2F2EE);
    static constexpr sw::Color leaf = sw::Color::hex(0x4F8A3C);
    static constexpr sw::Color bark = sw::Color::hex(0x6B4A2E);
    static constexpr sw::Color brick = sw::Color::hex(0xB5553C);
    static constexpr sw::Color stone = sw::Color::hex(0x8E8A82);
};

enum class Solid { No, Yes };

class SceneKit {
public:
    // One shared material per colour (and per texture) so similar things batch.
    static sw::MaterialPtr colour(sw::Color c);
    static sw::MaterialPtr textured(const std::string& key, sw::Color tint, sw::TexturePtr texture);

    // A box of full size `size` whose bottom centre stands at `base` (world), turned by yaw.
    static sw::GameObject& box(sw::Scene& scene, sw::GameObject* parent, std::string name,
                               sw::Vector3 base, sw::Vector3 size, sw::MaterialPtr material,
                               Solid solid, float yawDegrees = 0.0f);
    // An upright cylinder standing on `base`.
    static sw::GameObject& cylinder(sw::Scene& scene, sw::GameObject* parent, std::string name,
                                    sw::Vector3 base, float radius, float height,
                                    sw::MaterialPtr material, Solid solid);
    // A mesh at a local pose under parent (no collider).
    static sw::GameObject& shape(sw::Scene& scene, sw::GameObject* parent, std::string name,
                                 sw::MeshPtr mesh, sw::MaterialPtr material,
                                 sw::Vector3 localPosition, sw::Vector3 localEuler = {});
};

}  // namespace game
