// A window's own events (mouse and keyboard, as SDL delivers them) recorded and replayed by the
// QA runner: the game sees the same input in the same frames.

#include <gtest/gtest.h>

#include "../engine/ui/UiTestScene.h"
#include "app/InputRecorder.h"
#include "app/QaRunner.h"
#include "engine/core/Time.h"
#include "engine/ui/Joystick.h"

using namespace sw;

namespace {

// What the game reads at the end of each frame.
struct Trace : EngineHooks {
    // One line per frame, starting with the frame number, so comparing two runs also catches input
    // that arrives a frame early or late.
    std::vector<std::string> frames;
    static std::string touches() {
        std::string out;
        for (const Touch& t : Input::touches())
            out += " touch " + std::to_string(t.position.x) + "," + std::to_string(t.position.y) +
                   " phase " + std::to_string(static_cast<int>(t.phase)) + " ui " +
                   std::to_string(EventSystem::current().isPointerOverUI(t.fingerId));
        return out;
    }
    void endFrame() override {
        frames.push_back(std::to_string(Time::frameCount()) + " stick " +
                         std::to_string(Input::getAxis("Horizontal2")) + "," +
                         std::to_string(Input::getAxis("Vertical2")) + " held " +
                         std::to_string(Input::getKey("W")) + " wheel " +
                         std::to_string(Input::getAxis("Mouse ScrollWheel")) + touches());
    }
};

// A joystick on a canvas, and a trace after every other hook.
struct Game {
    test::UiTestScene ui;
    // Destroyed before ui, whose engine holds a pointer to it; the destructor therefore takes the
    // hook out first.
    Trace trace;
    // The extra hook stays the caller's: it may be null, it must outlive the game, and the
    // destructor does not remove it.
    explicit Game(EngineHooks* extra) {
        Canvas& canvas = ui.canvas();
        RectTransform& rt =
            ui.element(canvas.gameObject(), "Stick", {0, 0}, {0.5f, 0.5f}, {300, 200}, {200, 200});
        rt.gameObject().addComponent<Joystick>("Horizontal2", "Vertical2");
        if (extra)
            ui.engine.addHooks(extra);
        ui.engine.addHooks(&trace);
    }
    ~Game() { ui.engine.removeHooks(&trace); }
};

// Builds a left-button or motion event from a point whose y counts up from the bottom of a
// 720-point window, so y 190 is sent as 530. Motion and button data are different members of SDL's
// event union, so the type decides which one is filled.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = 720 - y;  // window points, y down
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = 720 - y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

// Only the fractional amount is filled in; the whole-number y stays 0.
SDL_Event wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    return e;
}

}  // namespace

// Plays the events into a recorded game, then feeds the recorded script to a second game that gets
// no events at all. Equal traces mean the script alone carries the input.
TEST(InputRecorderEvents, AWindowsMouseAndKeysReplayInTheSameFrames) {
    // Events arriving before the given frame, as the window polls them: a press off the
    // joystick's centre, a drag in two steps with a tap of W in between, a wheel notch, a
    // quick W tap within one frame, and the lift; then a press, drag and lift on the world.
    const std::vector<std::pair<int, SDL_Event>> played = {
        {10, mouse(SDL_MOUSEBUTTONDOWN, 330, 190)},
        {12, mouse(SDL_MOUSEMOTION, 360, 230)},
        {12, key(SDL_KEYDOWN, SDLK_w)},
        {15, mouse(SDL_MOUSEMOTION, 250, 120)},
        {18, key(SDL_KEYUP, SDLK_w)},
        {19, wheel(1.0f)},
        {21, key(SDL_KEYDOWN, SDLK_w)},
        {21, key(SDL_KEYUP, SDLK_w)},
        {24, mouse(SDL_MOUSEBUTTONUP, 240, 110)},
        {26, mouse(SDL_MOUSEBUTTONDOWN, 900, 500)},
        {27, mouse(SDL_MOUSEMOTION, 950, 480)},
        {29, mouse(SDL_MOUSEBUTTONUP, 960, 470)},
    };
    // The last event comes in frame 29, which leaves three more frames to show that nothing stays
    // held after the lift.
    const int frames = 32;

    std::string script;
    std::vector<std::string> original;
    {
        // Declared before the game, so it is still alive when the engine that points to it is
        // destroyed.
        app::InputRecorder recorder("unused");
        Game game(&recorder);
        for (int f = 1; f <= frames; ++f) {
            // The whole list is scanned for every frame, so only the order within a frame matters:
            // in frame 21 the key must go down before it comes up.
            for (const auto& [at, e] : played)
                if (at == f)
                    Input::handleEvent(e);
            game.ui.frame();
        }
        // Text and trace are copied out here because the recorder and the game both end with this
        // block.
        script = recorder.text();
        original = game.trace.frames;
    }
    // The drag on the joystick must be written as a path and the later press at x 900 as a press
    // of its own. A script of another shape stops the test here and is printed.
    ASSERT_NE(script.find("\"drag\", \"path\""), std::string::npos) << script;
    ASSERT_NE(script.find("\"press\", \"x\": 900"), std::string::npos) << script;

    std::string error;
    auto parsed = app::QaScript::parse(script, error);
    ASSERT_TRUE(parsed) << error << "\n" << script;
    app::QaRunner runner(*parsed, "", nullptr);
    std::vector<std::string> replayed;
    {
        Game game(&runner);
        // If the script asks to quit too early the loop ends, and the shorter trace then fails the
        // comparison.
        for (int f = 1; f <= frames && !game.ui.engine.quitRequested(); ++f)
            game.ui.frame();
        replayed = game.trace.frames;
        EXPECT_FALSE(runner.failed()) << runner.error();
        // The runner lives on after this game, whose destructor removes only the trace.
        game.ui.engine.removeHooks(&runner);
    }
    EXPECT_EQ(replayed, original) << script;
}

// Records stick and trigger movements from a virtual controller and replays them with no
// controller attached, so the values can come only from the script's axis entries.
TEST(InputRecorderEvents, AGamepadsSticksAndTriggersReplayAsAxisHolds) {
    // A virtual controller stands in for a real one; its stick events are made by hand as SDL
    // delivers them.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    auto stick = [](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        // Read while the list of events below is being built, so the virtual device has to be
        // attached before that.
        e.caxis.which = SDL_JoystickGetDeviceInstanceID(0);
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    };
    // The entries need not be sorted by frame. Frame 9 moves two axes at once, -32768 is the
    // lowest value an axis can report, and the left trigger is never released, so a hold that
    // lasts to the end is covered too.
    const std::vector<std::pair<int, SDL_Event>> played = {
        {5, stick(SDL_CONTROLLER_AXIS_LEFTX, 20000)},
        {9, stick(SDL_CONTROLLER_AXIS_LEFTX, -32768)},
        {9, stick(SDL_CONTROLLER_AXIS_RIGHTY, -16000)},
        {14, stick(SDL_CONTROLLER_AXIS_LEFTX, 0)},
        {17, stick(SDL_CONTROLLER_AXIS_RIGHTY, 0)},
        {6, stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)},
        {12, stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)},
        {13, stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 25000)},
    };
    const int frames = 22;
    // Reads gamepad axes that the game's own trace leaves out. Both runs call it right after a
    // frame, so their lines are taken at the same moment.
    auto trace = [] {
        return std::to_string(Input::getAxis("Horizontal")) + "," +
               std::to_string(Input::getVirtualAxis("Horizontal")) + "," +
               std::to_string(Input::acceleration().x) + "," +
               std::to_string(Input::getAxis("Vertical2")) + " triggers " +
               std::to_string(Input::gamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)) + "," +
               std::to_string(Input::gamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    };

    std::string script;
    std::vector<std::string> original;
    {
        app::InputRecorder recorder("unused");
        Game game(&recorder);
        SDL_Event added{};
        added.type = SDL_CONTROLLERDEVICEADDED;
        // SDL puts the device index here when a controller is added, but the instance id in its
        // axis and removal events.
        added.cdevice.which = device;
        Input::handleEvent(added);
        ASSERT_EQ(Input::gamepadCount(), 1);
        for (int f = 1; f <= frames; ++f) {
            for (const auto& [at, e] : played)
                if (at == f)
                    Input::handleEvent(e);
            game.ui.frame();
            original.push_back(trace());
        }
        script = recorder.text();
        // Input keeps its gamepads outside the game object, so the controller is taken out by hand
        // before the replay. This comes before the detach, while SDL can still look up the
        // instance id.
        SDL_Event removed{};
        removed.type = SDL_CONTROLLERDEVICEREMOVED;
        removed.cdevice.which = SDL_JoystickGetDeviceInstanceID(0);
        Input::handleEvent(removed);
    }
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The right stick and the right trigger must each appear under their own axis name.
    ASSERT_NE(script.find("\"axis\", \"name\": \"righty\""), std::string::npos) << script;
    ASSERT_NE(script.find("\"axis\", \"name\": \"righttrigger\""), std::string::npos) << script;

    // Replayed without a gamepad.
    std::string error;
    auto parsed = app::QaScript::parse(script, error);
    ASSERT_TRUE(parsed) << error << "\n" << script;
    app::QaRunner runner(*parsed, "", nullptr);
    std::vector<std::string> replayed;
    {
        Game game(&runner);
        // A controller still registered here could feed the replay and hide a gap in the script.
        ASSERT_EQ(Input::gamepadCount(), 0);
        for (int f = 1; f <= frames && !game.ui.engine.quitRequested(); ++f) {
            game.ui.frame();
            replayed.push_back(trace());
        }
        game.ui.engine.removeHooks(&runner);
    }
    EXPECT_EQ(replayed, original) << script;
}
