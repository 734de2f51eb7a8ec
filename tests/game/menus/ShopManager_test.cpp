// The skin shop in the real main menu: prices and looks, buying, earning by video, putting a
// skin to use and the paint it puts on the machines.

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MachineSkin.h"
#include "game/menus/SkinLists.h"
#include "game/menus/SkinPaints.h"

using game::ShopManager;
using game::SkinLists;
using game::SkinPaints;

namespace {

// One word per skin index. Indices 0 to 3 are the truck's and 4 to 7 the excavator's, so this text
// names skins 0 and 4, the factory paints. It serves both as the owned list and as the in-use
// list.
constexpr const char* kDefault = "true,false,false,false,true,false,false,false";

// Drives the shop through its buttons and reads results back from the store and from what is on
// screen. `openShop` starts the menu anew but keeps the store, so a test can write money and lists
// before calling it.
struct Shop : menutest::MenuFixture {
    std::string item(int i) { return "Canvas/ShopManager/Window/Item" + std::to_string(i); }
    void openShop(int advertMode = 0) {
        start(0, advertMode);
        tap("Canvas/MainMenu/ShopButton");
        frames(20);
    }
    ShopManager& shop() { return component<ShopManager>("Canvas/ShopManager"); }
    // Which of the shop's three looks the item's "use" button wears; -1 when it is hidden.
    int useLook(int i) {
        sw::GameObject* use = find(item(i) + "/use");
        if (!use)
            return -1;
        // The look is recognised by comparing the sprite with the shop's own, so the result can be
        // held against the ShopManager constants. -2 marks a visible button wearing none of the
        // three, which no test expects.
        const auto& sprite = use->getComponent<sw::Image>()->sprite;
        for (int k = 0; k < 3; ++k)
            if (sprite == shop().Sprites[k])
                return k;
        return -2;
    }
    // Buying takes two taps: the item's button opens the purchase dialog and Yes confirms it.
    void buy(int i) {
        tap(item(i) + "/Button");
        tap("Canvas/ShopManager/BuyPanel/Box/Yes");
    }
};

}  // namespace

TEST_F(Shop, FirstOpeningShowsFactoryPaintsInUseAndPricesOnTheRest) {
    openShop();
    EXPECT_EQ(text("skinIsHaveGoodsMoney"), kDefault);
    EXPECT_EQ(text("skinIsUseGoods"), kDefault);
    // The zeros stand at the factory paints, whose price is not compared.
    const int prices[] = {0, 5000, 20000, 27000, 0, 3000, 16000, 20000};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const bool factory = i == 0 || i == 4;
        // The unowned skins have no "use" button here because the shop was opened in advert mode
        // 0.
        EXPECT_EQ(useLook(i), factory ? ShopManager::InUse : -1);
        EXPECT_EQ(shown(item(i) + "/Image"), !factory);
        if (!factory) {
            EXPECT_EQ(component<sw::Text>(item(i) + "/Image/Text").text, std::to_string(prices[i]));
        }
        // A factory paint is already owned, so its purchase button is disabled.
        EXPECT_EQ(component<sw::Button>(item(i) + "/Button").enabled(), !factory);
    }
}

TEST_F(Shop, SkinsOneAndFiveOfferAVideoOnlyWhileAdvertsAreAvailable) {
    // Nothing is bought between the rounds, so the advert mode is the only thing that changes the
    // looks.
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        openShop(mode);
        for (int i : {1, 5})
            EXPECT_EQ(useLook(i), mode == 0 ? -1 : ShopManager::ByVideo);
        for (int i : {2, 3, 6, 7})
            EXPECT_EQ(useLook(i), -1);
    }
}

// The rows 4999 and 5000 sit on either side of skin 1's price, and the exact amount is enough. For
// skin 3, 30000 - 27000 leaves 3000.
TEST_F(Shop, BuyingNeedsTheWholePriceAndNeverPutsTheSkinToUse) {
    struct Case {
        int money;
        int skin;
        bool bought;
        int moneyAfter;
        const char* toast;
    } cases[] = {
        {4999, 1, false, 4999, "金钱不足,购买失败!"},
        {5000, 1, true, 0, "购买成功!"},
        {0, 5, false, 0, "金钱不足,购买失败!"},
        {30000, 3, true, 3000, "购买成功!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " for skin " + std::to_string(c.skin));
        // Restores the owned list, since the second row's purchase of skin 1 would otherwise carry
        // over into the later ones.
        sw::Store::writeText("skinIsHaveGoodsMoney", kDefault);
        sw::Store::writeInt("coin1", c.money);
        openShop();
        // Discards what was shown while opening, so that the comparison below sees the purchase's
        // toast alone.
        toasts();
        buy(c.skin);
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(shop().lists().owned[c.skin], c.bought);
        // The list in memory and the saved text must agree after a refusal as well as after a
        // purchase.
        EXPECT_EQ(SkinLists::text(shop().lists().owned),
                  sw::Store::readText("skinIsHaveGoodsMoney"));
        EXPECT_EQ(text("skinIsUseGoods"), kDefault);
        EXPECT_FALSE(shown("Canvas/ShopManager/BuyPanel"));
        // Bought: the price tag goes and the item can be put to use.
        EXPECT_EQ(shown(item(c.skin) + "/Image"), !c.bought);
        EXPECT_EQ(useLook(c.skin), c.bought ? ShopManager::CanUse : -1);
    }
}

TEST_F(Shop, PuttingSkinsToUseChangesOneVehicleAndItsPaint) {
    // With everything owned, a tap on "use" wears the skin; on an unowned one it would ask for a
    // video instead.
    sw::Store::writeText("skinIsHaveGoodsMoney", "true,true,true,true,true,true,true,true");
    openShop();
    tap(item(2) + "/use");
    // Only the first four words changed: 0 gave way to 2, while the excavator's 4 stayed in use.
    // The second tap below does the same in the other half.
    EXPECT_EQ(text("skinIsUseGoods"), "false,false,true,false,true,false,false,false");
    EXPECT_EQ(ShopManager::carSkinID, 2);
    EXPECT_EQ(ShopManager::wjjSkinID, 4);  // the excavator keeps its skin
    // The paint is changed on the material the truck's parts share, so one texture swap repaints
    // them all.
    EXPECT_EQ(SkinPaints::truckMaterial()->mainTexture, SkinPaints::texture(2));
    EXPECT_EQ(useLook(2), ShopManager::InUse);
    EXPECT_EQ(useLook(0), ShopManager::CanUse);

    tap(item(6) + "/use");
    EXPECT_EQ(text("skinIsUseGoods"), "false,false,true,false,false,false,true,false");
    EXPECT_EQ(ShopManager::carSkinID, 2);
    EXPECT_EQ(ShopManager::wjjSkinID, 6);  // the skin index, not its place among four
    EXPECT_EQ(SkinPaints::excavatorMaterial()->mainTexture, SkinPaints::texture(6));
    EXPECT_EQ(useLook(4), ShopManager::CanUse);
}

TEST_F(Shop, AnUnownedSkinAsksForItsVideoAndTheHostsRewardMakesItOwned) {
    openShop(1);
    toasts();
    tap(item(5) + "/use");
    EXPECT_EQ(count("showadOfSkin 5"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"完整观看视频广告免费获得奖励"});
    // Asking for the video grants nothing yet; ownership comes with the host's message.
    EXPECT_EQ(text("skinIsHaveGoodsMoney"), kDefault);

    hostSays("ShopManager", "haveSkinByGGHandler", "5");
    EXPECT_EQ(text("skinIsHaveGoodsMoney"), "true,false,false,false,true,true,false,false");
    EXPECT_EQ(text("skinIsUseGoods"), kDefault);  // earned, not worn
    EXPECT_TRUE(shown("Canvas/ShopManager/HavePanel"));
    EXPECT_EQ(useLook(5), ShopManager::CanUse);
    tap("Canvas/ShopManager/HavePanel/Box/OK");
    EXPECT_FALSE(shown("Canvas/ShopManager/HavePanel"));
}

TEST_F(Shop, TheHostsSkinRewardOutsideZeroToSevenIsIgnoredAndLogged) {
    openShop(1);
    // 8 and -1 lie just outside the range, "5x" starts with a valid index, and the last one is too
    // large for a 32-bit int. None may change the list or open the panel.
    for (const char* id : {"8", "-1", "x", "", "5x", "99999999999"}) {
        SCOPED_TRACE(id);
        // A capture per id makes sure that the message found was logged for this id and not for an
        // earlier one.
        sw::LogCapture log;
        hostSays("ShopManager", "haveSkinByGGHandler", id);
        EXPECT_EQ(text("skinIsHaveGoodsMoney"), kDefault);
        EXPECT_FALSE(shown("Canvas/ShopManager/HavePanel"));
        EXPECT_TRUE(log.contains("not a skin index 0-7"));
    }
}

TEST_F(Shop, TheGameplaySceneWearsTheSavedSkinsOnTheBodyPaintOnly) {
    // Skins 3 and 7 have to be owned as well as in use, because an unowned skin in use is replaced
    // when the lists are read.
    sw::Store::writeText("skinIsHaveGoodsMoney", "true,false,false,true,true,false,false,true");
    sw::Store::writeText("skinIsUseGoods", "false,false,false,true,false,false,false,true");
    sw::Store::writeInt("levelno", 1);
    start(3);
    sw::GameObject* vehicles = find("Vehicles");
    ASSERT_NE(vehicles, nullptr);
    // The saved choice powers the engines in a fresh program run, without the shop opened.
    EXPECT_EQ(ShopManager::carSkinID, 3);
    EXPECT_EQ(ShopManager::wjjSkinID, 7);
    EXPECT_EQ(SkinPaints::truckMaterial()->mainTexture, SkinPaints::texture(3));
    EXPECT_EQ(SkinPaints::excavatorMaterial()->mainTexture, SkinPaints::texture(7));
    // In the order of the children of Vehicles: truck first, then excavator. `skins[1 - v]` below
    // is therefore the other vehicle's paint.
    const sw::MaterialPtr skins[] = {SkinPaints::truckMaterial(), SkinPaints::excavatorMaterial()};
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        int skinned = 0, other = 0;
        for (sw::MeshRenderer* r :
             vehicles->child(v)->getComponentsInChildren<sw::MeshRenderer>(true)) {
            ASSERT_TRUE(r->sharedMaterial());
            // No part may keep the model's own body paint; each such material has to be exchanged
            // for the vehicle's skin material.
            EXPECT_FALSE(game::MachineSkin::isBodyPaint(*r->sharedMaterial()));
            (r->sharedMaterial() == skins[v] ? skinned : other)++;
            EXPECT_NE(r->sharedMaterial(), skins[1 - v]);
        }
        // Both counts need a lower bound: the checks above would also pass if no part wore the
        // skin, or if the skin had covered everything.
        EXPECT_GT(skinned, 3);  // cab, body panels, bed or house, arm ...
        EXPECT_GT(other, 3);    // trim, glass, tyres keep theirs
    }
}
