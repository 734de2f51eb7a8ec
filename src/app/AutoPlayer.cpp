#include "app/AutoPlayer.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PhysicsLayers.h"
#include "game/core/SaveKeys.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/LevelRoutes.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/scenes/MachineTuning.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/ModeSelectionScene.h"
#include "game/tools/DumperToolWorking.h"
#include "game/tools/ExcavatorToolsWorking.h"
#include "game/vehicle/VehicleManager.h"
#include "game/vehicle/VehicleState.h"

namespace app {

namespace {

const std::string kControls = "Canvas/VehicleControls/";
const std::string kArm = "Canvas/VehicleToolControls/ExcavatorTool/";

// One bucket of level 3 through the arm's two joysticks: boom down and stick out into the
// pit, lift the load while curling the bucket, slew over the truck's bed, open the bucket,
// then curl it back while slewing back to the pit. Offsets in game seconds from the cycle's
// start; the cycle repeats until the level ends, so a bucket that brought nothing is made up.
struct ArmHold {
    double from, to;
    const char* control;
};
constexpr std::array<ArmHold, 8> kBucketCycle{{
    {0.0, 2.4, "LeftJoystick/Down"},
    {0.0, 2.4, "RightJoystick/Up"},
    {4.4, 6.8, "LeftJoystick/Up"},
    {4.4, 6.7, "RightJoystick/Down"},
    {6.8, 10.7, "LeftJoystick/Left"},
    {10.7, 14.3, "RightJoystick/Right"},
    {14.3, 17.9, "RightJoystick/Left"},
    {14.3, 18.2, "LeftJoystick/Right"},
}};
constexpr double kBucketCyclePeriod = 18.4;

// Real seconds without a level ending (or a menu moving on) after which the run is given up.
constexpr double kWatchdog = 600.0;

sw::GameObject* activeVehicle() {
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
    auto* vm = scene ? scene->findObjectOfType<game::VehicleManager>() : nullptr;
    return vm ? vm->currentVehicle.get() : nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(bool singleLevel, std::FILE* out) : singleLevel_(singleLevel), out_(out) {}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::allCompleted() const {
    if (results_.empty())
        return false;
    for (const LevelResult& r : results_)
        if (!r.completed)
            return false;
    return true;
}

bool AutoPlayer::isShown(const std::string& path) const {
    sw::GameObject* g = sw::GameObject::find(path);
    return g && g->getComponent<sw::RectTransform>();
}

// The centre of a shown UI element in screen pixels.
static bool centreOf(const std::string& path, sw::Vector2& screen) {
    sw::GameObject* g = sw::GameObject::find(path);
    auto* rt = g ? g->getComponent<sw::RectTransform>() : nullptr;
    if (!rt)
        return false;
    sw::Vector3 c[4];
    rt->getWorldCorners(c);
    screen = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}

void AutoPlayer::hold(const std::string& path, bool down) {
    auto it = held_.find(path);
    if (down && it == held_.end()) {
        sw::Vector2 p;
        if (centreOf(path, p))
            held_[path] = sw::Input::pointerDown(p);
    } else if (!down && it != held_.end()) {
        sw::Input::pointerUp(it->second);
        held_.erase(it);
    }
}

void AutoPlayer::releaseAll() {
    for (auto& [path, handle] : held_)
        sw::Input::pointerUp(handle);
    held_.clear();
    for (int& knob : knobFinger_) {
        if (knob >= 0)
            sw::Input::pointerUp(knob);
        knob = -1;
    }
}

bool AutoPlayer::click(const std::string& path) {
    const double now = sw::Time::unscaledTime();
    auto last = lastClick_.find(path);
    if (last != lastClick_.end() && now - last->second < 0.5)
        return false;
    sw::Vector2 p;
    if (!centreOf(path, p))
        return false;
    lastClick_[path] = now;
    upNextFrame_.push_back(sw::Input::pointerDown(p));
    return true;
}

void AutoPlayer::beginFrame() {
    for (int handle : upNextFrame_)
        sw::Input::pointerUp(handle);
    upNextFrame_.clear();

    const double now = sw::Time::unscaledTime();
    if (now - idleSince_ > kWatchdog) {
        sw::Log::error("autoplay: no level ended in ", kWatchdog, " s; giving up");
        if (level_ > 0 && !ended_)
            endLevel(false);
        sw::Engine::instance().requestQuit();
        return;
    }
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
    if (!scene)
        return;
    int index = scene->buildIndex();
    if (index == game::GameplayScene::kBuildIndex)
        gameplay();
    else
        menus(index);
}

void AutoPlayer::menus(int sceneIndex) {
    releaseAll();
    // The main menu's splash, the host's interstitials and scene loads take their time: each
    // click is repeated (twice a second at most) until the next screen shows.
    if (sceneIndex == game::MainMenuScene::kBuildIndex) {
        click("Canvas/MainMenu/Play");
    } else if (sceneIndex == game::ModeSelectionScene::kBuildIndex) {
        if (click("Canvas/ModeSelection/Career"))
            lastClick_["Canvas/ModeSelection/Play"] = sw::Time::unscaledTime() - 0.3;
        else
            click("Canvas/ModeSelection/Play");
    } else if (sceneIndex == game::LevelSelectionScene::kBuildIndex) {
        int next = game::SaveKeys::unlocklevelno.read();
        click("Canvas/LevelSelectionScript/Levels/Level" + std::to_string(next));
    }
}

void AutoPlayer::startLevel() {
    releaseAll();
    level_ = game::SaveKeys::levelno.read();
    ended_ = false;
    follower_.reset();
    stoneLoader_.reset();
    stoneBodies_.clear();
    truck_ = nullptr;
    workStart_ = -1.0;
    idleSince_ = sw::Time::unscaledTime();
}

void AutoPlayer::endLevel(bool completed) {
    releaseAll();
    ended_ = true;
    endedAt_ = sw::Time::unscaledTime();
    idleSince_ = endedAt_;
    LevelResult r;
    r.level = level_;
    r.completed = completed;
    r.timeLeft = std::max(0.0f, game::LevelManager::times);
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
    auto* lm = scene ? scene->findObjectOfType<game::LevelManager>() : nullptr;
    if (lm && game::LevelManager::isCareerLevel(level_))
        r.timeUsed = static_cast<float>(lm->levelTimes[level_ - 1]) - r.timeLeft;
    r.money = game::SaveKeys::coin1.read();
    results_.push_back(r);
    if (out_) {
        std::fprintf(out_, "level %d: %s, time used %.1f s, time left %.1f s, money %d\n", r.level,
                     completed ? "completed" : "not completed", r.timeUsed, r.timeLeft, r.money);
        std::fflush(out_);
    }
}

void AutoPlayer::gameplay() {
    const bool objective = isShown("Canvas/ObjectiveDialoge/OK");
    if (objective && (level_ == 0 || ended_))
        startLevel();
    if (level_ == 0)
        return;

    if (!ended_) {
        if (isShown("Canvas/GameCompleteDialoge"))
            endLevel(true);
        else if (isShown("Canvas/GameFailDialoge") || isShown("Canvas/TimeUpDialoge"))
            endLevel(false);
        else if (!game::LevelManager::isCareerLevel(level_)) {
            sw::Log::error("autoplay: level ", level_, " is not a career level");
            endLevel(false);
        }
    }
    if (ended_) {
        const LevelResult& last = results_.back();
        if (singleLevel_ || !last.completed || last.level >= 10) {
            sw::Engine::instance().requestQuit();
            return;
        }
        if (!click("Canvas/RateUsDialoge/Later"))
            click("Canvas/GameCompleteDialoge/Next");
        return;
    }

    // Dialogs over the level: the objective (at the start and after parking in work
    // levels), the steering choice, the work mode's help.
    if (objective || isShown("Canvas/HowToPlayDialoge/Buttons") ||
        isShown("Canvas/helpScreen/Close")) {
        releaseAll();
        if (!click("Canvas/ObjectiveDialoge/OK") && !click("Canvas/HowToPlayDialoge/Buttons"))
            click("Canvas/helpScreen/Close");
        return;
    }

    // Levels 3 and 7 put the truck on the excavator's left with its bed in the arm's reach,
    // the sand (or the stones) ahead: level 3 digs and tips buckets of sand, level 7 picks
    // the stones up one by one.
    if (level_ == 3)
        digAndLoad();
    else if (level_ == 7)
        loadStones();
    else if (isShown("Canvas/VehicleToolControls/DumperTool/Raise"))
        tipBed();
    else
        drive();
}

void AutoPlayer::drive() {
    sw::GameObject* v = activeVehicle();
    const auto& route = game::levelRoute(level_);
    if (!v || route.size() < 2)
        return;
    if (!follower_) {
        RouteFollower::Tuning t;
        if (game::LevelManager::levelRow(level_).vehicle == 1) {
            // The excavator's tracks are governed far below any corner's limit.
            t.topSpeed = 3.0f;
            t.endSpeed = 3.0f;
            t.lookahead = 3.0f;
        }
        follower_ = std::make_unique<RouteFollower>(route, t);
    }
    sw::Vector3 p = v->transform().position();
    DriverPose pose{p.x, p.z, v->transform().eulerAngles().y, game::VehicleState::of(*v).speed,
                    sw::Time::time()};
    DriverCommand c = follower_->update(pose);
    if (c.recover) {
        releaseAll();
        click("Canvas/RecoverButton");
        return;
    }
    hold(kControls + "Race", c.race);
    hold(kControls + "Break", c.brake);
    hold(kControls + "Reverse", c.reverse);
    hold(kControls + "SteerButtons/Left", c.steer < 0);
    hold(kControls + "SteerButtons/Right", c.steer > 0);
}

void AutoPlayer::tipBed() {
    // Parked in the zone: raise the bed until the load is out, then let go.
    for (const char* p : {"Race", "Break", "Reverse", "SteerButtons/Left", "SteerButtons/Right"})
        hold(kControls + p, false);
    bool done = game::LevelManager::dumperTasks >= game::LevelManager::dumperTotalTasks;
    hold("Canvas/VehicleToolControls/DumperTool/Raise", !done);
}

void AutoPlayer::digAndLoad() {
    if (!isShown(kArm + "LeftJoystick/Down")) {
        // Level 3's work mode comes on by itself a second into the level; elsewhere the
        // switch button puts the excavator into it.
        if (sw::Time::time() > 1.5)
            click("Canvas/SwitchButton");
        return;
    }
    const double now = sw::Time::time();
    if (workStart_ < 0.0)
        workStart_ = now + 0.3;
    double t = now - workStart_;
    if (t < 0.0)
        return;
    double inCycle = std::fmod(t, kBucketCyclePeriod);
    for (const ArmHold& h : kBucketCycle) {
        bool on = inCycle >= h.from && inCycle < h.to;
        // A control held by two rows of the cycle stays down while either holds it.
        for (const ArmHold& other : kBucketCycle)
            if (std::string(other.control) == h.control && inCycle >= other.from &&
                inCycle < other.to)
                on = true;
        hold(kArm + h.control, on);
    }
}

void AutoPlayer::pushStick(const std::string& joystick, StickPush push, int& knob) {
    // Fully onto one arrow: a finger on that arrow. Anything else: a finger on the knob,
    // moved that far towards the arrows.
    const char* arrow = nullptr;
    if (push.y == 0 && (push.x == 1 || push.x == -1))
        arrow = push.x > 0 ? "Right" : "Left";
    else if (push.x == 0 && (push.y == 1 || push.y == -1))
        arrow = push.y > 0 ? "Up" : "Down";
    const bool onKnob = !arrow && !(push == StickPush{});
    if (!onKnob && knob >= 0) {
        sw::Input::pointerUp(knob);
        knob = -1;
    }
    // One finger a joystick: the arrow let go of before another is pressed.
    for (bool down : {false, true})
        for (const char* a : {"Up", "Down", "Left", "Right"})
            if ((arrow && std::string(arrow) == a) == down)
                hold(joystick + "/" + a, down);
    sw::Vector2 centre, right, up;
    if (onKnob && centreOf(joystick, centre) && centreOf(joystick + "/Right", right) &&
        centreOf(joystick + "/Up", up)) {
        sw::Vector2 at = centre + (right - centre) * push.x + (up - centre) * push.y;
        if (knob < 0)
            knob = sw::Input::pointerDown(centre);
        else
            sw::Input::pointerMove(knob, at);
    }
}

void AutoPlayer::loadStones() {
    if (!isShown(kArm + "LeftJoystick/Down")) {
        if (sw::Time::time() > 1.5)
            click("Canvas/SwitchButton");
        return;
    }
    sw::GameObject* v = activeVehicle();
    auto* arm = v ? v->getComponent<game::ExcavatorToolsWorking>() : nullptr;
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
    if (scene && !truck_) {
        truck_ = scene->findObjectOfType<game::DumperToolWorking>(true);
        stoneBodies_.clear();
        for (sw::RigidBody* b : scene->findObjectsOfType<sw::RigidBody>())
            if (b->gameObject().layer() == game::kStoneLayer)
                stoneBodies_.emplace_back(b);
    }
    game::DumperToolWorking* truck = truck_.get();
    if (!arm || !arm->bigArm.get() || !arm->smallArm.get() || !arm->scoopTool.get() ||
        !arm->baseRotate.get() || !truck || !truck->dumperBack.get())
        return;
    // What a player sees: the arm's joints, the stones still lying about, the truck's bed, all
    // in the machine's frame.
    const sw::Transform& machine = v->transform();
    auto local = [&](sw::Vector3 world) {
        sw::Vector3 p = machine.inverseTransformPoint(world);
        return MachinePoint{p.x, p.y, p.z};
    };
    ArmView view;
    using game::ExcavatorToolsWorking;
    view.pose.boom = ExcavatorToolsWorking::jointAngle(*arm->bigArm.get());
    view.pose.stick = ExcavatorToolsWorking::jointAngle(*arm->smallArm.get());
    view.pose.bucket = ExcavatorToolsWorking::jointAngle(*arm->scoopTool.get());
    const sw::Transform& base = arm->baseRotate.get()->transform();
    const sw::Transform& upper = base.childCount() > 0 ? *base.getChild(0) : base;
    sw::Vector3 f = machine.inverseTransformDirection(upper.forward());
    view.pose.slew = std::atan2(f.x, f.z) * 57.29578f;
    for (const sw::Ref<sw::RigidBody>& ref : stoneBodies_)
        if (const sw::RigidBody* b = ref.get(); b && b->gameObject().compareTag("stone"))
            view.stones.push_back(local(b->transform().position()));
    view.bed = local(truck->dumperBack.get()->transform().transformPoint(
        {0, 0, -game::DumpTruckTuning::bedLength / 2}));
    view.time = sw::Time::time();
    view.step = arm->bigArmSpeed * std::max(sw::Time::deltaTime(), 1e-3f);

    if (!stoneLoader_)
        stoneLoader_ = std::make_unique<StoneLoader>();
    ArmSticks sticks = stoneLoader_->update(view);
    pushStick(kArm + "LeftJoystick", sticks.left, knobFinger_[0]);
    pushStick(kArm + "RightJoystick", sticks.right, knobFinger_[1]);
}

}  // namespace app
