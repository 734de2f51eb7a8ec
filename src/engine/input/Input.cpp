/*
 * Turns SDL events into input state that game code can query during a frame. handleEvent queues
 * key, mouse button and pointer changes, while the mouse position, pad state and sensor reading
 * are written at once. beginFrame then applies the queues, publishes the gathered mouse and scroll
 * movement, moves the key axes and ages the scripted axis holds. Scripted keys and pointers enter
 * the same queues as real ones, so they follow the same timing. All of it lives in one State
 * record; events belong before beginFrame and queries after it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace sw {

namespace {

// Mouse buttons share the key tables under negative codes.
constexpr int mouseCode(int button) {
    // Button 0 becomes -1 and button 2 becomes -3. SDL key codes are not negative, so the two
    // cannot meet in one set.
    return -1 - button;
}
constexpr int kMaxMouseButtons = 5;
// Deflections below this read as 0. Those above it are not rescaled, so the value jumps from 0 to
// about 0.19 at the edge.
constexpr float kStickDeadZone = 0.19f;
// Units per second: a held key takes a third of a second to go from 0 to 1, or 0.05 a frame at 60
// frames a second.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Pointer keys: real fingers hash (touch device, finger); the mouse and synthetic pointers use
// their own ranges.
constexpr int64_t kMousePointer = -1;
// Bit 62 marks a synthetic pointer. handleEvent clears that bit in the keys of real fingers.
constexpr int64_t kSyntheticBase = int64_t(1) << 62;

struct ButtonEvent {
    int code;
    bool down;
};

enum class PointerKind { Down, Move, Up, Cancel };

struct PointerEvent {
    int64_t key;
    PointerKind kind;
    Vector2 position;
    bool isMouse;
};

// A keyboard axis: raw jumps between -1, 0 and 1, while value follows it gradually.
struct KeyAxis {
    std::string name;
    std::vector<SDL_Keycode> positive;
    std::vector<SDL_Keycode> negative;
    float value = 0.0f;
    float raw = 0.0f;
};

// A scripted hold of an axis; remaining is in seconds and is counted down by beginFrame.
struct AxisOverride {
    float value;
    float remaining;
};

// An opened gamepad. The controller handle is closed when the device is removed; id is SDL's
// instance id, which later events carry.
struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
};

// The pending members gather input between frames. The others are what queries see, and most of
// those change in beginFrame.
struct State {
    // Keys and mouse buttons.
    std::unordered_set<int> held;
    std::unordered_set<int> downThisFrame;
    std::unordered_set<int> upThisFrame;
    std::vector<ButtonEvent> pendingButtons;
    // Pointers.
    std::vector<Touch> touches;
    // The indexes go stale when touches are erased, so rebuildFingerIndex must follow.
    std::unordered_map<int64_t, int> fingerOfKey;  // pointer key -> index into touches
    // Must be added to and erased from together with touches, or fingers would swap keys.
    std::vector<int64_t> keyOfTouch;               // parallel to touches
    std::vector<PointerEvent> pendingPointers;
    int64_t nextSynthetic = 0;
    // True while the left button acts as a finger; mouse movement is queued as pointer movement
    // only then.
    bool mouseFingerDown = false;
    // Mouse.
    Vector2 mousePosition;
    Vector2 mouseDeltaPending;
    Vector2 mouseDelta;
    Vector2 scrollPending;
    Vector2 scroll;
    // Screen pixels per window unit, 2 for instance where the drawable is twice as wide as the
    // window.
    float pointScale = 1.0f;
    Uint32 windowId = 0;  // the window whose size is the screen's (0: none)
    // Axes.
    std::vector<KeyAxis> keyAxes;
    // Axis name, then source, then value: several on-screen controls can drive one axis without
    // overwriting each other. std::less<> allows lookup by string_view without building a string.
    std::map<std::string, std::map<const void*, float>, std::less<>> virtualAxes;
    std::map<std::string, AxisOverride, std::less<>> overrides;
    std::set<std::string, std::less<>> warnedAxes;
    std::set<std::string, std::less<>> warnedKeys;
    // Key names already looked up (game code asks by name every frame; SDL compares the name
    // with every key's in turn). Emptied when the keyboard layout changes.
    std::map<std::string, SDL_Keycode, std::less<>> keyNames;
    // Devices.
    std::vector<Pad> pads;
    bool hasSensor = false;
    // Gravity straight into the screen, as for a device lying flat; not reported until hasSensor
    // is set.
    Vector3 sensorAccel{0, 0, -1};
    bool hasAccelOverride = false;
    Vector3 accelOverride;

    State() {
        keyAxes.push_back({"Horizontal", {SDLK_RIGHT, SDLK_d}, {SDLK_LEFT, SDLK_a}});
        keyAxes.push_back({"Vertical", {SDLK_UP, SDLK_w}, {SDLK_DOWN, SDLK_s}});
    }
};

State& st() {
    static State state;
    return state;
}

// The phone's back button and the desktop's Escape are one key to the game.
SDL_Keycode normaliseKey(SDL_Keycode k) {
    return k == SDLK_AC_BACK ? SDLK_ESCAPE : k;
}

// Window y grows downwards and screen y upwards. With a height of 1000 and a scale of 2, window y
// 100 becomes 1000 - 200 = 800.
Vector2 toScreen(float windowX, float windowY) {
    State& s = st();
    return {windowX * s.pointScale, static_cast<float>(Screen::height()) - windowY * s.pointScale};
}

void queueButton(int code, bool down) {
    st().pendingButtons.push_back({code, down});
}

void queuePointer(int64_t key, PointerKind kind, Vector2 position, bool isMouse) {
    st().pendingPointers.push_back({key, kind, position, isMouse});
}

float stick(int16_t v) {
    // The most negative reading, -32768, divides to slightly below -1, hence the limit.
    float f = std::max(-1.0f, v / 32767.0f);
    return std::fabs(f) < kStickDeadZone ? 0.0f : f;
}

// Queries read the pad connected longest; when it is removed, the next one in the list takes over.
Pad* firstPad() {
    return st().pads.empty() ? nullptr : &st().pads.front();
}

// The pointer is into the pads vector, so it must not be kept across a connect or disconnect.
Pad* padById(SDL_JoystickID id) {
    for (Pad& p : st().pads)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Gamepad buttons that also act as keys: the d-pad as arrows, B and Back as the back key, A
// and Start as Space and Return.
SDL_Keycode padButtonKey(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return SDLK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return SDLK_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return SDLK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return SDLK_RIGHT;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return SDLK_ESCAPE;
        case SDL_CONTROLLER_BUTTON_A:
            return SDLK_SPACE;
        case SDL_CONTROLLER_BUTTON_START:
            return SDLK_RETURN;
        default:
            return SDLK_UNKNOWN;
    }
}

// Replays the queue in order so that a press is visible for at least one frame. For down, up, down
// of one key in a single frame, the first frame reports the press and carries the rest; the next
// reports both a release and a new press.
void applyButtons() {
    State& s = st();
    s.downThisFrame.clear();
    s.upThisFrame.clear();
    std::vector<ButtonEvent> carry;
    std::unordered_set<int> deferred;
    for (const ButtonEvent& e : s.pendingButtons) {
        // Once one event of a code is put off, its later ones must wait too, or they would
        // overtake it.
        if (deferred.count(e.code)) {
            carry.push_back(e);
            continue;
        }
        if (e.down) {
            // A second down of a code already held is not a new press.
            if (s.held.insert(e.code).second)
                s.downThisFrame.insert(e.code);
        } else if (s.downThisFrame.count(e.code)) {
            // Pressed and released between two frames: release it next frame.
            deferred.insert(e.code);
            carry.push_back(e);
        } else if (s.held.erase(e.code)) {
            // A release of a code that was not held is dropped without being reported.
            s.upThisFrame.insert(e.code);
        }
    }
    // Replaced after the loop, which is still reading the old queue.
    s.pendingButtons = std::move(carry);
}

// Ids are reused from the bottom: with 0 and 1 down, once finger 0 has left the list the next one
// gets 0 again. A lifted touch keeps its id during the frame in which it is reported as ended.
int lowestFreeFingerId() {
    const State& s = st();
    for (int id = 0;; ++id) {
        bool used = std::any_of(s.touches.begin(), s.touches.end(),
                                [id](const Touch& t) { return t.fingerId == id; });
        if (!used)
            return id;
    }
}

void rebuildFingerIndex() {
    State& s = st();
    s.fingerOfKey.clear();
    for (size_t i = 0; i < s.keyOfTouch.size(); ++i)
        s.fingerOfKey[s.keyOfTouch[i]] = static_cast<int>(i);
}

// Builds the frame's touches in two passes: first last frame's results are retired, then the
// queued events are applied in order. A touch starts as Began, is Stationary or Moved while it is
// held, and stays in the list for the frame in which it is Ended or Canceled.
void applyPointers() {
    State& s = st();
    // Fingers lifted last frame leave now; the rest start the frame at rest.
    for (size_t i = s.touches.size(); i-- > 0;) {
        TouchPhase p = s.touches[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
            // The loop runs from the end, so an erase does not shift the entries still to be
            // looked at.
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.keyOfTouch.erase(s.keyOfTouch.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Erasing has moved later touches down, and the events below look fingers up by index.
    rebuildFingerIndex();

    std::vector<PointerEvent> carry;
    std::unordered_set<int64_t> deferred;
    for (const PointerEvent& e : s.pendingPointers) {
        if (deferred.count(e.key)) {
            carry.push_back(e);
            continue;
        }
        auto it = s.fingerOfKey.find(e.key);
        if (e.kind == PointerKind::Down) {
            if (it != s.fingerOfKey.end())
                continue;  // already down: a duplicate event
            Touch t;
            // Chosen before the push, while the list holds just the fingers whose ids are taken.
            t.fingerId = lowestFreeFingerId();
            t.position = t.startPosition = e.position;
            t.phase = TouchPhase::Began;
            t.isMouse = e.isMouse;
            s.touches.push_back(t);
            s.keyOfTouch.push_back(e.key);
            s.fingerOfKey[e.key] = static_cast<int>(s.touches.size()) - 1;
            continue;
        }
        if (it == s.fingerOfKey.end())
            continue;  // movement of a finger that is not down
        Touch& t = s.touches[static_cast<size_t>(it->second)];
        if (e.kind == PointerKind::Move) {
            // Moves within a frame add up: x going from 10 to 14 to 20 gives a delta of 10.
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            // A finger that lands and moves in the same frame stays Began, so game code does not
            // miss its start.
            if (t.phase == TouchPhase::Stationary)
                t.phase = TouchPhase::Moved;
        } else if (t.phase == TouchPhase::Began) {
            // Down and up between two frames: the finger is seen for one frame, lifted next.
            deferred.insert(e.key);
            carry.push_back(e);
        } else {
            // The lift may come at a new position, and that last stretch counts as movement too.
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            t.phase = e.kind == PointerKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
    }
    s.pendingPointers = std::move(carry);
}

// Moves the keyboard axes towards the held keys. applyButtons must have run first, since this
// reads the held set.
void updateKeyAxes(float dt) {
    State& s = st();
    for (KeyAxis& a : s.keyAxes) {
        auto any = [&](const std::vector<SDL_Keycode>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [&](SDL_Keycode k) { return s.held.count(k) != 0; });
        };
        // Opposite keys held together cancel to 0, and the value then falls back to rest.
        float target = (any(a.positive) ? 1.0f : 0.0f) - (any(a.negative) ? 1.0f : 0.0f);
        a.raw = target;
        if (target != 0.0f) {
            // Reversing starts again from 0: at 0.8 with the left key newly held, a 1/60 s frame
            // ends at -0.05 instead of 0.75.
            if (a.value != 0.0f && (a.value > 0.0f) != (target > 0.0f))
                a.value = 0.0f;
            a.value = Mathf::MoveTowards(a.value, target, kAxisSensitivity * dt);
        } else {
            a.value = Mathf::MoveTowards(a.value, 0.0f, kAxisGravity * dt);
        }
    }
}

const KeyAxis* findKeyAxis(std::string_view name) {
    for (const KeyAxis& a : st().keyAxes)
        if (a.name == name)
            return &a;
    return nullptr;
}

// The first pad's stick on a named axis (up positive), through gamepadAxis so that a scripted
// hold of the pad's axis counts as the pad.
float padAxisFor(std::string_view name) {
    // SDL's stick y is positive downwards, so the two vertical axes are negated.
    if (name == "Horizontal")
        return Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX);
    if (name == "Vertical")
        return -Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY);
    if (name == "Horizontal2")
        return Input::gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTX);
    if (name == "Vertical2")
        return -Input::gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTY);
    return 0.0f;
}

// A scripted hold wins outright, and the mouse axes come from this frame's movement. For other
// names the source with the largest magnitude is taken: keys at 0.3 and a pad at -0.8 give -0.8.
// On a tie, the source considered first stays, in the order keys, pad, virtual axes.
float combinedAxis(std::string_view name, bool raw) {
    State& s = st();
    if (auto o = s.overrides.find(name); o != s.overrides.end())
        return o->second.value;
    // Ten pixels of movement read as 1; unlike the other sources, the result is not limited to
    // -1..1.
    if (name == "Mouse X")
        return s.mouseDelta.x * 0.1f;
    if (name == "Mouse Y")
        return s.mouseDelta.y * 0.1f;
    if (name == "Mouse ScrollWheel")
        return s.scroll.y * 0.1f;
    bool known = false;
    float best = 0.0f;
    auto consider = [&](float v) {
        if (std::fabs(v) > std::fabs(best))
            best = v;
    };
    if (const KeyAxis* a = findKeyAxis(name)) {
        known = true;
        // Raw makes a difference for keys alone; pads and virtual axes give the same value either
        // way.
        consider(raw ? a->raw : a->value);
    }
    // These have no key axis, so without this they would cause a warning whenever no on-screen
    // control had registered them.
    if (name == "Horizontal2" || name == "Vertical2")
        known = true;
    consider(padAxisFor(name));
    if (auto v = s.virtualAxes.find(name); v != s.virtualAxes.end()) {
        known = true;
        for (auto& [source, value] : v->second)
            consider(value);
    }
    // The insert succeeds once per name, which keeps an axis read every frame from filling the
    // log.
    if (!known && s.warnedAxes.insert(std::string(name)).second)
        Log::warning("Input: no source for the axis \"", name, "\"; it reads 0");
    return best;
}

}  // namespace

// Must see the application's SDL events before beginFrame. Types it has no case for are ignored,
// so it can be given the whole event stream.
void Input::handleEvent(const SDL_Event& e) {
    State& s = st();
    switch (e.type) {
        case SDL_KEYDOWN:
            // The system's auto-repeat of a held key is skipped; only the first press counts.
            if (!e.key.repeat)
                queueButton(normaliseKey(e.key.keysym.sym), true);
            break;
        case SDL_KEYUP:
            queueButton(normaliseKey(e.key.keysym.sym), false);
            break;
        case SDL_KEYMAPCHANGED:
            s.keyNames.clear();
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;  // a finger already reported
            Vector2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Measured from the last known position and summed, so several motion events in one
            // frame are all counted.
            s.mouseDeltaPending += p - s.mousePosition;
            s.mousePosition = p;
            if (s.mouseFingerDown)
                queuePointer(kMousePointer, PointerKind::Move, p, true);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL numbers left, middle and right 1, 2 and 3; the game uses 0 for left, 1 for right
            // and 2 for middle. The two extra buttons, 4 and 5, become 3 and 4.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : e.button.button - 1;
            if (button < 0 || button >= kMaxMouseButtons)
                break;
            Vector2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            s.mousePosition = p;
            queueButton(mouseCode(button), down);
            // The comparison drops a down or up that would not change the mouse finger, so its
            // events stay paired.
            if (button == 0 && down != s.mouseFingerDown) {
                s.mouseFingerDown = down;
                queuePointer(kMousePointer, down ? PointerKind::Down : PointerKind::Up, p, true);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = e.wheel.preciseY;
            float x = e.wheel.preciseX;
            // With natural scrolling the system reports reversed values; turning them back gives
            // one meaning on every desktop.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            s.scrollPending += Vector2{x, y};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int64_t key = (static_cast<int64_t>(e.tfinger.touchId) * 7919) ^
                          (static_cast<int64_t>(e.tfinger.fingerId) & ((int64_t(1) << 40) - 1));
            key &= ~kSyntheticBase;  // keep clear of the synthetic range
            if (key == kMousePointer)
                key = 0;
            // Finger coordinates run from 0 to 1 with y down: (0.5, 0.25) on a 1000 by 800 screen
            // is (500, 600).
            Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                      (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
            PointerKind kind = e.type == SDL_FINGERDOWN ? PointerKind::Down
                               : e.type == SDL_FINGERUP ? PointerKind::Up
                                                        : PointerKind::Move;
            queuePointer(key, kind, p, false);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::warning("Input: cannot open gamepad ", e.cdevice.which, ": ", SDL_GetError());
                break;
            }
            // For this event, which is a device index that can change as pads come and go. The
            // other pad events carry the instance id, so that is what is stored.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (padById(id)) {
                SDL_GameControllerClose(c);  // opened twice; SDL counts references
                break;
            }
            Pad pad;
            pad.controller = c;
            pad.id = id;
            s.pads.push_back(pad);
            Log::info("Input: gamepad \"", SDL_GameControllerName(c), "\" connected");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(s.pads.begin(), s.pads.end(),
                                   [&](const Pad& p) { return p.id == e.cdevice.which; });
            if (it != s.pads.end()) {
                // Closed before the erase, which drops the only copy of the handle held here.
                SDL_GameControllerClose(it->controller);
                s.pads.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Events of pads that were not opened here are ignored, and the index is checked
            // before it reaches the array.
            if (Pad* p = padById(e.caxis.which); p && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                p->axes[e.caxis.axis] = stick(e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* p = padById(e.cbutton.which);
                p && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                // The pad's own state changes at once, while the matching key waits in the queue
                // for beginFrame.
                p->buttons[e.cbutton.button] = down;
                if (SDL_Keycode k = padButtonKey(e.cbutton.button); k != SDLK_UNKNOWN)
                    queueButton(k, down);
            }
            break;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
                // SDL reports the reaction to gravity in m/s^2 (+9.8 on z lying flat); the
                // game expects gravity itself in g.
                s.hasSensor = true;
                s.sensorAccel = {-e.sensor.data[0] / SDL_STANDARD_GRAVITY,
                                 -e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                                 -e.sensor.data[2] / SDL_STANDARD_GRAVITY};
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Looked up by id: the window may have been closed since setWindow.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && s.windowId != 0 &&
                s.windowId == e.window.windowID)
                setWindow(SDL_GetWindowFromID(s.windowId));
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                for (int code : std::vector<int>(s.held.begin(), s.held.end()))
                    queueButton(code, false);
                if (s.mouseFingerDown) {
                    // Cleared here so that if the button's release still arrives later, it does
                    // not queue a second lift.
                    s.mouseFingerDown = false;
                    queuePointer(kMousePointer, PointerKind::Cancel, s.mousePosition, true);
                }
            }
            break;
        default:
            break;
    }
}

void Input::beginFrame() {
    // Real time, so key axes keep moving and scripted holds keep running out while the game is
    // paused at time scale 0. It reads the delta last set by Time, whose frame should therefore
    // begin first.
    beginFrame(Time::unscaledDeltaTime());
}

// Buttons go before the key axes, which depend on the held set. Calling it twice in a frame would
// lose presses, since the second call clears what the first one reported.
void Input::beginFrame(float dt) {
    State& s = st();
    applyButtons();
    applyPointers();
    s.mouseDelta = s.mouseDeltaPending;
    s.mouseDeltaPending = {};
    s.scroll = s.scrollPending;
    s.scrollPending = {};
    updateKeyAxes(dt);
    for (auto it = s.overrides.begin(); it != s.overrides.end();) {
        it->second.remaining -= dt;
        // A hold of 0.05 s in 0.02 s frames goes 0.03, 0.01, -0.01 and is dropped by the third
        // call. Erase returns the next entry, so the walk can go on.
        it = it->second.remaining < 0.0f ? s.overrides.erase(it) : std::next(it);
    }
}

// Forgets keys, touches, axes and scripted input, but keeps what belongs to the devices and the
// window. The pads hold open SDL handles, and no new connect event would come for pads already
// plugged in.
void Input::reset() {
    State& s = st();
    std::vector<Pad> pads = std::move(s.pads);
    float scale = s.pointScale;
    Uint32 windowId = s.windowId;
    s = State();
    s.pads = std::move(pads);
    s.pointScale = scale;
    s.windowId = windowId;
}

void Input::setPointScale(float scale) {
    assert(scale > 0.0f);
    st().pointScale = scale;
}

// Takes the screen size and the point scale from the window and remembers its id for later size
// changes. With null, the size and scale stay as they were and size events are no longer followed.
void Input::setWindow(SDL_Window* window) {
    State& s = st();
    s.windowId = window ? SDL_GetWindowID(window) : 0;
    if (!window)
        return;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= 0 || dh <= 0) {  // no GL drawable: the window's own size
        dw = w;
        dh = h;
    }
    Screen::setSize(dw, dh);
    // A window 800 wide with a drawable 1600 wide gives 2. The test keeps the old scale when the
    // width is 0.
    if (w > 0)
        s.pointScale = static_cast<float>(dw) / static_cast<float>(w);
}

// Opens the first accelerometer that works; its readings then arrive as sensor events. The handle
// is not kept, because handleEvent finds the sensor by its id.
void Input::openDeviceSensors() {
    if (!SDL_WasInit(SDL_INIT_SENSOR))
        return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL)
            continue;
        if (SDL_SensorOpen(i)) {
            Log::info("Input: accelerometer \"", SDL_SensorGetDeviceName(i), "\" opened");
            return;
        }
    }
}

// Unknown names are remembered as well, so a misspelt key costs one SDL search and one warning.
// The warning is not repeated after a layout change, which empties the names but not the list of
// warned ones.
SDL_Keycode Input::keyFromName(std::string_view name) {
    State& s = st();
    if (auto it = s.keyNames.find(name); it != s.keyNames.end())
        return it->second;
    // SDL needs a terminated string, which a string_view does not promise.
    std::string n(name);
    SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
    if (k == SDLK_UNKNOWN && s.warnedKeys.insert(n).second)
        Log::warning("Input: unknown key name \"", n, "\"");
    k = normaliseKey(k);
    s.keyNames.emplace(std::move(n), k);
    return k;
}

// The queried key goes through the same mapping as the events, so asking for the back key or for
// Escape gives the same answer.
bool Input::getKey(SDL_Keycode key) {
    return st().held.count(normaliseKey(key)) != 0;
}
bool Input::getKeyDown(SDL_Keycode key) {
    return st().downThisFrame.count(normaliseKey(key)) != 0;
}
bool Input::getKeyUp(SDL_Keycode key) {
    return st().upThisFrame.count(normaliseKey(key)) != 0;
}
bool Input::getKey(std::string_view name) {
    return getKey(keyFromName(name));
}
bool Input::getKeyDown(std::string_view name) {
    return getKeyDown(keyFromName(name));
}
bool Input::getKeyUp(std::string_view name) {
    return getKeyUp(keyFromName(name));
}
// Includes mouse buttons and the pad buttons that act as keys, as they share the set.
bool Input::anyKeyDown() {
    return !st().downThisFrame.empty();
}

namespace {

// Key codes of a frame's key set without the mouse buttons (negative codes), sorted.
std::vector<SDL_Keycode> keyboardKeys(const std::unordered_set<int>& codes) {
    std::vector<SDL_Keycode> out;
    for (int c : codes)
        if (c >= 0)
            out.push_back(c);
    // The set has no dependable order; sorting gives the same list for the same keys.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<SDL_Keycode> Input::keysDownThisFrame() {
    return keyboardKeys(st().downThisFrame);
}

std::vector<SDL_Keycode> Input::keysUpThisFrame() {
    return keyboardKeys(st().upThisFrame);
}

bool Input::getMouseButton(int b) {
    return st().held.count(mouseCode(b)) != 0;
}
bool Input::getMouseButtonDown(int b) {
    return st().downThisFrame.count(mouseCode(b)) != 0;
}
bool Input::getMouseButtonUp(int b) {
    return st().upThisFrame.count(mouseCode(b)) != 0;
}
Vector3 Input::mousePosition() {
    return {st().mousePosition.x, st().mousePosition.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() {
    return st().scroll;
}

int Input::touchCount() {
    return static_cast<int>(st().touches.size());
}

// The index is a place in the list and can change when another finger leaves; use fingerId with
// findTouch to follow one finger.
Touch Input::getTouch(int index) {
    assert(index >= 0 && index < touchCount());
    return st().touches[static_cast<size_t>(index)];
}

// Refers to the live list, which the next beginFrame alters; copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() {
    return st().touches;
}

// Null when the finger is gone. The pointer is good until the next beginFrame, which may add or
// erase touches.
const Touch* Input::findTouch(int fingerId) {
    for (const Touch& t : st().touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

float Input::getAxis(std::string_view name) {
    return combinedAxis(name, false);
}
float Input::getAxisRaw(std::string_view name) {
    return combinedAxis(name, true);
}

// Reads on-screen controls and scripted holds alone, leaving out keys and pads. An unknown name
// gives 0 without a warning.
float Input::getVirtualAxis(std::string_view name) {
    State& s = st();
    if (auto o = s.overrides.find(name); o != s.overrides.end())
        return o->second.value;
    float best = 0.0f;
    if (auto v = s.virtualAxes.find(name); v != s.virtualAxes.end())
        for (auto& [source, value] : v->second)
            if (std::fabs(value) > std::fabs(best))
                best = value;
    return best;
}

void Input::setVirtualAxis(const void* source, const std::string& name, float value) {
    // The source pointer serves only as a key and is not followed. The value lasts until the
    // source sets it again or clears it.
    st().virtualAxes[name][source] = Mathf::Clamp(value, -1.0f, 1.0f);
}

void Input::clearVirtualAxes(const void* source) {
    // The names stay registered (reading 0) so that a hidden joystick's axis is still known.
    for (auto& [name, sources] : st().virtualAxes)
        sources.erase(source);
}

// Takes the first that is available: a scripted value, the sensor, then a tilt made up from the
// pad stick or the arrow keys, so tilt control can be tried on a desktop.
Vector3 Input::acceleration() {
    State& s = st();
    if (s.hasAccelOverride)
        return s.accelOverride;
    if (s.hasSensor)
        return s.sensorAccel;
    float x = 0.0f;
    if (float pad = gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX); pad != 0.0f)
        x = pad;
    else if (const KeyAxis* a = findKeyAxis("Horizontal"))
        x = a->value;
    x = Mathf::Clamp(x, -1.0f, 1.0f);
    // Completes the vector to length 1, as gravity would be: x = 0.6 gives z = -0.8.
    return {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}

int Input::gamepadCount() {
    return static_cast<int>(st().pads.size());
}

float Input::gamepadAxis(SDL_GameControllerAxis axis) {
    // A scripted run holds a pad's axis by SDL's name for it ("righttrigger"), pad or not.
    if (axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX) {
        const char* name = SDL_GameControllerGetStringForAxis(axis);
        // SDL may have no name for the axis, and a string_view cannot be built from null.
        if (auto o = name ? st().overrides.find(std::string_view(name)) : st().overrides.end();
            o != st().overrides.end())
            return o->second.value;
    }
    const Pad* p = firstPad();
    return p && axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX ? p->axes[axis] : 0.0f;
}

bool Input::gamepadButton(SDL_GameControllerButton button) {
    const Pad* p = firstPad();
    return p && button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX && p->buttons[button];
}

// Takes effect at the next beginFrame and holds the key until releaseKey. Both calls within one
// frame still give a press lasting one frame.
bool Input::pressKey(std::string_view name) {
    SDL_Keycode k = keyFromName(name);
    if (k == SDLK_UNKNOWN)
        return false;
    queueButton(k, true);
    return true;
}

bool Input::releaseKey(std::string_view name) {
    SDL_Keycode k = keyFromName(name);
    if (k == SDLK_UNKNOWN)
        return false;
    queueButton(k, false);
    return true;
}

// Applies at once, without the queue, and replaces an earlier hold of the same name. Holding the
// pad's "leftx" also drives "Horizontal", since that axis reads the pad through gamepadAxis.
void Input::setAxis(const std::string& name, float value, float seconds) {
    st().overrides[name] = {Mathf::Clamp(value, -1.0f, 1.0f), seconds};
}

void Input::clearAxisOverrides() {
    st().overrides.clear();
}

std::vector<std::pair<std::string, float>> Input::axisOverrides() {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& [name, o] : st().overrides)
        out.emplace_back(name, o.value);
    return out;
}

// The finger appears at the next beginFrame. The returned handle names it for pointerMove and
// pointerUp, and is not the fingerId that game code sees.
int Input::pointerDown(Vector2 screen) {
    int handle = static_cast<int>(st().nextSynthetic++);
    queuePointer(kSyntheticBase + handle, PointerKind::Down, screen, false);
    return handle;
}

void Input::pointerMove(int handle, Vector2 screen) {
    queuePointer(kSyntheticBase + handle, PointerKind::Move, screen, false);
}

void Input::pointerUp(int handle) {
    State& s = st();
    int64_t key = kSyntheticBase + handle;
    // Lift it where it last was (pending moves included).
    Vector2 at;
    if (auto it = s.fingerOfKey.find(key); it != s.fingerOfKey.end())
        at = s.touches[static_cast<size_t>(it->second)].position;
    // Later events overwrite earlier ones: with the finger at (10, 10) and a move to (50, 10)
    // still queued, it lifts at (50, 10). A handle that is not down queues a lift that
    // applyPointers drops.
    for (const PointerEvent& e : s.pendingPointers)
        if (e.key == key)
            at = e.position;
    queuePointer(key, PointerKind::Up, at, false);
}

// In units of g, as the sensor reading is; it hides the sensor until clearAcceleration.
void Input::setAcceleration(Vector3 g) {
    st().hasAccelOverride = true;
    st().accelOverride = g;
}

void Input::clearAcceleration() {
    st().hasAccelOverride = false;
}

}  // namespace sw
