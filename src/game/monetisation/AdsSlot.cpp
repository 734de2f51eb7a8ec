/*
 * Hands its object to the AdsManager slot picked by kind and index, on every enable and once more
 * in start.
 */
#include "game/monetisation/AdsSlot.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdsManager.h"

namespace game {

void AdsSlot::onEnable() {
    lend();
}

void AdsSlot::start() {
    // A scene's objects may wake before the scene's CreateAD has made the manager.
    lend();
}

void AdsSlot::lend() {
    AdsManager* ads = AdsManager::instance();
    // No manager yet is no error: start tries again, and so does a later enable.
    if (!ads)
        return;
    switch (kind) {
        case Kind::CountdownCoinButton:
            ads->lendCountdownCoinButton(index, gameObject());
            break;
        case Kind::CoinButton:
            ads->lendCoinButton(index, gameObject());
            break;
        case Kind::MoneyText:
            // Without a Text the slot keeps its previous holder.
            if (auto* t = getComponent<sw::Text>())
                ads->lendMoneyText(index, *t);
            else
                sw::Log::warning("AdsSlot on '", gameObject().name(), "' has no Text to lend");
            break;
    }
}

}  // namespace game
