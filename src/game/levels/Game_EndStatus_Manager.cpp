/*
 * Listens for the complete, fail and time-up events while enabled, and isdone lets only the first
 * of them count. Either ending sets the time scale to 0. A completion also moves the saved level
 * on and then runs the rate-us count, which lives in the save store and so carries over from level
 * to level.
 */
#include "game/levels/Game_EndStatus_Manager.h"

#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"

namespace game {

void Game_EndStatus_Manager::onEnable() {
    EventManager::GameCompleteEvent.add(*this, &Game_EndStatus_Manager::LevelComplete);
    EventManager::GameFailEvent.add(*this, &Game_EndStatus_Manager::LevelFail);
    EventManager::GameTimeUpEvent.add(*this, &Game_EndStatus_Manager::TimesUp);
}

void Game_EndStatus_Manager::onDisable() {
    EventManager::GameCompleteEvent.remove(*this, &Game_EndStatus_Manager::LevelComplete);
    EventManager::GameFailEvent.remove(*this, &Game_EndStatus_Manager::LevelFail);
    EventManager::GameTimeUpEvent.remove(*this, &Game_EndStatus_Manager::TimesUp);
}

void Game_EndStatus_Manager::start() {
    SaveKeys::rateuscount.ensure();
}

void Game_EndStatus_Manager::LevelComplete() {
    if (isdone)
        return;
    isdone = true;
    sw::Time::setTimeScale(0.0f);
    const int level = SaveKeys::levelno.read();
    // Only finishing the newest unlocked level opens another: replaying level 3 with 7 unlocked
    // leaves 7 as it is, while levelno still becomes 4.
    if (SaveKeys::unlocklevelno.read() == level)
        SaveKeys::unlocklevelno.write(level + 1);
    SaveKeys::levelno.write(level + 1);
    RateUsDialogeCheck();
}

void Game_EndStatus_Manager::RateUsDialogeCheck() {
    if (SaveKeys::rateuscount.read() == SaveKeys::kRateUsAccepted)
        return;
    // Saturates: a count at the top of its range stays there rather than overflowing.
    const int count = SaveKeys::rateuscount.add(1);
    // The prompt comes on every second completion: the first stores 1, the second reaches 2,
    // resets it to 0 and raises the event.
    if (count == 2) {
        SaveKeys::rateuscount.write(0);
        EventManager::RateUSEvent.raise();
    }
}

void Game_EndStatus_Manager::LevelFail() {
    if (isdone)
        return;
    isdone = true;
    sw::Time::setTimeScale(0.0f);
}

void Game_EndStatus_Manager::TimesUp() {
    LevelFail();
}

}  // namespace game
