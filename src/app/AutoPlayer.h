#pragma once
// Plays the game as a player would, through the on-screen controls only: it presses and
// releases UI elements by path with synthetic fingers and reads the scene only to decide
// (dialogs shown, the machine's pose and speed, the level's route, the arm's work). From the
// main menu it goes through the menus into the career and on with "next level"; on a level it
// closes the dialogs, drives the route to the zone, digs and loads, tips the bed. It prints
// one line per level played and quits after the last.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/RouteFollower.h"
#include "app/StoneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace sw {
class RigidBody;
}
namespace game {
class DumperToolWorking;
}

namespace app {

class AutoPlayer : public sw::EngineHooks {
public:
    // One played level as printed.
    struct LevelResult {
        int level = 0;
        bool completed = false;
        float timeUsed = 0.0f;  // game seconds on the level's clock
        float timeLeft = 0.0f;
        int money = 0;
    };

    // singleLevel: stop after the first level ends (--level N); otherwise play on through
    // the career until level 10 is done or a level is lost. Lines go to `out`.
    AutoPlayer(bool singleLevel, std::FILE* out);
    ~AutoPlayer() override;

    void beginFrame() override;

    const std::vector<LevelResult>& results() const { return results_; }
    // True when at least one level was played and every one was completed.
    bool allCompleted() const;

private:
    // Fingers on UI elements.
    bool isShown(const std::string& path) const;
    void hold(const std::string& path, bool down);
    void releaseAll();
    // Clicks the element when shown, at most once per half second of real time per path.
    bool click(const std::string& path);

    void menus(int sceneIndex);
    void gameplay();
    void startLevel();
    void endLevel(bool completed);
    void drive();
    void tipBed();
    void digAndLoad();
    void loadStones();
    // Pushes a tool joystick (path) as far as `push` with a finger on an arrow or its knob.
    void pushStick(const std::string& joystick, StickPush push, int& knob);

    bool singleLevel_;
    std::FILE* out_;
    std::vector<LevelResult> results_;
    std::map<std::string, int> held_;          // path -> pointer handle
    int knobFinger_[2] = {-1, -1};             // fingers on the tool joysticks' knobs
    std::vector<int> upNextFrame_;             // clicks' pointer-ups
    std::map<std::string, double> lastClick_;  // path -> unscaled time of its last click

    // The level being played (0: none yet, or between levels).
    int level_ = 0;
    bool ended_ = false;
    double endedAt_ = 0.0;
    std::unique_ptr<RouteFollower> follower_;
    std::unique_ptr<StoneLoader> stoneLoader_;  // level 7's arm
    // Level 7's loose stones and the truck they go into, found once per level.
    std::vector<sw::Ref<sw::RigidBody>> stoneBodies_;
    sw::Ref<game::DumperToolWorking> truck_;
    double workStart_ = -1.0;  // game time the arm's sequence (level 3) began
    double idleSince_ = 0.0;   // unscaled time of the last progress (watchdog)
};

}  // namespace app
