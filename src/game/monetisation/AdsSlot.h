#pragma once
// Lends its object to one of AdsManager's display slots when it is enabled, so a scene declares
// its money read-outs and coin buttons where it builds them. Lending again on every enable is
// harmless (the slot just points at the same object); a destroyed object is skipped by the
// manager.

#include "engine/core/Component.h"

namespace game {

class AdsSlot : public sw::Component {
public:
    enum class Kind {
        CountdownCoinButton,  // addMoneyGG1: child 0 a text, child 1 a button with an animator
        CoinButton,           // addMoneyGG2: the object is a button with an animator
        MoneyText,            // moneyTexts: the object has a Text
    };

    Kind kind = Kind::MoneyText;
    int index = 0;

    AdsSlot() = default;
    AdsSlot(Kind k, int i) : kind(k), index(i) {}

    void onEnable() override;
    void start() override;

private:
    void lend();
};

}  // namespace game
