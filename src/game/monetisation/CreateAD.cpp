/*
 * Builds the persistent advert object from the ads template unless an object of that name is
 * already found.
 */
#include "game/monetisation/CreateAD.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/monetisation/AdEvent.h"
#include "game/monetisation/AdsManager.h"

namespace game {

sw::GameObject& CreateAD::buildDefault(sw::Scene& scene) {
    sw::GameObject& g = scene.createObject(kObjectName);
    g.addComponent<AdsManager>();
    g.addComponent<AdEvent>();
    return g;
}

void CreateAD::placeIn(sw::Scene& scene) {
    scene.createObject("CreateAD").addComponent<CreateAD>();
}

void CreateAD::awake() {
    // An empty template also ends here, leaving no manager.
    if (sw::GameObject::find(kObjectName) || !ads)
        return;
    sw::SceneManager& scenes = sw::Engine::instance().scenes();
    sw::GameObject& g = ads(scenes.persistentScene());
    // Later CreateADs search by this name, whatever the template called its object.
    g.setName(kObjectName);
    scenes.dontDestroyOnLoad(g);
}

}  // namespace game
