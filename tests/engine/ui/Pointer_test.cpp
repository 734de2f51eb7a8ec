#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Joystick.h"

using namespace sw;

namespace {

struct PointerTest : ::testing::Test {
    test::UiTestScene ui;
    Canvas& canvas = ui.canvas();

    // A 200 x 100 button centred at (x, y) canvas units (= pixels at 1280 x 720).
    Button& button(const std::string& name, float x, float y, int* clicks) {
        Image& img = ui.image(canvas.gameObject(), name, {x, y}, {200, 100});
        Button& b = img.gameObject().addComponent<Button>();
        b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace

TEST_F(PointerTest, ClickFiresOnReleaseInsideOnlyWhenThePressWasOnTheButton) {
    struct Case {
        const char* what;
        Vector2 press;
        Vector2 release;
        int clicks;
    };
    for (Case c : {Case{"press and release inside", {300, 300}, {340, 320}, 1},
                   Case{"slide off before release", {300, 300}, {600, 300}, 0},
                   Case{"press outside, release inside", {600, 300}, {300, 300}, 0},
                   Case{"release on the edge", {300, 300}, {399, 349}, 1}}) {
        int clicks = 0;
        Button& b = button(c.what, 300, 300, &clicks);
        int h = Input::pointerDown(c.press);
        ui.frame();
        EXPECT_EQ(clicks, 0) << c.what << ": no click on the press";
        Input::pointerMove(h, c.release);
        ui.frame();
        Input::pointerUp(h);
        ui.frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(b.isPressed());
        ui.scene->destroy(b.gameObject());
        ui.frame();
    }
}

TEST_F(PointerTest, PressedLookWhileHeldAndDisabledButtonsIgnorePointers) {
    int clicks = 0;
    Button& b = button("b", 300, 300, &clicks);
    Image& img = *b.getComponent<Image>();
    int h = Input::pointerDown({300, 300});
    ui.frame();
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(img.tint(), b.pressedColor);
    Input::pointerUp(h);
    ui.frame();
    EXPECT_EQ(img.tint(), b.normalColor);
    EXPECT_EQ(clicks, 1);

    b.setInteractable(false);
    EXPECT_EQ(img.tint(), b.disabledColor);
    ui.gesture({300, 300});
    EXPECT_EQ(clicks, 1);
    b.setInteractable(true);
    // A non-interactable canvas group disables the buttons below it too.
    canvas.gameObject().addComponent<CanvasGroup>().interactable = false;
    ui.gesture({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TheTopmostRaycastTargetTakesThePointer) {
    int lower = 0, upper = 0;
    button("lower", 300, 300, &lower);
    Button& top = button("upper", 350, 300, &upper);  // drawn later: on top where they overlap
    ui.gesture({330, 300});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    // A graphic that is not a raycast target lets the pointer through.
    top.getComponent<Image>()->raycastTarget = false;
    ui.gesture({330, 300});
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);
    // A canvas with a higher sort order is above, whatever the creation order.
    Canvas& overlay = ui.canvas("overlay", 0.5f, 5);
    int overlayClicks = 0;
    Image& o = ui.image(overlay.gameObject(), "o", {330, 300}, {50, 50});
    o.gameObject().addComponent<Button>().onClick.addListener([&] { ++overlayClicks; });
    canvas.sortOrder = 10;
    ui.gesture({330, 300});
    EXPECT_EQ(lower, 2);
    canvas.sortOrder = 0;
    ui.gesture({330, 300});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(lower, 2);
}

TEST_F(PointerTest, EventTriggerGetsDownDragAndUpWithPositionsAndPointerId) {
    Image& img = ui.image(canvas.gameObject(), "wheel", {640, 360}, {300, 300});
    EventTrigger& trigger = img.gameObject().addComponent<EventTrigger>();
    struct Seen {
        EventTriggerType type;
        Vector2 position;
        int pointer;
    };
    std::vector<Seen> seen;
    for (EventTriggerType t :
         {EventTriggerType::PointerDown, EventTriggerType::Drag, EventTriggerType::PointerUp})
        trigger.add(t, [&seen, t](const PointerEventData& e) {
            seen.push_back({t, e.position, e.pointerId});
        });
    // A second finger already down elsewhere gets id 0; the wheel's finger is 1.
    int other = Input::pointerDown({50, 50});
    ui.frame();
    // Drags continue outside the element and the release is reported wherever it happens.
    ui.gesture({640, 500}, {{700, 480}, {900, 360}});
    Input::pointerUp(other);
    ui.frame();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, EventTriggerType::PointerDown);
    EXPECT_EQ(seen[0].position, (Vector2{640, 500}));
    EXPECT_EQ(seen[1].type, EventTriggerType::Drag);
    EXPECT_EQ(seen[1].position, (Vector2{700, 480}));
    EXPECT_EQ(seen[2].type, EventTriggerType::Drag);
    EXPECT_EQ(seen[2].position, (Vector2{900, 360}));
    EXPECT_EQ(seen[3].type, EventTriggerType::PointerUp);
    EXPECT_EQ(seen[3].position, (Vector2{900, 360}));
    for (const Seen& s : seen)
        EXPECT_EQ(s.pointer, 1);
}

TEST_F(PointerTest, AFingerThatStartsOnTheUiStaysCapturedUntilLifted) {
    ui.image(canvas.gameObject(), "panel", {200, 200}, {200, 200});
    int onUi = Input::pointerDown({200, 200});
    int onWorld = Input::pointerDown({900, 500});
    ui.frame();
    EventSystem& es = EventSystem::current();
    int uiFinger = Input::getTouch(0).fingerId, worldFinger = Input::getTouch(1).fingerId;
    EXPECT_TRUE(es.isPointerOverUI(uiFinger));
    EXPECT_FALSE(es.isPointerOverUI(worldFinger));
    // Moving across keeps each finger where it started.
    Input::pointerMove(onUi, {900, 400});
    Input::pointerMove(onWorld, {200, 210});
    ui.frame();
    EXPECT_TRUE(es.isPointerOverUI(uiFinger));
    EXPECT_FALSE(es.isPointerOverUI(worldFinger));
    Input::pointerUp(onUi);
    Input::pointerUp(onWorld);
    ui.frame();
    ui.frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Before the event system has seen a new finger, its position decides.
    Input::pointerDown({200, 200});
    Input::beginFrame(0.0f);
    EXPECT_TRUE(es.isPointerOverUI(Input::getTouch(0).fingerId));
}

TEST_F(PointerTest, JoystickDragGivesAxisValuesAndZeroOnRelease) {
    // A 200-unit joystick centred at (300, 200): full deflection is 100 units from the centre.
    RectTransform& rt =
        ui.element(canvas.gameObject(), "stick", {0, 0}, {0.5f, 0.5f}, {300, 200}, {200, 200});
    Joystick& stick = rt.gameObject().addComponent<Joystick>("Horizontal1", "Vertical1");
    ui.frame();
    EXPECT_EQ(Input::getAxis("Vertical1"), 0.0f);

    struct Case {
        Vector2 to;
        float h, v;
    };
    int h = Input::pointerDown({300, 200});
    ui.frame();
    for (Case c : {Case{{350, 200}, 0.5f, 0.0f}, Case{{300, 125}, 0.0f, -0.75f},
                   Case{{300 + 60, 200 + 80}, 0.6f, 0.8f},
                   Case{{600, 200}, 1.0f, 0.0f},     // beyond the base: clamped to the rim
                   Case{{303, 202}, 0.0f, 0.0f}}) {  // within the dead zone
        Input::pointerMove(h, c.to);
        ui.frame();
        EXPECT_NEAR(Input::getAxis("Horizontal1"), c.h, 1e-4f) << c.to;
        EXPECT_NEAR(Input::getAxis("Vertical1"), c.v, 1e-4f) << c.to;
    }
    Input::pointerMove(h, {380, 200});
    ui.frame();
    EXPECT_NEAR(stick.knob()->rectTransform().anchoredPosition.x, 80.0f, 1e-3f);
    Input::pointerUp(h);
    ui.frame();
    EXPECT_EQ(Input::getAxis("Horizontal1"), 0.0f);
    EXPECT_EQ(stick.knob()->rectTransform().anchoredPosition, (Vector2{0, 0}));

    // Hidden while held: the axes read 0.
    h = Input::pointerDown({300, 200});
    ui.frame();
    Input::pointerMove(h, {300, 290});
    ui.frame();
    EXPECT_NEAR(Input::getAxis("Vertical1"), 0.9f, 1e-4f);
    stick.gameObject().setActive(false);
    EXPECT_EQ(Input::getAxis("Vertical1"), 0.0f);
    Input::pointerUp(h);
    ui.frame();
}

TEST_F(PointerTest, EventsBubbleToTheParentAndReachEveryHandlerOfTheObject) {
    int clicks = 0;
    Button& pedal = button("pedal", 300, 300, &clicks);
    // The pedal's icon covers it and takes the raycast; the button above it gets the click.
    ui.image(pedal.gameObject(), "icon", {100, 50}, {80, 80});
    // An event trigger beside the button hears the same press and release.
    std::vector<std::string> seen;
    EventTrigger& trigger = pedal.gameObject().addComponent<EventTrigger>();
    trigger.add(EventTriggerType::PointerDown, [&](const PointerEventData& e) {
        seen.push_back("down");
        EXPECT_EQ(e.pressObject, &pedal.gameObject());
        EXPECT_EQ(e.hitObject->name(), "icon");
    });
    trigger.add(EventTriggerType::PointerUp,
                [&](const PointerEventData&) { seen.push_back("up"); });
    int h = Input::pointerDown({300, 300});
    ui.frame();
    EXPECT_TRUE(pedal.isPressed());
    Input::pointerUp(h);
    ui.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}
