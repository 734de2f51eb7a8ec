/*
 * Runs the skin shop on lists_, a working copy of the saved ownership and selection. Buying a
 * skin, earning one by video or choosing one changes lists_, saves it and then redraws the item
 * rows through UpdateGoodsItem(). A purchase takes two calls: buySkinByMoney() keeps the skin
 * index in shopID and opens the panel, and confirmBuy() charges for it. A video also takes two
 * steps, since ownership comes only with the later message to haveSkinByGGHandler(). Choosing an
 * owned skin also updates the class-wide indices and the vehicle materials.
 */
#include "game/menus/ShopManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/menus/MenuAds.h"
#include "game/menus/SkinPaints.h"

namespace game {
namespace {

void click() {
    EventManager::ClickSoundEvent.raise();
}

sw::Button* buttonOf(sw::GameObject* g) {
    return g ? g->getComponent<sw::Button>() : nullptr;
}

}  // namespace

// Static, so it needs no shop object: it works from freshly loaded lists and sets the shared
// materials directly. load() repairs the lists, so both skins found here are valid texture
// indices, for example 2 for the truck and 5 for the excavator.
void ShopManager::applySavedSkins() {
    const SkinLists lists = SkinLists::load();
    SkinPaints::truckMaterial()->mainTexture = SkinPaints::texture(lists.truckSkin());
    SkinPaints::excavatorMaterial()->mainTexture = SkinPaints::texture(lists.excavatorSkin());
    carSkinID = lists.truckSkin();
    wjjSkinID = lists.excavatorSkin();
}

void ShopManager::awake() {
    defineOperation("haveSkinByGGHandler",
                    [this](const std::string& id) { haveSkinByGGHandler(id); });
    lists_ = SkinLists::load();
}

void ShopManager::onEnable() {
    MenuAds::raise(MenuAds::Placement::Shop);
    UpdateGoodsItem();
    updateCarSkin();
}

void ShopManager::start() {
    lists_ = SkinLists::load();
    UpdateGoodsItem();
    MenuAds::lendMoneyText(2, moneytext.get());
}

void ShopManager::setUseLook(sw::GameObject& use, UseLook look) {
    // Indexed by UseLook, as Sprites is, so the three words must stay in the enum's order.
    static const char* const kLabels[] = {"使用", "使用中", "免费领取"};
    if (auto* image = use.getComponent<sw::Image>())
        image->sprite = Sprites[look];
    if (sw::GameObject* label = use.child("Text"))
        if (auto* text = label->getComponent<sw::Text>())
            text->text = kLabels[look];
}

void ShopManager::UpdateGoodsItem() {
    // The first pass sets prices and the buy side. It has no branch that turns a price tag or buy
    // button back on, because this class only ever adds ownership.
    for (int i = 0; i < SkinLists::kCount; ++i) {
        sw::GameObject* item = items[i].get();
        if (!item)
            continue;
        sw::GameObject* tag = item->child("Image");
        sw::GameObject* use = item->child("use");
        if (tag)
            if (sw::GameObject* t = tag->child("Text"))
                if (auto* text = t->getComponent<sw::Text>())
                    text->text = std::to_string(skinMoney[i]);
        if (lists_.owned[i]) {
            if (tag)
                tag->setActive(false);
            if (sw::GameObject* buy = item->child("Button")) {
                if (auto* b = buy->getComponent<sw::Button>())
                    b->setEnabled(false);
                // A disabled button keeps its last look: show plainly that it is owned.
                if (auto* g = buy->getComponent<sw::Graphic>())
                    g->setTint(sw::Color(0.55f, 0.55f, 0.55f, 0.8f));
                if (sw::GameObject* label = buy->child("Text"))
                    if (auto* text = label->getComponent<sw::Text>())
                        text->text = "已拥有";
            }
            if (use)
                setUseLook(*use, CanUse);
        }
    }
    // The second pass settles the use buttons, replacing the look the first pass gave them. In use
    // is tested before owned because a skin in use is owned too. An unowned skin keeps its button
    // only where a video can earn it.
    for (int i = 0; i < SkinLists::kCount; ++i) {
        sw::GameObject* item = items[i].get();
        sw::GameObject* use = item ? item->child("use") : nullptr;
        if (!use)
            continue;
        sw::Button* b = buttonOf(use);
        if (lists_.inUse[i]) {
            if (b)
                b->setEnabled(false);
            setUseLook(*use, InUse);
        } else if (lists_.owned[i]) {
            use->setActive(true);
            if (b)
                b->setEnabled(true);
            setUseLook(*use, CanUse);
        } else if (MenuAds::available() && (i == 1 || i == 5)) {
            use->setActive(true);
            if (b)
                b->setEnabled(true);
            setUseLook(*use, ByVideo);
        } else {
            use->setActive(false);
        }
    }
}

void ShopManager::updateCarSkin() {
    for (int k = 0; k < SkinLists::kCount; ++k) {
        if (!lists_.inUse[k])
            continue;
        if (k < SkinLists::kPerVehicle) {
            if (carMaterial)
                carMaterial->mainTexture = carTextures[k];
        } else if (wjjMaterial) {
            // The excavator's textures are numbered from 0, so skin 6 takes wjjTextures[6 - 4],
            // the third one.
            wjjMaterial->mainTexture = wjjTextures[k - SkinLists::kPerVehicle];
        }
    }
}

void ShopManager::publishSkinIndices() {
    for (int k = 0; k < SkinLists::kCount; ++k) {
        if (!lists_.inUse[k])
            continue;
        if (k < SkinLists::kPerVehicle)
            carSkinID = k;
        else
            wjjSkinID = k;
    }
}

void ShopManager::buySkinByMoney(int id) {
    shopID = id;
    if (sw::GameObject* p = buyPanel.get())
        p->setActive(true);
    click();
}

void ShopManager::confirmBuy() {
    if (!SkinLists::isValid(shopID)) {
        sw::Log::warning("shop: no skin ", shopID, " to buy");
    } else if (lists_.owned[shopID]) {
        // Already owned (the buy button is off for owned skins): never charge twice.
        sw::Log::info("shop: skin ", shopID, " is already owned");
    } else {
        const int price = skinMoney[shopID];
        const int money = MenuAds::money();
        // The exact price is enough: with 5000, skin 1 at 5000 is bought and 0 is left, while 4999
        // is refused and nothing is written.
        if (money < price) {
            MenuAds::toast("金钱不足,购买失败!");
        } else {
            MenuAds::toast("购买成功!");
            // The reduced balance is written before save(), whose flush then covers both the
            // payment and the new ownership.
            sw::Store::writeInt(MenuAds::moneyKey(), money - price);
            lists_.owned[shopID] = true;
            lists_.save();
        }
    }
    UpdateGoodsItem();
    if (sw::GameObject* p = buyPanel.get())
        p->setActive(false);
    click();
}

void ShopManager::useSkinOrByGG(int i) {
    if (!SkinLists::isValid(i)) {
        sw::Log::warning("shop: no skin ", i, " to use");
        return;
    }
    if (lists_.owned[i]) {
        // select() does not check ownership, so the test above has to come first. The selection
        // must also change before publishSkinIndices() and updateCarSkin() read it.
        lists_.select(i);
        lists_.save();
        publishSkinIndices();
    } else {
        MenuAds::skinVideo(i);
        MenuAds::toast("完整观看视频广告免费获得奖励");
    }
    UpdateGoodsItem();
    updateCarSkin();
    click();
}

void ShopManager::closeHavePanel() {
    click();
    if (sw::GameObject* p = havePanel.get())
        p->setActive(false);
}

void ShopManager::closeShopPanel() {
    gameObject().setActive(false);
    click();
}

void ShopManager::haveSkinByGGHandler(const std::string& ID) {
    int id = -1;
    auto [end, ec] = std::from_chars(ID.data(), ID.data() + ID.size(), id);
    // The whole text must be one number in range: "5" passes, while "", "5x" and "8" are refused
    // before id is used as an array index.
    if (ec != std::errc() || end != ID.data() + ID.size() || !SkinLists::isValid(id)) {
        sw::Log::warning("shop: skin video reward for \"", ID, "\" ignored: not a skin index 0-7");
        return;
    }
    // Grants ownership only; the player still puts the skin to use with its button. A repeated
    // message for the same skin changes nothing in the lists.
    lists_.owned[id] = true;
    lists_.save();
    UpdateGoodsItem();
    if (sw::GameObject* p = havePanel.get())
        p->setActive(true);
}

}  // namespace game
