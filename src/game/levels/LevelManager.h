#pragma once
// Turns the saved level number into a running mission: resets the mission counters, announces
// the objective, makes the level's vehicle active, sets the task totals and the special start
// of some levels, and runs the level clock.

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/Enumerations.h"

namespace sw {
class Text;
}

namespace game {

class LevelManager : public sw::Component {
public:
    // Mission state shared with the task components.
    static inline int dumperTasks = 0;
    static inline int excavatorTasks = 0;
    static inline int dumperTotalTasks = 0;
    static inline int excavatorTotalTasks = 0;
    static inline int totalTasks = 0;
    static inline float times = 0.0f;  // seconds left on the clock

    eModeState localmodeState = eModeState::Beginner;  // kept for a game mode; unused
    sw::Ref<sw::GameObject> vehicles;                  // parent of the vehicles
    sw::Ref<sw::Text> timeText;                        // its parent object is the timer panel
    std::array<int, 10> levelTimes{120, 120, 180, 180, 150, 120, 120, 120, 120, 120};

    // One row of the level table.
    struct LevelRow {
        const char* objective;    // shown in the objective dialog
        int vehicle;              // 0 dump truck, 1 excavator, -1 drawn at random
        int dumperTotalTasks;     // dump-truck tasks the level asks for
        int excavatorTotalTasks;  // excavator tasks the level asks for
    };
    // Row of level L; any number outside 1..10 gets the free-mode row.
    static const LevelRow& levelRow(int level);
    // Career levels are 1..10; every other saved number plays as free mode.
    static bool isCareerLevel(int level) { return level >= 1 && level <= 10; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void GetVehiclePos(sw::GameObject* vehicle);
    void FreezeDumper();
    void DelayInSwitching();
    void SetMode(eModeState) {}

    // "{0:00}:{1:00}" of whole minutes and seconds of the truncated time left.
    static std::string clockText(float secondsLeft);

private:
    // Level object of a career level, or null.
    sw::GameObject* levelObject(int level) const;
};

}  // namespace game
