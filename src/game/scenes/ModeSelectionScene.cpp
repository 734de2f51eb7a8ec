/*
 * Lays out the mode selection page and wires it to one ModeSelection component, which holds the
 * page's behaviour. The component is added first; widgets built afterwards are stored in its
 * fields, and clicks travel back to it through a shared weak handle. The yellow frames that mark
 * the chosen card are the exception: the card listeners here switch them directly. Names matter,
 * since build looks up "Chosen", "Box" and "Message" as children after they are created.
 */
#include "game/scenes/ModeSelectionScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuAds.h"
#include "game/menus/ModeSelection.h"
#include "game/monetisation/CreateAD.h"
#include "game/scenes/MenuBackdrop.h"
#include "game/scenes/MenuDialogs.h"
#include "game/scenes/MenuKit.h"

namespace game {
namespace {

using K = MenuKit;
using P = MenuPalette;

// A mode card: a big button with a title, a line of text and a frame that marks the choice.
sw::Button& modeCard(sw::Scene& scene, sw::GameObject& page, const std::string& name, float x,
                     const std::string& title, const std::string& text, sw::SpritePtr art,
                     std::function<void()> onClick) {
    sw::Button& card = K::button(scene, page, name, "", {x, 50}, {420, 360}, ButtonStyle::Secondary,
                                 std::move(onClick));
    // Both cards are created with this frame visible; build finds it again by the name "Chosen"
    // and decides which one shows.
    sw::Image& frame =
        K::icon(scene, card.gameObject(), "Chosen", sw::SpriteFactory::roundedOutline(18, 6),
                {0, 0}, {420, 360}, P::yellow);
    // Slicing keeps the rounded corners at their own size while the edges stretch to the card.
    // Preserving the aspect would instead fit the sprite's own proportions inside 420 by 360 and
    // leave the frame off the card's edges.
    frame.type = sw::Image::Type::Sliced;
    frame.preserveAspect = false;
    sw::Image& disc = K::icon(scene, card.gameObject(), "Disc", sw::SpriteFactory::circle(),
                              {0, 66}, {140, 140}, P::slate);
    K::icon(scene, disc.gameObject(), "Art", std::move(art), {0, 0}, {84, 84}, P::yellow);
    K::label(scene, card.gameObject(), "Title", title, {0, -48}, {380, 60}, 44, P::yellow);
    K::label(scene, card.gameObject(), "Text", text, {0, -114}, {370, 70}, 24, P::white);
    return card;
}

}  // namespace

void ModeSelectionScene::build(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& canvas = K::canvas(scene);
    MenuBackdrop::build(scene, canvas);
    sw::GameObject& page = K::fill(scene, canvas, "ModeSelection");
    auto& mode = page.addComponent<ModeSelection>();
    K::animate(page, K::pageController(1.0f, true));
    // Each callback copies this handle and tests it, so a click that arrives after the component
    // is gone does nothing.
    sw::Ref<ModeSelection> modeRef(mode);

    K::header(scene, page, "选择模式", [modeRef](sw::GameObject&) {
        if (modeRef)
            modeRef->Back();
    });
    auto pill = K::moneyPill(scene, page, "Money", {-140, -46}, {1.0f, 1.0f});
    // The balance is read once, here. The label is not bound to it, so a later change shows only
    // when the text is written again.
    pill.text->text = std::to_string(MenuAds::money());
    mode.moneyText = pill.text;
    mode.addMoney = pill.plus;
    mode.addCoins = &K::countdownCoins(scene, page, "FreeCoins", {-410, -46}, {1.0f, 1.0f});

    // Both cards are built without a click handler because each handler has to switch both frames,
    // and the second frame does not exist until the second card does.
    sw::Button& career =
        modeCard(scene, page, "Career", -230, "职业模式", "十个关卡任务,完成任务赚取钞票",
                 sw::SpriteFactory::star(), nullptr);
    sw::Button& free = modeCard(scene, page, "Free", 230, "自由模式", "没有任务和时间限制,随意驾驶",
                                sw::SpriteFactory::home(), nullptr);
    sw::Ref<sw::GameObject> careerFrame(career.gameObject().child("Chosen"));
    sw::Ref<sw::GameObject> freeFrame(free.gameObject().child("Chosen"));
    // With this one hidden, the career card is the one marked before any click.
    freeFrame->setActive(false);
    career.onClick.addListener([modeRef, careerFrame, freeFrame] {
        if (!modeRef)
            return;
        // The component hears of the choice first, then the frames are set as a pair so that
        // exactly one stays lit.
        modeRef->Career();
        careerFrame->setActive(true);
        freeFrame->setActive(false);
    });
    free.onClick.addListener([modeRef, careerFrame, freeFrame] {
        if (!modeRef)
            return;
        modeRef->Free();
        careerFrame->setActive(false);
        freeFrame->setActive(true);
    });

    // The lock over free mode: it takes the card's touches and opens the unlock pop-up.
    sw::Button& lock = K::button(scene, free.gameObject(), "Lock", "", {0, 0}, {420, 360},
                                 ButtonStyle::Secondary, [modeRef] {
                                     if (modeRef)
                                         modeRef->unluckClick();
                                 });
    // Full opacity and the card's own size let the lock cover the title, text and art beneath,
    // which is why it repeats the mode's name lower down.
    lock.gameObject().getComponent<sw::Image>()->color = sw::Color::hex(0x141C24, 1.0f);
    K::icon(scene, lock.gameObject(), "Padlock", sw::SpriteFactory::lock(), {0, 60}, {96, 96},
            P::yellow);
    K::label(scene, lock.gameObject(), "Text", "观看3次视频解锁", {0, -48}, {380, 50}, 32,
             P::white);
    K::label(scene, lock.gameObject(), "Mode", "自由模式", {0, -114}, {370, 40}, 24, P::muted);
    // Hidden at first; the component receives the object on the next line and can show it from
    // there.
    lock.gameObject().setActive(false);
    mode.luck = &lock.gameObject();

    K::button(
        scene, page, "Play", "开始", {0, 150}, {300, 100}, ButtonStyle::Primary,
        [modeRef] {
            if (modeRef)
                modeRef->Play();
        },
        {0.5f, 0.0f}, 44);

    sw::Text* popText = nullptr;
    sw::GameObject& pop = MenuDialogs::small(scene, page, "UnlockPop", "解锁自由模式",
                                             "看完3次视频广告即可永久解锁", nullptr);
    sw::GameObject& box = *pop.child("Box");
    // Moves the dialog's message up to make room for the count line, which sits between it and the
    // two buttons.
    box.child("Message")->getComponent<sw::RectTransform>()->anchoredPosition = {0, 44};
    popText = &K::label(scene, box, "Count", "剩余次数:0/3", {0, -18}, {400, 44}, 30, P::yellow);
    K::button(scene, box, "Watch", "观看视频", {-120, -100}, {220, 68}, ButtonStyle::Accent,
              [modeRef] {
                  if (modeRef)
                      modeRef->unLuckYes();
              });
    K::button(scene, box, "Cancel", "取消", {120, -100}, {200, 68}, ButtonStyle::Secondary,
              [modeRef] {
                  if (modeRef)
                      modeRef->popClose();
              });
    mode.luckPanel = &pop;
    mode.popText = popText;

    sw::Image* bar = nullptr;
    // The call fills in bar, so it has to run before bar is stored below. The panel hangs from the
    // canvas instead of the page, which keeps it outside the page's own animation.
    sw::GameObject& loading = K::loadingPanel(scene, canvas, &bar);
    mode.loading = &loading;
    mode.loadingbar = bar;
}

}  // namespace game
