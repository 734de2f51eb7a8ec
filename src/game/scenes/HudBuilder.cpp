/*
 * Builds the whole in-game HUD under one canvas and wires it up: sound, dashboard, money row,
 * parking bar, work-mode panels and dialogs. HudBuilder::build first creates the UIManager and
 * Generic_UI_Controllers components, then passes them to one helper per part. A helper creates
 * objects, gives buttons lambdas that call the controllers, and stores pointers to its objects in
 * the fields of UIManager, Generic_UI_Controllers or GUIController, through which the running game
 * reaches them. The driving controls must already exist, since some of their parts are looked up
 * by name. Several parts start switched off and wait for game code to show them.
 */
#include "game/scenes/HudBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/hud/DumperToolPanel.h"
#include "game/hud/GUIController.h"
#include "game/hud/GearLever.h"
#include "game/hud/Generic_UI_Controllers.h"
#include "game/hud/KeyButton.h"
#include "game/hud/SoundManager.h"
#include "game/hud/UIManager.h"
#include "game/monetisation/GameComplateOpen.h"
#include "game/monetisation/GameFailOpen.h"
#include "game/monetisation/MissionOpen.h"
#include "game/monetisation/PauseOpen.h"
#include "game/scenes/HudWidgets.h"
#include "game/tools/ExcavatorToolPanel.h"
#include "game/vehicle/GameController.h"

namespace game {

namespace {

using sw::Vector2;
using W = HudWidgets;

// Anchors are fractions of the parent with y pointing up, so {0, 1} is the top left corner.
// Offsets from a top anchor are therefore negative to move down into the screen.
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottomRight{1, 0};

// An empty full-screen group.
sw::GameObject& group(sw::Scene& scene, sw::GameObject& parent, const std::string& name) {
    sw::GameObject& g = scene.createObject(name, &parent);
    sw::RectTransform::of(g).stretchToParent();
    return g;
}

// A rounded slate panel anchored at a point.
sw::Image& panel(sw::GameObject& o, Vector2 anchor, Vector2 position, Vector2 size,
                 Vector2 pivot = {0.5f, 0.5f}, sw::Color colour = HudLook::slate) {
    // The position places the pivot, which is the panel's centre unless the caller passes another
    // one. Panels along the top edge pass a pivot with y = 1, so their y offset is the gap above
    // them.
    W::place(o, anchor, position, size, pivot);
    auto& image = o.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::roundedPanel(14);
    image.type = sw::Image::Type::Sliced;
    image.color = colour;
    return image;
}

// A picture that does not take part in touches: with raycastTarget off, a tap on an icon lying on
// a button or card reaches the control under it. Aspect is preserved, so a size of another shape
// than the sprite does not distort it.
sw::Image& iconImage(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                     sw::SpritePtr sprite, Vector2 position, Vector2 size,
                     sw::Color colour = sw::Color::white()) {
    sw::GameObject& o = scene.createObject(name, &parent);
    W::place(o, {0.5f, 0.5f}, position, size);
    auto& image = o.addComponent<sw::Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.color = colour;
    return image;
}

// A button's dialog handler, preceded by the game-end advert hook (end-of-level buttons).
std::function<void()> endButton(Generic_UI_Controllers& c, void (Generic_UI_Controllers::*op)()) {
    // The controllers component is captured by reference and must outlive the button, which holds
    // because both live under the same canvas. The member pointer is copied. The hook runs first,
    // before an operation that may leave the level.
    return [&c, op] {
        c.gameEndClick();
        (c.*op)();
    };
}

// Makes two sources for the SoundManager: a looping music source that starts by itself, and a
// louder general one that gets no clip here. The click clip is handed to the manager instead. The
// objects form their own root and do not belong to the canvas.
void buildSound(sw::Scene& scene) {
    sw::GameObject& root = scene.createObject("SoundManager");
    auto& manager = root.addComponent<SoundManager>();
    sw::GameObject& music = scene.createObject("BackgroundMusic", &root);
    auto& musicSource = music.addComponent<sw::AudioSource>();
    musicSource.setClip(sw::SoundBank::music());
    musicSource.setLoop(true);
    musicSource.setVolume(0.45f);
    musicSource.setPlayOnAwake(true);
    sw::GameObject& general = scene.createObject("GeneralSound", &root);
    auto& generalSource = general.addComponent<sw::AudioSource>();
    generalSource.setVolume(0.8f);
    manager.backGroundMusicSource = &musicSource;
    manager.generalMusicSource = &generalSource;
    manager.clickSound = sw::SoundBank::click();
}

// The dashboard beside the level clock: the dial on its left, speed, gear and the toggles on
// its right.
void buildDashboard(sw::Scene& scene, sw::GameObject& canvas) {
    // The group fills the canvas, so anchors of its children refer to the screen's edges just as
    // they would on the canvas itself.
    sw::GameObject& dash = group(scene, canvas, "Dashboard");
    auto& gui = dash.addComponent<GUIController>();

    sw::GameObject& dial = scene.createObject("Dial", &dash);
    // Fits beside the 180-wide clock panel, which spans x -90 to 90 about the top centre: the dial
    // is 116 wide about -155, so it spans -213 to -97 and leaves a gap of 7.
    W::place(dial, kTop, {-155, -14}, {116, 116}, {0.5f, 1});
    auto& face = dial.addComponent<sw::Image>();
    face.sprite = sw::SpriteFactory::circle();
    face.color = HudLook::slate;
    face.raycastTarget = false;
    // The dial's 270-degree scale: a yellow arc from the lower left round to the lower right,
    // and a red band for the last eighth.
    sw::GameObject& arc = scene.createObject("Scale", &dial);
    W::place(arc, {0.5f, 0.5f}, {}, {100, 100});
    auto& scale = arc.addComponent<sw::Image>();
    scale.sprite = sw::SpriteFactory::ring(0.1f);
    scale.type = sw::Image::Type::Filled;
    scale.fillMethod = sw::Image::FillMethod::Radial360;
    scale.fillOrigin = 0;
    scale.fillClockwise = true;
    // Three quarters of the circle give the 270 degrees. Filling starts at the bottom and runs
    // clockwise, so the -45 degree turn below moves the start to the lower left and the end to the
    // lower right.
    scale.setFillAmount(0.75f);
    scale.color = HudLook::yellow;
    scale.raycastTarget = false;
    arc.transform().setLocalEulerAngles({0, 0, -45});
    sw::GameObject& red = scene.createObject("Redline", &dial);
    W::place(red, {0.5f, 0.5f}, {}, {100, 100});
    auto& band = red.addComponent<sw::Image>();
    band.sprite = sw::SpriteFactory::ring(0.1f);
    band.type = sw::Image::Type::Filled;
    band.fillMethod = sw::Image::FillMethod::Radial360;
    band.fillOrigin = 0;
    band.fillClockwise = false;
    // An eighth of the 0.75 scale is 0.09375 of a circle, or 33.75 degrees. The band fills the
    // other way, anticlockwise, and is turned by +45, so it starts at the scale's lower right end
    // and runs back along it. A change to the scale's fill or angle needs the same change here.
    band.setFillAmount(0.75f / 8.0f);
    band.color = HudLook::red;
    band.raycastTarget = false;
    red.transform().setLocalEulerAngles({0, 0, 45});
    // The needle points along +x at angle 0 and turns about the dial's centre.
    sw::GameObject& needle = scene.createObject("Needle", &dial);
    // The pivot is the middle of the needle's left end and sits on the dial's centre, so a
    // rotation swings only the tip. At 46 long it stays within the scale's radius of 50.
    W::place(needle, {0.5f, 0.5f}, {}, {46, 6}, {0, 0.5f});
    auto& needleImage = needle.addComponent<sw::Image>();
    needleImage.color = HudLook::orange;
    needleImage.raycastTarget = false;
    iconImage(scene, dial, "Hub", sw::SpriteFactory::circle(), {}, {14, 14}, HudLook::white);
    W::label(scene, dial, "Rpm", "rpm", {0, -34}, {60, 22}, 16, HudLook::white);
    gui.rpmNeedle = &needle;

    sw::GameObject& readout = scene.createObject("Readout", &dash);
    // Spans x 95 to 245, just clear of the clock's right edge at 90. The two toggles below share
    // these outer edges: 95 to 169 and 171 to 245.
    panel(readout, kTop, {170, -14}, {150, 72}, {0.5f, 1});
    gui.speedUI = &W::label(scene, readout, "Speed", "0", {-24, 0}, {84, 60}, 44, HudLook::white,
                            sw::TextAnchor::MiddleRight);
    sw::GameObject& gearBadge = scene.createObject("Gear", &readout);
    W::place(gearBadge, {0.5f, 0.5f}, {44, 15}, {44, 30});
    auto& badge = gearBadge.addComponent<sw::Image>();
    badge.sprite = sw::SpriteFactory::roundedPanel(8);
    badge.type = sw::Image::Type::Sliced;
    badge.color = HudLook::yellow;
    badge.raycastTarget = false;
    gui.gearUI = &W::label(scene, gearBadge, "Text", "N", {}, {44, 30}, 22, HudLook::slate);
    gui.unitUI =
        &W::label(scene, readout, "Unit", "km/h", {44, -19}, {60, 24}, 18, HudLook::yellow);

    sw::Button& abs = W::textButton(scene, &dash, "Abs", "ABS", {0, 0}, {74, 36},
                                    [&gui] { gui.ToggleAbs(true); });
    // Placed a second time because the button must hang from the top centre of the screen by its
    // upper edge, at the same offset scheme as the readout above it.
    W::place(abs.gameObject(), kTop, {132, -94}, {74, 36}, {0.5f, 1});
    // Relies on the label being the button's first child. An object added to the button ahead of
    // it would make this fetch the wrong component or none.
    gui.absUI = abs.gameObject().child(0)->getComponent<sw::Text>();
    sw::Button& awd = W::textButton(scene, &dash, "Awd", "AWD", {0, 0}, {74, 36},
                                    [&gui] { gui.ToggleAwd(true); });
    W::place(awd.gameObject(), kTop, {208, -94}, {74, 36}, {0.5f, 1});
    gui.awdUI = awd.gameObject().child(0)->getComponent<sw::Text>();
    // Both sizes are set because a best-fit label is sized up to its maximum and not by fontSize;
    // changing only one could leave the text too large for the small button.
    for (sw::Text* label : {gui.absUI.get(), gui.awdUI.get()})
        label->fontSize = label->resizeTextMaxSize = 22;

    // The axle buttons are copies of this: one column on the left under the money row.
    gui.canvas = &dash;
    // A factory instead of a hidden object: every call makes a new button in the given scene, with
    // no parent and an empty click handler, so the caller has to supply both. It captures nothing
    // and can be stored and called after this builder has returned.
    gui.transaxleButtonTemplate = [](sw::Scene& sc) -> sw::GameObject& {
        sw::Button& b = W::textButton(sc, nullptr, "AxleButton", "Axle", {}, {176, 40}, {});
        return b.gameObject();
    };
}

// Lays out the top left corner as a column beside the pause button. The panels share the left edge
// x = 110 and follow each other with gaps of 8: the balance from -14 to -70, the countdown from
// -78 to -124, the video button from -132 to -178. A change in one height means moving those below
// it.
void buildMoneyRow(sw::Scene& scene, sw::GameObject& canvas, Generic_UI_Controllers& controls) {
    sw::GameObject& money = scene.createObject("MoneyPanel", &canvas);
    panel(money, kTopLeft, {110, -14}, {160, 56}, {0, 1});
    iconImage(scene, money, "Coin", sw::SpriteFactory::coin(), {-52, 0}, {40, 40});
    controls.moneytext = &W::label(scene, money, "MoneyText", "0", {22, 0}, {104, 48}, 30,
                                   HudLook::white, sw::TextAnchor::MiddleLeft);

    // The plain coin button: a free-coins video (the advert manager claims its click).
    sw::Button& add = W::iconButton(scene, canvas, "AddMoney", sw::SpriteFactory::coin(), kTopLeft,
                                    {302, -42}, 56, {});
    W::label(scene, add.gameObject(), "Plus", "+", {18, -16}, {24, 24}, 24, HudLook::yellow);
    controls.addMoney = &add.gameObject();

    // The countdown coin button: child 0 the label, child 1 the button.
    sw::GameObject& countdown = scene.createObject("AddCoins", &canvas);
    panel(countdown, kTopLeft, {110, -78}, {190, 46}, {0, 1});
    // Must be created before the button, since child numbers follow creation order. The panel call
    // above adds its image to the object itself and so uses up no child number.
    W::label(scene, countdown, "Label", "", {46, 0}, {86, 40}, 22, HudLook::white,
             sw::TextAnchor::MiddleLeft);
    sw::Button& free =
        W::textButton(scene, &countdown, "Button", "免费", {-50, 0}, {80, 38}, {}, HudLook::orange);
    (void)free;
    controls.addCoins = &countdown;

    sw::Button& unlimited = W::textButton(
        scene, &canvas, "AddCoinsUnLimited", "看视频+500", {}, {190, 46},
        [&controls] { controls.addCoinsUnLimited(); }, HudLook::green);
    W::place(unlimited.gameObject(), kTopLeft, {110, -132}, {190, 46}, {0, 1});
    controls.addCoinsUnLimitedObj = &unlimited.gameObject();

    // Extra time, right under the level clock.
    sw::Button& time = W::textButton(
        scene, &canvas, "AddTime", "+30秒", {}, {120, 44}, [&controls] { controls.addTimes(); },
        HudLook::orange);
    // The clock panel ends at y -76, so this leaves a gap of 8. The button is 44 high and ends at
    // -128, above the parking bar that starts at -138.
    W::place(time.gameObject(), kTop, {0, -84}, {120, 44}, {0.5f, 1});
    controls.addTime = &time.gameObject();

    // Shares GamePause with the Resume button of the pause dialog: true here pauses, false there
    // resumes.
    sw::Button& pause =
        W::iconButton(scene, canvas, "PauseButton", sw::SpriteFactory::pause(), kTopLeft, {56, -56},
                      84, [&controls] { controls.GamePause(true); });
    (void)pause;
}

void buildParkingBar(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui) {
    sw::GameObject& bar = scene.createObject("ParkingBar", &canvas);
    panel(bar, kTop, {0, -138}, {360, 30}, {0.5f, 1});
    // Child 0 carries the fill image whose fill amount is the bar's level.
    sw::GameObject& fill = scene.createObject("Fill", &bar);
    // The fill is smaller than the bar by 6 on each side and 5 above and below, which leaves the
    // slate panel visible as a frame around it.
    W::place(fill, {0.5f, 0.5f}, {}, {348, 20});
    auto& image = fill.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::roundedPanel(8);
    // A filled image is uncovered from one side according to its fill amount, so the level can
    // change without resizing the object. It starts at 0, and the bar itself stays hidden until it
    // is needed.
    image.type = sw::Image::Type::Filled;
    image.fillMethod = sw::Image::FillMethod::Horizontal;
    image.setFillAmount(0.0f);
    image.color = HudLook::green;
    image.raycastTarget = false;
    // Centred at -210 and 60 wide, the caption ends at -180, exactly the left edge of the 360-wide
    // bar, so it stands outside the bar and not over the fill.
    W::label(scene, bar, "Label", "停车", {-210, 0}, {60, 30}, 20, HudLook::white);
    bar.setActive(false);
    ui.parkingBar = &bar;
}

// The driving group's extras: engine start, hand brake (automatic) and gear lever (manual).
void buildDrivingExtras(sw::Scene& scene, sw::GameObject& driving, sw::GameObject& canvas,
                        UIManager& ui) {
    // Looked up by name, so a GameController object must be on the canvas before this runs. If it
    // is absent, gc is null: the hand brake then gets no press handlers and the gear lever gets a
    // null controls pointer, but building goes on.
    auto* gc = canvas.child("GameController")
                   ? canvas.child("GameController")->getComponent<GameController>()
                   : nullptr;

    // Works through the static events alone, so the handler captures nothing and needs no pointer
    // to a vehicle or to the controllers.
    sw::Button& engine = W::iconButton(scene, driving, "EngineOnButton", sw::SpriteFactory::play(),
                                       kBottomRight, {-204, 200}, 90, [] {
                                           EventManager::ClickSoundEvent.raise();
                                           EventManager::StartEngineEvent.raise(false);
                                       });
    engine.gameObject().setActive(false);
    ui.EngineOnButton = &engine.gameObject();

    // The click handler is empty because the brake acts while it is held: the trigger entries
    // below apply it on pointer down and release it on pointer up. A click handler would run only
    // once per tap.
    sw::Button& hand =
        W::iconButton(scene, driving, "HandBrakeButton", sw::SpriteFactory::pedal(true),
                      kBottomRight, {-330, 60}, 86, {});
    W::label(scene, hand.gameObject(), "P", "P", {0, 0}, {40, 40}, 30, HudLook::yellow);
    if (gc) {
        auto& trigger = hand.gameObject().addComponent<sw::EventTrigger>();
        trigger.addEntry(sw::EventTriggerType::PointerDown)
            .callback.addListener(*gc, [gc](const sw::PointerEventData&) { gc->BreakPressed(); });
        trigger.addEntry(sw::EventTriggerType::PointerUp)
            .callback.addListener(*gc, [gc](const sw::PointerEventData&) { gc->BreakReleased(); });
    }
    hand.gameObject().setActive(false);
    ui.HandBrakeButton = &hand.gameObject();

    sw::GameObject& lever = scene.createObject("gearBox", &driving);
    // Shares its place with the hand brake: both are centred 330 from the right edge, the brake at
    // heights 17 to 103 and the lever from 12 to 208. They would overlap, so only one may be shown
    // at a time; both start hidden.
    panel(lever, kBottomRight, {-330, 110}, {96, 196});
    auto& gearLever = lever.addComponent<GearLever>();
    gearLever.controls = gc;
    W::textButton(scene, &lever, "Up", "+", {0, 48}, {80, 80},
                  [&gearLever] { gearLever.ShiftUp(); });
    W::textButton(scene, &lever, "Down", "−", {0, -48}, {80, 80},
                  [&gearLever] { gearLever.ShiftDown(); });
    lever.setActive(false);
    ui.gearBox = &lever;

    // The names must match the children of the driving group. A missing steering object just
    // leaves a null pointer in its field, while the brake needs the check below because its
    // RectTransform is fetched through the pointer.
    ui.SteerButtons = driving.child("SteerButtons");
    ui.SteeringWheel = driving.child("SteeringWheel");
    if (sw::GameObject* brake = driving.child("Break"))
        ui.BrakeButton = brake->getComponent<sw::RectTransform>();
}

// The text is left empty and its component handed to the UIManager, so one dialog serves all
// levels. Best fit between 20 and 32 lets objectives of different lengths stay inside the 560 by
// 170 area.
void buildObjective(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                    Generic_UI_Controllers& controls) {
    sw::GameObject& d = W::dialog(scene, canvas, "ObjectiveDialoge", {640, 380});
    d.addComponent<MissionOpen>();
    W::label(scene, d, "Title", "任务目标", {0, 148}, {560, 60}, 38, HudLook::slate);
    sw::Text& text = W::label(scene, d, "Text", "", {0, 14}, {560, 170}, 32);
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 20;
    text.resizeTextMaxSize = 32;
    text.lineSpacing = 1.2f;
    W::textButton(
        scene, &d, "OK", "确定", {0, -130}, {240, 80}, [&controls] { controls.ObjectiveOk(); },
        HudLook::green);
    ui.ObjectiveDialoge = &d;
    ui.objectiveDialogeText = &text;
}

// One steering choice: a card with the mode's picture and name.
void steeringCard(sw::Scene& scene, sw::GameObject& dialog, const std::string& name,
                  const std::string& caption, float x, Generic_UI_Controllers& controls, int mode,
                  const std::function<void(sw::GameObject&)>& picture) {
    // The mode is captured by value because it is a parameter of this function and gone by the
    // time the card is tapped; the controllers reference refers to a component that lives on.
    sw::Button& card = W::textButton(scene, &dialog, name, "", {x, -10}, {250, 250},
                                     [&controls, mode] { controls.SwitchSteer(mode); });
    sw::GameObject& c = card.gameObject();
    // The caption sits at the bottom of the card, the picture above it.
    sw::GameObject* textObj = c.child("Text");
    // Needs the button's label to be a child named "Text", as the pointer is used unchecked. The
    // anchors stretch it along the card's bottom edge, and a width delta of 0 means the full card
    // width. It takes up heights 14 to 64 of the 250; the wheel picture starts at 76.
    auto& trt = *textObj->getComponent<sw::RectTransform>();
    trt.setAnchors({0, 0}, {1, 0});
    trt.pivot = {0.5f, 0};
    trt.anchoredPosition = {0, 14};
    trt.sizeDelta = {0, 50};
    textObj->getComponent<sw::Text>()->setText(caption);
    // Called before this function returns, so the callers' picture lambdas may capture their
    // locals by reference.
    picture(c);
}

// Offers the three steering modes, whose numbers 1, 2 and 3 go unchanged to SwitchSteer. The cards
// are 250 wide at a spacing of 290, so there are gaps of 40 between them, and the outer ones end
// 35 inside the 900-wide dialog.
void buildHowToPlay(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                    Generic_UI_Controllers& controls) {
    sw::GameObject& d = W::dialog(scene, canvas, "HowToPlayDialoge", {900, 470});
    W::label(scene, d, "Title", "选择操控方式", {0, 193}, {700, 60}, 38, HudLook::slate);
    steeringCard(scene, d, "Wheel", "方向盘", -290, controls, 1, [&](sw::GameObject& c) {
        iconImage(scene, c, "Picture", sw::SpriteFactory::steeringWheel(), {0, 26}, {150, 150});
    });
    steeringCard(scene, d, "Buttons", "左右按键", 0, controls, 2, [&](sw::GameObject& c) {
        iconImage(scene, c, "Left", sw::SpriteFactory::arrow(sw::ArrowDirection::Left), {-46, 26},
                  {80, 80});
        iconImage(scene, c, "Right", sw::SpriteFactory::arrow(sw::ArrowDirection::Right), {46, 26},
                  {80, 80});
    });
    steeringCard(scene, d, "Tilt", "重力感应", 290, controls, 3, [&](sw::GameObject& c) {
        // A phone held sideways and tilted.
        sw::GameObject& phone = scene.createObject("Phone", &c);
        W::place(phone, {0.5f, 0.5f}, {0, 30}, {150, 80});
        auto& body = phone.addComponent<sw::Image>();
        body.sprite = sw::SpriteFactory::roundedOutline(14, 5);
        body.type = sw::Image::Type::Sliced;
        body.raycastTarget = false;
        // A positive angle turns anticlockwise, lifting the phone's right end. The arrows fit
        // that: measured from the phone's centre at (0, 30) they lie at (-92, -56) and (92, 56),
        // the left one low and the right one high.
        phone.transform().setLocalEulerAngles({0, 0, 18});
        iconImage(scene, c, "TiltLeft", sw::SpriteFactory::arrow(sw::ArrowDirection::Left),
                  {-92, -26}, {36, 36}, HudLook::yellow);
        iconImage(scene, c, "TiltRight", sw::SpriteFactory::arrow(sw::ArrowDirection::Right),
                  {92, 86}, {36, 36}, HudLook::yellow);
    });
    sw::Text& hint = W::label(scene, d, "Hint",
                              "右侧踏板加速，R 倒车，左边是刹车。电脑：W/S 加速倒车，"
                              "A/D 转向，空格刹车，T 切换作业模式。",
                              {0, -182}, {820, 56}, 22, HudLook::white);
    hint.resizeTextForBestFit = true;
    hint.resizeTextMinSize = 16;
    hint.resizeTextMaxSize = 22;
    ui.HowToPlayDialoge = &d;
}

void buildHelpScreen(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                     Generic_UI_Controllers& controls) {
    sw::GameObject& help = W::dialog(scene, canvas, "helpScreen", {760, 420});
    W::label(scene, help, "Title", "作业模式", {0, 168}, {600, 64}, 38, HudLook::slate);
    // The literals are joined by the compiler into one, and helpText() is wrapped in std::string
    // so that + has a string to work with. The tool's part of the text comes from its own class,
    // so its length can change there; best fit from 18 to 28 absorbs that.
    sw::Text& body = W::label(scene, help, "Text",
                              "车辆已停稳，驾驶按键已隐藏。\n"
                              "用作业摇杆操作挖掘机的机械臂或自卸车的车斗。\n"
                              "点击右侧的切换按钮（电脑上按 T）回到驾驶模式。\n" +
                                  std::string(ExcavatorToolPanel::helpText()),
                              {0, -10}, {680, 250}, 28, HudLook::white, sw::TextAnchor::MiddleLeft);
    body.lineSpacing = 1.25f;
    body.resizeTextForBestFit = true;
    body.resizeTextMinSize = 18;
    body.resizeTextMaxSize = 28;
    // Sits in the top right corner: 64 wide about x = 346, it ends 2 inside the dialog's half
    // width of 380 and starts at 314, to the right of the title, which ends at 300.
    W::iconButton(scene, help, "Close", sw::SpriteFactory::close(), {0.5f, 0.5f}, {346, 176}, 64,
                  [&controls] { controls.HelpScreenCross(); });
    ui.helpScreen = &help;
}

void buildPause(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                Generic_UI_Controllers& controls) {
    sw::GameObject& d = W::dialog(scene, canvas, "PauseDialoge", {560, 440});
    d.addComponent<PauseOpen>();
    W::label(scene, d, "Title", "暂停", {0, 178}, {400, 60}, 38, HudLook::slate);
    W::textButton(
        scene, &d, "Resume", "继续游戏", {0, 66}, {320, 80},
        [&controls] { controls.GamePause(false); }, HudLook::green);
    W::textButton(scene, &d, "Restart", "重新开始", {0, -36}, {320, 80},
                  [&controls] { controls.GameRestart(); });
    W::textButton(scene, &d, "MainMenu", "主菜单", {0, -138}, {320, 80},
                  [&controls] { controls.MainMenu(); });
    // Two components keep a pointer to this same dialog, so replacing the object means updating
    // both fields.
    ui.PauseDialoge = &d;
    controls.pauseDialoge = &d;
}

void buildComplete(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                   Generic_UI_Controllers& controls) {
    sw::GameObject& d = W::dialog(scene, canvas, "GameCompleteDialoge", {740, 480}, HudLook::green);
    d.addComponent<GameComplateOpen>();
    W::label(scene, d, "Title", "任务完成！", {0, 198}, {600, 60}, 40, HudLook::white);
    iconImage(scene, d, "Star", sw::SpriteFactory::star(), {0, 110}, {70, 70}, HudLook::yellow);
    sw::Text& caption = W::label(scene, d, "Caption", "首次完成奖励", {0, 50}, {400, 40}, 26);
    // The text component sits on the amount object and the coin is its child, so moving or
    // switching off this one object takes both along.
    sw::GameObject& amount = scene.createObject("Money", &d);
    W::place(amount, {0.5f, 0.5f}, {20, 0}, {300, 60});
    auto& amountText = amount.addComponent<sw::Text>();
    amountText.fontSize = 46;
    amountText.alignment = sw::TextAnchor::MiddleCenter;
    amountText.color = HudLook::yellow;
    iconImage(scene, amount, "Coin", sw::SpriteFactory::coin(), {-130, 0}, {44, 44});
    // Asks the UIManager and not the controllers: in this dialog the call to doubleMoney() belongs
    // to the Watch button of the offer below.
    sw::Button& dbl = W::textButton(
        scene, &d, "Double", "双倍领取", {0, -76}, {280, 72}, [&ui] { ui.doubleManeyHandler(); },
        HudLook::orange);
    // Replay has its own handler, GameCompleteRestart, whereas the fail and time-up dialogs use
    // GameRestart. Completing a level advances the level number, so the two handlers should not be
    // swapped. The row's three buttons are 210 wide at a spacing of 236, which leaves gaps of 26.
    W::textButton(scene, &d, "Replay", "再玩一次", {-236, -180}, {210, 76},
                  endButton(controls, &Generic_UI_Controllers::GameCompleteRestart));
    W::textButton(scene, &d, "MainMenu", "主菜单", {0, -180}, {210, 76},
                  endButton(controls, &Generic_UI_Controllers::MainMenu));
    sw::Button& next =
        W::textButton(scene, &d, "Next", "下一关", {236, -180}, {210, 76},
                      endButton(controls, &Generic_UI_Controllers::NextLevel), HudLook::green);

    // The offer of the doubled reward, over the dialog.
    sw::GameObject& pop = W::dialog(scene, d, "popManeyPanel", {540, 300}, HudLook::orange);
    W::label(scene, pop, "Title", "奖励翻倍", {0, 108}, {400, 56}, 34, HudLook::white);
    W::label(scene, pop, "Text", "完整观看一段视频广告，\n本关奖励再得一份。", {0, 20}, {460, 96},
             26);
    W::textButton(
        scene, &pop, "Watch", "观看视频", {-118, -92}, {200, 70},
        [&controls] { controls.doubleMoney(); }, HudLook::green);
    // Hides only the offer, so the player is back at the completion dialog with its buttons. The
    // captured reference names the panel object itself and stays valid after this builder returns.
    W::textButton(scene, &pop, "Cancel", "取消", {118, -92}, {200, 70}, [&pop] {
        EventManager::ClickSoundEvent.raise();
        pop.setActive(false);
    });

    // UIManager receives game objects here, not text or button components, so that it can switch
    // whole parts on and off.
    ui.GameCompleteDialoge = &d;
    ui.text = &caption.gameObject();
    ui.textMoney = &amount;
    ui.doubleMoney = &dbl.gameObject();
    ui.NextLevelButton = &next.gameObject();
    ui.popManeyPanel = &pop;
}

// A level-end dialog with a message, a restart and a main-menu button.
sw::GameObject& buildEnd(sw::Scene& scene, sw::GameObject& canvas, Generic_UI_Controllers& controls,
                         const std::string& name, const std::string& title,
                         const std::string& message) {
    // Registers nothing itself: the caller stores the returned object in the matching UIManager
    // field and adds any further component the dialog needs.
    sw::GameObject& d = W::dialog(scene, canvas, name, {640, 400}, HudLook::red);
    W::label(scene, d, "Title", title, {0, 158}, {560, 60}, 40, HudLook::white);
    W::label(scene, d, "Text", message, {0, 40}, {540, 110}, 30);
    W::textButton(scene, &d, "Restart", "重新开始", {-136, -110}, {240, 80},
                  endButton(controls, &Generic_UI_Controllers::GameRestart), HudLook::green);
    W::textButton(scene, &d, "MainMenu", "主菜单", {136, -110}, {240, 80},
                  endButton(controls, &Generic_UI_Controllers::MainMenu));
    return d;
}

void buildRateUs(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                 Generic_UI_Controllers& controls) {
    sw::GameObject& d = W::dialog(scene, canvas, "RateUsDialoge", {600, 360});
    W::label(scene, d, "Title", "喜欢这个游戏吗？", {0, 138}, {520, 60}, 36, HudLook::slate);
    // The stars are centred on the dialog: i = 0 gives x = -120, i = 2 gives 0 and i = 4 gives
    // 120. At 52 wide they stand 8 apart.
    for (int i = 0; i < 5; ++i)
        iconImage(scene, d, "Star" + std::to_string(i), sw::SpriteFactory::star(),
                  {-120.0f + 60.0f * i, 40}, {52, 52}, HudLook::yellow);
    W::label(scene, d, "Text", "给我们一个好评吧！", {0, -30}, {520, 44}, 28);
    W::textButton(
        scene, &d, "Rate", "去评分", {-124, -112}, {220, 76},
        [&controls] {
            // The controllers handle the tap first, and the event is raised after that call
            // returns. The Later button raises no event of its own here.
            controls.RateUsOk();
            EventManager::RateUSLikeitEvent.raise();
        },
        HudLook::green);
    W::textButton(scene, &d, "Later", "以后再说", {124, -112}, {220, 76},
                  [&controls] { controls.RateUsLater(); });
    ui.RateUsDialoge = &d;
}

}  // namespace

UIManager& HudBuilder::build(sw::Scene& scene, sw::GameObject& canvas,
                             sw::GameObject& vehicleControls) {
    // The order below matters. The two components come right after the sound because the helpers
    // store pointers in them and capture them in button handlers. GameplayScene also builds the
    // HUD ahead of Game_EndStatus_Manager, because event handlers run in scene order.
    buildSound(scene);

    sw::GameObject& uiObject = scene.createObject("UIManager", &canvas);
    auto& ui = uiObject.addComponent<UIManager>();
    sw::GameObject& controlsObject = scene.createObject("Generic_UI_Controllers", &canvas);
    auto& controls = controlsObject.addComponent<Generic_UI_Controllers>();
    ui.VehicleControls = &vehicleControls;

    buildDrivingExtras(scene, vehicleControls, canvas, ui);
    buildDashboard(scene, canvas);
    buildMoneyRow(scene, canvas, controls);
    buildParkingBar(scene, canvas, ui);

    // Work mode's panels; each tool's builder fills its container.
    sw::GameObject& tools = group(scene, canvas, "VehicleToolControls");
    sw::GameObject& dumperTool = group(scene, tools, "DumperTool");
    DumperToolPanel::build(dumperTool);
    sw::GameObject& excavatorTool = group(scene, tools, "ExcavatorTool");
    ExcavatorToolPanel::build(excavatorTool);
    // Switched off only after the panels have been filled. The tool groups and their parent are
    // off separately, so showing a tool takes two steps: the parent and that tool's own group must
    // both be active.
    dumperTool.setActive(false);
    excavatorTool.setActive(false);
    tools.setActive(false);
    ui.VehicleToolControls = &tools;

    // The switch between driving and work mode, on the right edge below the camera views.
    sw::Button& switchButton =
        W::iconButton(scene, canvas, "SwitchButton", sw::SpriteFactory::gear(), {1, 0.5f},
                      {-70, 40}, 96, [&controls] { controls.SwitchControls(); });
    // The key is also named in the texts of the how-to-play dialog and the help screen, which have
    // to change together with it.
    switchButton.gameObject().addComponent<KeyButton>("T");

    buildObjective(scene, canvas, ui, controls);
    buildHowToPlay(scene, canvas, ui, controls);
    buildHelpScreen(scene, canvas, ui, controls);
    buildPause(scene, canvas, ui, controls);
    buildComplete(scene, canvas, ui, controls);
    sw::GameObject& fail = buildEnd(scene, canvas, controls, "GameFailDialoge", "任务失败",
                                    "时间到了，任务没有完成。");
    // Only the fail dialog gets this component; the time-up dialog comes from the same helper but
    // is used as built.
    fail.addComponent<GameFailOpen>();
    ui.GameFailDialoge = &fail;
    ui.TimeUpDialoge =
        &buildEnd(scene, canvas, controls, "TimeUpDialoge", "时间到！", "本关的时间已经用完。");
    buildRateUs(scene, canvas, ui, controls);
    return ui;
}

}  // namespace game
