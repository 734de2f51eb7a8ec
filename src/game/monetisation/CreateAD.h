#pragma once
// Placed in every scene: makes sure the persistent advert object exists. When created it looks
// for an object named "AdsManager"; if there is none it builds a copy of `ads` in the
// persistent scene (it survives scene loads) and names it "AdsManager". A second CreateAD, in
// a later scene, finds the object and does nothing.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace game {

class CreateAD : public sw::Component {
public:
    static constexpr const char* kObjectName = "AdsManager";

    // The template of the persistent advert object.
    sw::Prefab ads = defaultTemplate();

    // The game's advert object: an AdsManager and the AdEvent placements on one object.
    static sw::GameObject& buildDefault(sw::Scene& scene);
    static sw::Prefab defaultTemplate() { return buildDefault; }

    // Adds a CreateAD to a new object of the scene (the one line a scene builder needs).
    static void placeIn(sw::Scene& scene);

    void awake() override;
};

}  // namespace game
