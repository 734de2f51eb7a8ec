#include "app/StonesDump.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/core/PhysicsLayers.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/tools/DumperToolWorking.h"

namespace app {

namespace {

// The truck's bed as its local box: 2.4 m wide, up to its upper walls, 5.4 m long from the
// hinge at the tail (the bed's local -z).
bool insideBed(const sw::Transform& bed, sw::Vector3 world) {
    sw::Vector3 p = bed.inverseTransformPoint(world);
    return std::fabs(p.x) < 1.25f && p.y > -0.1f && p.y < 1.8f && p.z < 0.1f && p.z > -5.5f;
}

// The bucket's inside: a stone's centre within 0.7 m of the middle between its plates (in the
// stone catcher's frame, which is the bucket's).
bool insideBucket(const sw::Transform& catcher, sw::Vector3 world) {
    sw::Vector3 p = catcher.inverseTransformPoint(world);
    return (p - game::ExcavatorBuilder::bucketInside()).magnitude() < 0.7f;
}

}  // namespace

nlohmann::json StonesDump::capture(const sw::Scene* scene) {
    nlohmann::json stones = nlohmann::json::array();
    if (!scene)
        return stones;
    const game::DumperToolWorking* truck = scene->findObjectOfType<game::DumperToolWorking>(true);
    const sw::GameObject* bed = truck ? truck->dumperBack.get() : nullptr;
    const sw::Transform* catcher = nullptr;
    for (const sw::RigidBody* b : scene->findObjectsOfType<sw::RigidBody>())
        if (b->gameObject().layer() == game::kBucketCatchLayer)
            catcher = &b->transform();
    for (const sw::RigidBody* b : scene->findObjectsOfType<sw::RigidBody>()) {
        const sw::GameObject& g = b->gameObject();
        if (g.layer() != game::kStoneLayer)
            continue;
        sw::Vector3 p = g.transform().position();
        stones.push_back({{"name", g.name()},
                          {"position", {p.x, p.y, p.z}},
                          {"inBucket", catcher && insideBucket(*catcher, p)},
                          {"inBed", bed && insideBed(bed->transform(), p)},
                          {"counted", !g.compareTag("stone")}});
    }
    return stones;
}

}  // namespace app
