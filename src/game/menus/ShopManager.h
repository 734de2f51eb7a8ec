#pragma once
// The vehicle skin shop, an overlay of the main menu: eight paint skins (0..3 the dump truck's,
// 4..7 the excavator's) bought with money or, for skins 1 and 5 while adverts are available,
// earned with a rewarded video; an owned skin is put to use, one per vehicle. The skin in use
// is painted on the vehicle's shared body material and its index published class-wide for the
// engine's power factor.
//
// Scene wiring: each of `items` has the children "Image" (price tag with a child "Text"),
// "Button" (buy button) and "use" (use / get-by-video button with an image and a "Text" label).

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/core/SaveKeys.h"
#include "game/menus/SkinLists.h"

namespace sw {
class Text;
}

namespace game {

class ShopManager : public sw::Component {
public:
    // Looks of an item's "use" button (indices into Sprites).
    enum UseLook { CanUse = 0, InUse = 1, ByVideo = 2 };

    std::array<sw::Ref<sw::GameObject>, 8> items;
    std::array<int, 8> skinMoney{0, 5000, 20000, 27000, 0, 3000, 16000, 20000};
    std::string skinIsHaveGoodsMoney{SaveKeys::skinIsHaveGoodsMoney.key};
    std::string skinIsUseGoods{SaveKeys::skinIsUseGoods.key};
    sw::MaterialPtr carMaterial, wjjMaterial;
    std::array<sw::TexturePtr, 4> carTextures, wjjTextures;
    std::array<sw::SpritePtr, 3> Sprites;
    sw::Ref<sw::GameObject> buyPanel;
    sw::Ref<sw::GameObject> havePanel;
    int shopID = 0;
    sw::Ref<sw::Text> moneytext;

    // Truck skin in use, 0..3.
    static inline int carSkinID = 0;
    // Excavator skin in use, stored as the skin index 4..7.
    static inline int wjjSkinID = 0;

    // Puts the saved selection on the shared body materials and in the class-wide indices, so
    // a skin chosen in an earlier run is worn (and powers the engine) without opening the shop.
    static void applySavedSkins();

    void awake() override;
    void onEnable() override;
    void start() override;

    // Buttons.
    void buySkinByMoney(int id);
    void confirmBuy();
    void useSkinOrByGG(int i);
    void closeHavePanel();
    void closeShopPanel();
    // Host message: the skin video of skin `ID` (decimal text) was watched to the end.
    void haveSkinByGGHandler(const std::string& ID);

    void UpdateGoodsItem();
    void updateCarSkin();

    const SkinLists& lists() const { return lists_; }

private:
    void setUseLook(sw::GameObject& use, UseLook look);
    void publishSkinIndices();

    SkinLists lists_;
};

}  // namespace game
