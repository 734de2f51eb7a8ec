#pragma once
// Interstitial placements. Nine class-wide events mark the moments of play where an
// interstitial may be shown (a menu panel opens, the mission or pause dialog opens, a level
// ends, the player leaves); an enabled AdEvent listens to them and decides, from the advert
// mode and a per-placement counter (AdsManager's class-wide counters), whether to ask
// AdsManager for one. Raising an event while no AdEvent is enabled does nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class AdEvent : public sw::Component {
public:
    static inline sw::Event<> MainMenuOpenEvent{"MainMenuOpenEvent"};
    static inline sw::Event<> ShopOpenEvent{"ShopOpenEvent"};
    static inline sw::Event<> SignOpenEvent{"SignOpenEvent"};
    static inline sw::Event<> ModeOpenEvent{"ModeOpenEvent"};
    static inline sw::Event<> LevelOpenEvent{"LevelOpenEvent"};
    static inline sw::Event<> ExitEvent{"ExitEvent"};
    static inline sw::Event<> PauesEvent{"PauesEvent"};
    static inline sw::Event<> MissionEvent{"MissionEvent"};
    static inline sw::Event<> GameEndEvent{"GameEndEvent"};

    // Handlers (attached while the component is enabled).
    void MenuOpen();
    void ShopOpen();
    void SignOpen();
    void ModeOpen();
    void LevelOpen();
    void exit();
    void Pause();
    void Mission();
    void GameEnd();
    // AdsManager.InterstitialPlay(0) on the persistent instance.
    void showGG();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // showGG after the raising call has returned.
    void scheduleGG();
};

}  // namespace game
