#pragma once
// The building site in one table: where the compound, the sand pit, the pond, the platform
// and its ramp lie. World units are metres; the terrain's corner is the world origin, x east,
// z north, y up. Move things here; the terrain generator and the dressing read only this.

#include "engine/core/Vector.h"

namespace game {

struct SiteRect {
    float x0, z0, x1, z1;  // corners, x0 < x1 and z0 < z1
    bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    sw::Vector3 centre(float y = 0.0f) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
};

struct SiteCircle {
    float x, z;    // centre
    float radius;  // metres
};

struct SiteLayout {
    // Terrain: 256 x 40 x 256 m, 513^2 height samples (0.5 m apart), 512^2 splat cells.
    static constexpr sw::Vector3 terrainSize{256.0f, 40.0f, 256.0f};
    static constexpr int heightmapResolution = 513;
    static constexpr int alphamapResolution = 512;
    // Splat layers: what the digging paints is layer 1.
    static constexpr int kGrass = 0, kDugEarth = 1, kGravel = 2, kConcrete = 3;
    static constexpr int layers = 4;

    // Ground level of the working area (a quarter of the height, so digging can go down).
    static constexpr float ground = 10.0f;

    // The fenced compound, flat, with its gate on the south side.
    static constexpr SiteRect compound{64, 64, 192, 192};
    static constexpr float gateX = 128.0f, gateHalfWidth = 9.0f;
    // A gravel ring road just inside the fence (its centre line is this far inside).
    static constexpr float ringInset = 8.0f, ringHalfWidth = 4.5f;
    // The gravel road from the gate north through the compound.
    static constexpr SiteRect gateRoad{122, 40, 134, 110};
    // Width (m) over which the land beside a road comes down to it.
    static constexpr float roadVerge = 12.0f;

    // The world's edge: a bank rising this high over this width (m) at the terrain's border,
    // with walls standing just outside the border.
    static constexpr float borderBankHeight = 3.0f, borderBankWidth = 14.0f;
    static constexpr float borderWallHeight = 30.0f;

    // Concrete pads.
    static constexpr SiteRect padCentre{98, 104, 142, 132};  // level 1's pad
    static constexpr SiteRect padDump{154, 156, 184, 184};   // the dumping area
    static constexpr SiteRect padHuts{138, 70, 172, 84};     // site huts stand here

    // The sand pit (north-west): a bowl lower than its rim, loose sand inside.
    static constexpr SiteCircle sandPit{88, 162, 13};
    static constexpr float sandPitDepth = 1.4f, sandPitRim = 0.5f;

    // The stone yard (west), gravel ground with loose stones.
    static constexpr SiteRect stoneYard{70, 96, 96, 124};

    // The pond (south-east): water surface below the ground, a trigger tagged "water" just
    // under the surface.
    static constexpr SiteCircle pond{184, 86, 9};
    static constexpr float pondDepth = 2.6f, waterLevelBelowGround = 0.6f;

    // The raised platform (east) and its ramp up from the west.
    static constexpr SiteRect platform{166, 106, 188, 142};
    static constexpr float platformHeight = 3.0f;
    static constexpr float rampStartX = 150.0f;  // the ramp rises from here to platform.x0
    static constexpr float rampZ0 = 112.0f, rampZ1 = 136.0f;

    // The steepest slope a machine must climb, in degrees (the ramp).
    static float rampDegrees();
};

// Height of the generated site in metres above the terrain's base at world (x, z).
float siteHeight(float x, float z);

// Whether the gravel of a road (the gate road or the ring road) covers world (x, z).
bool onSiteRoad(float x, float z);

}  // namespace game
