/*
 * Builds the whole main menu on one canvas: the backdrop, the page with its title, money and
 * buttons, then the sign-in, shop, settings, exit and splash layers. The MainMenuScipt on the page
 * is the hub. Buttons mostly call its methods, and each builder stores in its fields the objects
 * it will need later. That is why the page and its script are made before the panels. The sign-in
 * and shop panels carry managers of their own, which their inner buttons call directly. Some click
 * handlers hold an sw::Ref and test it first, while others capture plain references and rely on
 * the target still being alive.
 */
#include "game/scenes/MainMenuScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuScipt.h"
#include "game/menus/MenuAds.h"
#include "game/menus/QualitySetting.h"
#include "game/menus/ShopManager.h"
#include "game/menus/SignManager.h"
#include "game/menus/SkinPaints.h"
#include "game/monetisation/CreateAD.h"
#include "game/monetisation/MainMenuDisEnable.h"
#include "game/monetisation/MainMenuOpen.h"
#include "game/scenes/MenuBackdrop.h"
#include "game/scenes/MenuDialogs.h"
#include "game/scenes/MenuKit.h"

namespace game {
namespace {

using sw::Vector2;
using K = MenuKit;
using P = MenuPalette;

// A settings row: its caption on the left, the button that changes it on the right.
sw::Button& settingButton(sw::Scene& scene, sw::GameObject& window, const std::string& name,
                          const std::string& caption, float y, std::function<void()> onClick) {
    // Across the 600 wide row the caption spans -280 to -40 and the button 50 to 270, so whatever
    // a caller lays on the button has to fit in 220 by 60.
    sw::Image& row = K::panel(scene, window, name, {0, y}, {600, 84}, P::slateLight, 18);
    K::label(scene, row.gameObject(), "Caption", caption, {-160, 0}, {240, 60}, 30, P::white,
             sw::TextAnchor::MiddleLeft);
    // The name "Toggle" is part of the path by which buildSettings finds the indicators. The
    // button has no caption of its own because callers place a face on top of it.
    return K::button(scene, row.gameObject(), "Toggle", "", {160, 0}, {220, 60},
                     ButtonStyle::Secondary, std::move(onClick));
}

// Settings row: a caption and a toggle button holding two indicators ("on" and "off" looks).
sw::Button& settingRow(sw::Scene& scene, sw::GameObject& window, const std::string& name,
                       const std::string& caption, float y, const std::string& onText,
                       const std::string& offText, const std::string& onName,
                       const std::string& offName, std::function<void()> toggle) {
    // Both indicators are built active on the same spot, the off one second. Choosing which of
    // them shows is left to the code that receives them.
    sw::Button& b = settingButton(scene, window, name, caption, y, std::move(toggle));
    sw::Image& on = K::panel(scene, b.gameObject(), onName, {0, 0}, {210, 52}, P::green, 16);
    // The indicator covers most of the button, so it must let clicks through to it.
    on.raycastTarget = false;
    K::label(scene, on.gameObject(), "Text", onText, {0, 0}, {190, 46}, 28, P::white);
    sw::Image& off = K::panel(scene, b.gameObject(), offName, {0, 0}, {210, 52}, P::grey, 16);
    off.raycastTarget = false;
    K::label(scene, off.gameObject(), "Text", offText, {0, 0}, {190, 46}, 28, P::white);
    return b;
}

void buildSignPanel(sw::Scene& scene, sw::GameObject& canvas, MainMenuScipt& menu) {
    auto overlay = K::overlay(scene, canvas, "SignManager", {1000, 520}, "每日签到",
                              [&menu] { menu.SignClose(); });
    sw::GameObject& window = *overlay.window;
    window.getComponent<sw::RectTransform>()->anchoredPosition = {0, 20};
    // The manager sits on the overlay's root, the same object it gets as SignPanel. The buttons
    // below capture it by reference, which holds because they live under that root too.
    auto& sign = overlay.root->addComponent<SignManager>();
    sign.SignPanel = overlay.root;
    auto pill = K::moneyPill(scene, window, "Money", {140, -34}, {0.0f, 1.0f});
    sign.moneytext = pill.text;
    // Each plus button has its own slot: 0 is the page's, 1 this panel's and 2 the shop's. Reusing
    // an index would drop another panel's button from the list.
    menu.addMoneys[1] = pill.plus;
    K::label(scene, window, "Hint", "每天签到领取钞票,连续七天奖励越来越多", {0, 160}, {900, 40},
             24, P::muted);
    // The order matters, since the code below picks by index: 2 is the starting face of every day
    // card and 0 the face of the sign button.
    sign.sprites = {K::roundedButtonSprite(P::yellow), K::roundedButtonSprite(P::grey),
                    K::roundedButtonSprite(P::slateLight), K::roundedButtonSprite(P::green)};
    for (int i = 0; i < 7; ++i) {
        // Cards are 124 wide with 12 between them, hence the step of 136. The first centre is -468
        // + 62 = -406 and the seventh is -406 + 6 * 136 = 410.
        const float x = -468.0f + 62.0f + i * 136.0f;
        sw::GameObject& item =
            K::node(scene, window, "Day" + std::to_string(i + 1), {x, 20}, {124, 176});
        auto& image = item.addComponent<sw::Image>();
        image.type = sw::Image::Type::Sliced;
        image.sprite = sign.sprites[2];
        image.raycastTarget = false;
        K::label(scene, item, "Day", "第" + std::to_string(i + 1) + "天", {0, 62}, {112, 36}, 26,
                 P::white);
        K::icon(scene, item, "Coin", sw::SpriteFactory::coin(), {0, 6}, {56, 56});
        K::label(scene, item, "Text", "X0", {0, -52}, {112, 38}, 28, P::yellow);
        // "bg": the mark of a day already collected.
        sw::Image& bg = K::panel(scene, item, "bg", {0, 0}, {124, 176}, P::shade, 18);
        // The cover spans the whole card and is added after the day, coin and amount, so it shades
        // all three when shown.
        bg.raycastTarget = false;
        K::icon(scene, bg.gameObject(), "Tick", sw::SpriteFactory::checkMark(), {0, 10}, {64, 64},
                P::green);
        K::label(scene, bg.gameObject(), "Text", "已领取", {0, -52}, {112, 36}, 24, P::white);
        bg.gameObject().setActive(false);
        // Slots count from 0 and the visible names from 1, so signItems[0] is "Day1".
        sign.signItems[static_cast<size_t>(i)] = &item;
    }
    sw::Button& signButton = K::button(scene, window, "Sign", "签到", {-150, -160}, {240, 76},
                                       ButtonStyle::Primary, [&sign] { sign.signClick(); });
    // The sprite from the manager's own set replaces the style's look, and the white tint lets the
    // sprite's colour through unchanged.
    signButton.gameObject().getComponent<sw::Image>()->sprite = sign.sprites[0];
    signButton.gameObject().getComponent<sw::Image>()->color = sw::Color::white();
    sign.signButton = &signButton;
    sw::Button& dbl = K::button(scene, window, "Double", "双倍领取", {150, -160}, {280, 76},
                                ButtonStyle::Accent, [&sign] { sign.doubleSignClick(); });
    K::icon(scene, dbl.gameObject(), "Video", sw::SpriteFactory::play(), {-108, 0}, {30, 30});
    // The caption moves 16 to the right to make room for the video icon at -108. The lookup relies
    // on K::button having made a child named "Text", because its result is used without a check.
    dbl.gameObject().child("Text")->getComponent<sw::RectTransform>()->anchoredPosition = {16, 0};
    // Hidden at first. The manager gets the whole object rather than the button, so it can bring
    // the offer up with its icon and caption.
    dbl.gameObject().setActive(false);
    sign.doubleSign = &dbl.gameObject();
    menu.signPanel = overlay.root;
}

void buildShopItem(sw::Scene& scene, sw::GameObject& window, ShopManager& shop, int skin,
                   sw::Text& buyMessage) {
    // Skins 0 to 3 are trucks in the upper row and 4 to 7 excavators in the lower one. Skin 5
    // gives col 1, so x = -372 + 248 = -124 and y = -148. Cards are 236 wide, which leaves 12
    // between neighbours.
    const int col = skin % 4;
    const float x = -372.0f + col * 248.0f;
    const float y = skin < 4 ? 100.0f : -148.0f;
    sw::Image& card = K::panel(scene, window, "Item" + std::to_string(skin), {x, y}, {236, 240},
                               P::slateLight, 18);
    sw::GameObject& item = card.gameObject();
    card.raycastTarget = false;
    sw::Image& tag =
        K::panel(scene, item, "Kind", {-66, 92}, {88, 32}, skin < 4 ? P::yellow : P::orange, 14);
    tag.raycastTarget = false;
    K::label(scene, tag.gameObject(), "Text", skin < 4 ? "卡车" : "挖掘机", {0, 0}, {80, 28}, 20,
             skin < 4 ? P::dark : P::white);
    K::label(scene, item, "Name", SkinPaints::name(skin), {44, 92}, {130, 36}, 28, P::white);
    // The paint itself, framed in its own colour.
    K::panel(scene, item, "Frame", {0, 26}, {212, 84}, P::slateSolid, 12).raycastTarget = false;
    sw::GameObject& swatch = K::node(scene, item, "Swatch", {0, 26}, {204, 76});
    auto& swatchImage = swatch.addComponent<sw::Image>();
    // The swatch shows the skin's own texture, so a changed paint changes its shop picture without
    // any edit here.
    swatchImage.sprite = sw::Sprite::whole(SkinPaints::texture(skin));
    swatchImage.raycastTarget = false;
    // "Image": the price tag with its "Text".
    sw::Image& price = K::panel(scene, item, "Image", {0, -40}, {208, 40}, P::slate, 18);
    price.raycastTarget = false;
    K::icon(scene, price.gameObject(), "Coin", sw::SpriteFactory::coin(), {-70, 0}, {30, 30});
    K::label(scene, price.gameObject(), "Text", "0", {16, 0}, {140, 34}, 26, P::yellow);
    // The handlers copy these Refs instead of capturing references, so a click that comes after
    // the shop or the message is gone finds null and is skipped.
    sw::Ref<ShopManager> shopRef(shop);
    sw::Ref<sw::Text> message(buyMessage);
    K::button(
        scene, item, "Button", "购买", {-58, -90}, {108, 52}, ButtonStyle::Primary,
        [shopRef, message, skin] {
            if (!shopRef)
                return;
            // The question is written before the purchase call, so the buy dialog already names
            // this skin when that call opens it. The price is read at the click, not when the card
            // is built. A missing message skips only the text; the purchase call still runs.
            if (sw::Text* m = message.get())
                m->text = "花费 " + std::to_string(shopRef->skinMoney[skin]) + " 钞票购买「" +
                          SkinPaints::name(skin) + "」?";
            shopRef->buySkinByMoney(skin);
        },
        {0.5f, 0.5f}, 24);
    sw::Button& use = K::button(
        scene, item, "use", "使用", {58, -90}, {108, 52}, ButtonStyle::Secondary,
        [shopRef, skin] {
            if (shopRef)
                shopRef->useSkinOrByGG(skin);
        },
        {0.5f, 0.5f}, 24);
    // A white tint leaves any sprite put on this button in its own colours.
    use.gameObject().getComponent<sw::Image>()->color = sw::Color::white();
    // The index is the skin number, the same one the two handlers pass to the manager.
    shop.items[static_cast<size_t>(skin)] = &item;
}

void buildShopPanel(sw::Scene& scene, sw::GameObject& canvas, MainMenuScipt& menu) {
    auto overlay = K::overlay(scene, canvas, "ShopManager", {1160, 600}, "涂装商店",
                              [&menu] { menu.shopClose(); });
    sw::GameObject& window = *overlay.window;
    // A little above the centre: the bottom of the screen is the banner's.
    window.getComponent<sw::RectTransform>()->anchoredPosition = {0, 20};
    auto& shop = overlay.root->addComponent<ShopManager>();
    auto pill = K::moneyPill(scene, window, "Money", {140, -34}, {0.0f, 1.0f});
    shop.moneytext = pill.text;
    // The shop fills slot 2 of addMoneys and, just below, slot 1 of addCoins; the page's own
    // read-out fills slot 0 of both.
    menu.addMoneys[2] = pill.plus;
    sw::GameObject& coins =
        K::countdownCoins(scene, window, "FreeCoins", {-210, -34}, {1.0f, 1.0f});
    menu.addCoins[1] = &coins;
    shop.Sprites = {K::roundedButtonSprite(P::blue), K::roundedButtonSprite(P::green),
                    K::roundedButtonSprite(P::orange)};
    shop.carMaterial = SkinPaints::truckMaterial();
    shop.wjjMaterial = SkinPaints::excavatorMaterial();
    shop.carTextures = SkinPaints::truckTextures();
    shop.wjjTextures = SkinPaints::excavatorTextures();

    // MenuDialogs::small fills this pointer with the dialog's text. The item loop below
    // dereferences it, so the buy dialog has to be built before the cards.
    sw::Text* buyMessage = nullptr;
    sw::GameObject& buy =
        MenuDialogs::small(scene, *overlay.root, "BuyPanel", "购买涂装", "", &buyMessage);
    sw::GameObject& buyBox = *buy.child("Box");
    K::button(scene, buyBox, "Yes", "确定", {-120, -100}, {200, 68}, ButtonStyle::Primary,
              [&shop] { shop.confirmBuy(); });
    // Cancelling only hides the dialog and does not go through the shop, so a Ref to the dialog is
    // all this handler needs.
    sw::Ref<sw::GameObject> buyRef(buy);
    K::button(scene, buyBox, "No", "取消", {120, -100}, {200, 68}, ButtonStyle::Secondary,
              [buyRef] {
                  if (sw::GameObject* b = buyRef.get())
                      b->setActive(false);
              });
    shop.buyPanel = &buy;
    // This dialog's wording is fixed, so no pointer to its text is asked for.
    sw::GameObject& have = MenuDialogs::small(scene, *overlay.root, "HavePanel", "获得新涂装",
                                              "恭喜获得新涂装!点击「使用」即可换上。", nullptr);
    K::button(scene, *have.child("Box"), "OK", "确定", {0, -100}, {220, 68}, ButtonStyle::Primary,
              [&shop] { shop.closeHavePanel(); });
    shop.havePanel = &have;
    for (int skin = 0; skin < 8; ++skin)
        buildShopItem(scene, window, shop, skin, *buyMessage);
    // The dialogs draw over the items.
    buy.transform().setSiblingIndex(overlay.root->transform().childCount() - 1);
    // Moved last in turn, this dialog ends up after the buy dialog, so the notice of a new paint
    // lies over the purchase question if both are open.
    have.transform().setSiblingIndex(overlay.root->transform().childCount() - 1);
    menu.shopPanel = overlay.root;
}

// The picture-quality row: one button stepping through four choices, its label the choice.
void buildQualityRow(sw::Scene& scene, sw::GameObject& window, float y) {
    // The button starts without a handler because its listener needs the QualitySetting, which can
    // only be added once the button exists. The listener is attached at the end.
    sw::Button& b = settingButton(scene, window, "Quality", "画质", y, {});
    sw::Image& choice = K::panel(scene, b.gameObject(), "Choice", {0, 0}, {210, 52}, P::blue, 16);
    choice.raycastTarget = false;
    // The setting lives on the button's own object, so the two go away together and the reference
    // captured below does not outlive its button.
    auto& setting = b.gameObject().addComponent<QualitySetting>();
    setting.label =
        &K::label(scene, choice.gameObject(), "Text", "", {0, 0}, {190, 46}, 28, P::white);
    b.onClick.addListener(setting, [&setting] { setting.Next(); });
}

void buildSettings(sw::Scene& scene, sw::GameObject& canvas, MainMenuScipt& menu) {
    auto overlay = K::overlay(
        scene, canvas, "Settings", {720, 570}, "设置", [&menu] { menu.SettingDialogeClose(); },
        true);
    sw::GameObject& w = *overlay.window;
    // The four rows stand 100 apart, from 140 down to -160, and each is 84 high, which leaves 16
    // between them.
    sw::Button& gear = settingRow(scene, w, "Transmission", "变速箱", 140, "自动", "手动", "TAuto",
                                  "TManual", [&menu] { menu.TransmissionNext(); });
    // The gearbox toggle shows one of two modes rather than on / off: both in the accent colour.
    gear.gameObject().child("TManual")->getComponent<sw::Image>()->color = P::blue;
    settingRow(scene, w, "Sound", "音效", 40, "开", "关", "SoundOn", "SoundOff",
               [&menu] { menu.SoundBtn(); });
    settingRow(scene, w, "Music", "音乐", -60, "开", "关", "MusicOn", "MusicOff",
               [&menu] { menu.MusicBtn(); });
    buildQualityRow(scene, w, -160);
    // Builds paths such as "Transmission/Toggle/TAuto" from the row, button and indicator names.
    // Renaming any of the three in the calls above means changing the lookups below as well.
    auto child = [&](const char* row, const char* name) {
        return w.child(std::string(row) + "/Toggle/" + name);
    };
    menu.TAuto = child("Transmission", "TAuto");
    menu.TManual = child("Transmission", "TManual");
    menu.soundOn = child("Sound", "SoundOn");
    menu.soundOff = child("Sound", "SoundOff");
    menu.musicOn = child("Music", "MusicOn");
    menu.musicOff = child("Music", "MusicOff");
    // Both fields point at the same overlay, so hiding it through one hides it for the other.
    menu.SettingDialoge = overlay.root;
    menu.settingPanel = overlay.root;
}

// Neither button touches the dialog directly. Both answers go through the menu script, which is
// given the dialog at the end.
void buildExitDialog(sw::Scene& scene, sw::GameObject& canvas, MainMenuScipt& menu) {
    sw::GameObject& dialog =
        MenuDialogs::small(scene, canvas, "ExitDialoge", "退出游戏", "确定要退出游戏吗?", nullptr);
    sw::GameObject& box = *dialog.child("Box");
    K::button(scene, box, "Yes", "退出", {-120, -100}, {200, 68}, ButtonStyle::Accent,
              [&menu] { menu.ExitYes(); });
    K::button(scene, box, "No", "取消", {120, -100}, {200, 68}, ButtonStyle::Secondary,
              [&menu] { menu.ExitNo(); });
    menu.ExitDialoge = &dialog;
}

// The splash is a full-size layer with an opaque-looking background of its own, so it replaces the
// page visually without the page being taken down.
void buildSplash(sw::Scene& scene, sw::GameObject& canvas, MainMenuScipt& menu) {
    sw::GameObject& splash = K::fill(scene, canvas, "Splash");
    splash.addComponent<sw::Image>().color = P::slateSolid;
    K::panel(scene, splash, "Stripe", {0, 40}, {2400, 16}, P::yellow, 4).raycastTarget = false;
    K::label(scene, splash, "Title", "工地卡车", {0, 130}, {800, 120}, 96, P::yellow);
    K::label(scene, splash, "Subtitle", "挖掘 · 装车 · 运输", {0, -30}, {700, 60}, 36, P::white);
    K::label(scene, splash, "Loading", "正在加载…", {0, -220}, {500, 40}, 24, P::muted);
    // It starts hidden and is handed to the menu script, which decides when it appears.
    splash.setActive(false);
    menu.splash = &splash;
}

}  // namespace

void MainMenuScene::build(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& canvas = K::canvas(scene);
    MenuBackdrop::build(scene, canvas);

    sw::GameObject& page = K::fill(scene, canvas, "MainMenu");
    // Everything below captures this component by reference in its click handlers, so the page
    // must not be destroyed while those buttons can still be pressed.
    auto& menu = page.addComponent<MainMenuScipt>();
    K::animate(page, K::pageController(0.4f));
    page.addComponent<MainMenuOpen>();
    page.addComponent<MainMenuDisEnable>();

    // Title, top left.
    sw::Image& title =
        K::panel(scene, page, "TitlePanel", {300, -92}, {540, 148}, P::slate, 24, {0.0f, 1.0f});
    K::panel(scene, title.gameObject(), "Accent", {12, 0}, {10, 112}, P::yellow, 4, {0.0f, 0.5f});
    K::label(scene, title.gameObject(), "Title", "工地卡车", {14, 22}, {480, 84}, 68, P::yellow,
             sw::TextAnchor::MiddleLeft);
    K::label(scene, title.gameObject(), "Subtitle", "驾驶自卸车和挖掘机,完成工地任务", {14, -44},
             {480, 36}, 24, P::white, sw::TextAnchor::MiddleLeft);

    // Money and free coins, top right.
    auto pill = K::moneyPill(scene, page, "Money", {-140, -46}, {1.0f, 1.0f});
    // The page's read-out gets the current amount at once. The pills in the sign-in and shop
    // panels are not filled here; their managers hold those texts.
    pill.text->text = std::to_string(MenuAds::money());
    menu.moneytext = pill.text;
    menu.addMoneys[0] = pill.plus;
    // On the canvas itself, beside the read-out: "Canvas/FreeCoins" is the offer's stable path.
    menu.addCoins[0] = &K::countdownCoins(scene, canvas, "FreeCoins", {-410, -46}, {1.0f, 1.0f});

    // Play, sign-in and shop, bottom right.
    sw::Button& play = K::button(scene, page, "Play", "开始游戏", {-200, 176}, {320, 116},
                                 ButtonStyle::Primary, nullptr, {1.0f, 0.0f}, 48);
    sw::Ref<sw::GameObject> playRef(play.gameObject());
    play.onClick.addListener([&menu, playRef] {
        if (sw::GameObject* g = playRef.get())
            menu.PlayClicked(*g);
    });
    K::icon(scene, play.gameObject(), "Arrow", sw::SpriteFactory::play(), {-118, 0}, {40, 40},
            P::dark);
    // Shifts the caption right to balance the arrow at -118.
    play.gameObject().child("Text")->getComponent<sw::RectTransform>()->anchoredPosition = {20, 0};

    // The three buttons are placed from the right edge with 20 between them: play spans -360 to
    // -40, this one -540 to -380 and the shop -720 to -560. Widening one means moving those to its
    // left.
    sw::Button& signBtn =
        K::button(scene, page, "SignButton", "", {-460, 176}, {160, 116}, ButtonStyle::Secondary,
                  [&menu] { menu.SignOpen(); }, {1.0f, 0.0f});
    sw::Image& glow = K::icon(scene, signBtn.gameObject(), "Glow", sw::SpriteFactory::ring(0.1f),
                              {0, 18}, {92, 92}, P::yellow);
    // The pulse finds its target by the child name "Glow". This call must come before the next
    // line, which uses the button's Animator without checking it.
    K::animate(signBtn.gameObject(), K::pulseController("Glow"));
    signBtn.gameObject().getComponent<sw::Animator>()->setEnabled(false);
    // The ring is hidden and its animator disabled, so the button stays still until both are
    // switched on.
    glow.gameObject().setActive(false);
    // Added after the glow so the star lies over the ring.
    K::icon(scene, signBtn.gameObject(), "Icon", sw::SpriteFactory::star(), {0, 18}, {54, 54},
            P::yellow);
    K::label(scene, signBtn.gameObject(), "Text", "每日签到", {0, -36}, {150, 34}, 24, P::white);
    menu.signBtn = &signBtn.gameObject();

    sw::Button& shopBtn =
        K::button(scene, page, "ShopButton", "", {-640, 176}, {160, 116}, ButtonStyle::Secondary,
                  [&menu] { menu.shopOpen(); }, {1.0f, 0.0f});
    K::icon(scene, shopBtn.gameObject(), "Icon", sw::SpriteFactory::coin(), {0, 18}, {54, 54});
    K::label(scene, shopBtn.gameObject(), "Text", "涂装商店", {0, -36}, {150, 34}, 24, P::white);

    // Settings, privacy policy, other games and exit, bottom left.
    sw::Image& row =
        K::panel(scene, page, "Links", {240, 150}, {440, 124}, P::slate, 24, {0.0f, 0.0f});
    sw::GameObject& links = row.gameObject();
    K::iconButton(scene, links, "Settings", sw::SpriteFactory::gear(), "设置", {-162, 0},
                  [&menu] { menu.SettingBtn(); });
    K::iconButton(scene, links, "Privacy", sw::SpriteFactory::lock(), "隐私政策", {-54, 0},
                  [&menu] { menu.yinsizhengce(); });
    // Other games last: when the host hides it the row keeps no gap in the middle.
    sw::Button& more = K::iconButton(scene, links, "MoreGames", sw::SpriteFactory::play(),
                                     "更多游戏", {162, 0}, [&menu] { menu.moreGameClick(); });
    // Kept as a whole object so that hiding it removes the icon and caption together.
    menu.moreGame = &more.gameObject();
    // Exit is created after the other-games button but stands to its left, at 54 against 162: the
    // x values set the places, not the order of creation.
    K::iconButton(scene, links, "Exit", sw::SpriteFactory::close(), "退出", {54, 0},
                  [&menu] { menu.ExitBtn(); });

    // Later children of the canvas draw over earlier ones, so this order is also the stacking
    // order: each panel covers the page, and the splash, built last, covers them all.
    buildSignPanel(scene, canvas, menu);
    buildShopPanel(scene, canvas, menu);
    buildSettings(scene, canvas, menu);
    buildExitDialog(scene, canvas, menu);
    buildSplash(scene, canvas, menu);
}

}  // namespace game
