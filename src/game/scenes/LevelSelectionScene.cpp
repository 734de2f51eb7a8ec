/*
 * Builds the level page as layers under one canvas and wires them to a LevelSelectionScript on the
 * page. The level buttons come first, then a lock of the same size and place over each, then the
 * locked-level note, the unlock pop-up and the loading panel. Presses go from the buttons to the
 * script's methods, and the script reaches the widgets through the pointers stored in its fields
 * here, so a widget that is replaced must be stored again.
 */
#include "game/scenes/LevelSelectionScene.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/MenuAds.h"
#include "game/monetisation/CreateAD.h"
#include "game/scenes/MenuBackdrop.h"
#include "game/scenes/MenuDialogs.h"
#include "game/scenes/MenuKit.h"

namespace game {
namespace {

using K = MenuKit;
using P = MenuPalette;

// Five columns 220 units apart, centred on 0, in two rows. Level 1 gives {-440, 90}; level 7 has i
// = 6, so column 1 of the lower row, {-220, -120}. Buttons and locks both use it, which keeps them
// aligned.
sw::Vector2 levelPosition(int level) {
    const int i = level - 1;
    return {-440.0f + (i % 5) * 220.0f, i < 5 ? 90.0f : -120.0f};
}

}  // namespace

void LevelSelectionScene::build(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& canvas = K::canvas(scene);
    MenuBackdrop::build(scene, canvas);
    sw::GameObject& page = K::fill(scene, canvas, "LevelSelectionScript");
    auto& levels = page.addComponent<LevelSelectionScript>();
    // The handlers outlive this function, so they hold a Ref and test it; a press after the script
    // is gone does nothing.
    sw::Ref<LevelSelectionScript> ref(levels);

    K::header(scene, page, "选择关卡", [ref](sw::GameObject& back) {
        if (ref)
            ref->BackClicked(back);
    });
    auto pill = K::moneyPill(scene, page, "Money", {-140, -46}, {1.0f, 1.0f});
    // Shows the balance as it is at build time; a later change needs the text pointer stored
    // below.
    pill.text->text = std::to_string(MenuAds::money());
    levels.moneyText = pill.text;
    levels.addMoney = pill.plus;
    levels.addCoins = &K::countdownCoins(scene, page, "FreeCoins", {-410, -46}, {1.0f, 1.0f});

    sw::GameObject& grid = K::fill(scene, page, "Levels");
    for (int level = 1; level <= 10; ++level) {
        // The caption is empty because number and name are separate labels. The handler copies
        // level, since the loop variable is gone by the time of a press.
        sw::Button& b =
            K::button(scene, grid, "Level" + std::to_string(level), "", levelPosition(level),
                      {190, 170}, ButtonStyle::Secondary, [ref, level] {
                          if (ref)
                              ref->LevelSelect(level);
                      });
        K::label(scene, b.gameObject(), "Number", std::to_string(level), {0, 22}, {160, 90}, 72,
                 P::yellow);
        K::label(scene, b.gameObject(), "Text", "第" + std::to_string(level) + "关", {0, -52},
                 {160, 36}, 26, P::white);
    }

    // Child i covers level i + 1; a press opens the unlock pop-up, which always works on the
    // next level in order. Without adverts the lock's button is off and a tap explains the lock.
    sw::GameObject& locks = K::fill(scene, page, "Locks");
    // Created before the locks because their tap handlers capture a reference to it.
    sw::GameObject& note = MenuDialogs::small(scene, page, "LockDialog", "关卡未解锁",
                                              "完成上一关即可解锁这一关", nullptr);
    sw::Ref<sw::GameObject> noteRef(note);
    for (int level = 1; level <= 10; ++level) {
        sw::Button& lock =
            K::button(scene, locks, "Lock" + std::to_string(level), "", levelPosition(level),
                      {190, 170}, ButtonStyle::Secondary, [ref] {
                          if (ref)
                              ref->openUnlockPop();
                      });
        lock.gameObject().getComponent<sw::Image>()->color = sw::Color::hex(0x141C24, 1.0f);
        K::icon(scene, lock.gameObject(), "Padlock", sw::SpriteFactory::lock(), {0, 22}, {70, 70},
                P::yellow);
        K::label(scene, lock.gameObject(), "Text", "第" + std::to_string(level) + "关", {0, -52},
                 {160, 36}, 26, P::muted);
        sw::Ref<sw::Button> lockButton(lock);
        // Relies on K::button having put an EventTrigger on the object. The button's state is read
        // at the tap, so the note stays shut while the button is enabled and the unlock pop-up
        // answers instead.
        lock.gameObject().getComponent<sw::EventTrigger>()->add(
            sw::EventTriggerType::PointerClick, [lockButton, noteRef](const sw::PointerEventData&) {
                if (lockButton && !lockButton->enabled())
                    if (sw::GameObject* n = noteRef.get())
                        n->setActive(true);
            });
    }
    // The script gets only the container, so another child placed ahead of the locks would shift
    // the index-to-level mapping.
    levels.levelsLock = &locks;
    // Puts the note after the header and both grids so it draws over them; the unlock pop-up,
    // created later, comes after it.
    note.transform().setSiblingIndex(page.transform().childCount() - 1);
    // The dialog helper must name its inner panel "Box"; the result is dereferenced unchecked,
    // here and for the unlock pop-up.
    sw::GameObject& noteBox = *note.child("Box");
    K::button(scene, noteBox, "OK", "知道了", {0, -100}, {220, 68}, ButtonStyle::Primary,
              [ref, noteBox = sw::Ref<sw::GameObject>(noteBox)] {
                  if (ref && noteBox)
                      ref->LockDialogeOkBtn(*noteBox);
              });
    levels.lockDialog = &note;

    sw::GameObject& pop = MenuDialogs::small(scene, page, "UnlockPop", "解锁关卡",
                                             "看完3次视频广告即可解锁下一关", nullptr);
    sw::GameObject& box = *pop.child("Box");
    // Makes room for the count: the message moves to 44, the 44 unit high count spans -40 to 4,
    // and the buttons start at -66.
    box.child("Message")->getComponent<sw::RectTransform>()->anchoredPosition = {0, 44};
    levels.unLockNum =
        &K::label(scene, box, "Count", "剩余次数:0/3", {0, -18}, {400, 44}, 30, P::yellow);
    K::button(scene, box, "Watch", "观看视频", {-120, -100}, {220, 68}, ButtonStyle::Accent, [ref] {
        if (ref)
            ref->UnlockClickByGG();
    });
    K::button(scene, box, "Cancel", "取消", {120, -100}, {200, 68}, ButtonStyle::Secondary, [ref] {
        if (ref)
            ref->openUnlockPopClose();
    });
    levels.UnLockPop = &pop;

    // Parented to the canvas and created last, so it lies over the whole page, pop-ups included.
    levels.loading = &K::loadingPanel(scene, canvas);
}

}  // namespace game
