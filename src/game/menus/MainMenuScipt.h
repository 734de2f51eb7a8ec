#pragma once
// The main menu (build index 0): the splash once per program run, the first-run settings, the
// settings dialog (gearbox automatic/manual, click sounds, music), the sign-in and shop overlays
// with their "in"/"out" animations, the privacy-policy and other-games links, the exit flow and
// the way into the game (mode selection, build index 1). It lends its money read-out and coin
// buttons to the advert manager and animates the sign-in button while a reward is waiting.
//
// Scene wiring: the overlays' child 1 and the settings dialog's child 0 carry the animators
// with the booleans "in" and "out"; this component's object carries the menu's animator with
// the boolean "out".

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw {
class Animator;
class Text;
}  // namespace sw

namespace game {

class MainMenuScipt : public sw::Component {
public:
    sw::Ref<sw::GameObject> signPanel;
    sw::Ref<sw::GameObject> shopPanel;
    sw::Ref<sw::GameObject> settingPanel;
    sw::Ref<sw::Text> moneytext;
    std::array<sw::Ref<sw::GameObject>, 2> addCoins;
    std::array<sw::Ref<sw::GameObject>, 3> addMoneys;
    sw::Ref<sw::GameObject> moreGame;
    sw::Ref<sw::GameObject> signBtn;
    sw::Ref<sw::GameObject> splash;
    sw::Ref<sw::GameObject> SettingDialoge;
    sw::Ref<sw::GameObject> TAuto, TManual;
    sw::Ref<sw::GameObject> soundOn, soundOff;
    sw::Ref<sw::GameObject> musicOn, musicOff;
    sw::Ref<sw::GameObject> ExitDialoge;
    // Where ProLink sends the player: the game's store page.
    std::string storePage = "https://play.google.com/store/apps/details?id=com.sitework.game";
    // The splash has been shown in this program run.
    static inline bool isSplashShown = false;
    static constexpr float kSplashSeconds = 2.5f;

    void awake() override;
    void start() override;
    void update() override;

    // Buttons.
    void PlayClicked(sw::GameObject& obj);
    void SceneChange();
    void buttonUnPress(sw::GameObject& obj);
    void MoreApps(sw::GameObject& obj);
    void feedBack(sw::GameObject& obj);
    void ProLink();
    void OpenOtherLink(const std::string& url);
    void moreGameClick();
    void yinsizhengce();
    void SettingBtn();
    void SettingDialogeClose();
    void DisableSettingDialoge();
    void SignOpen();
    void SignClose();
    void signPanelClose();
    void shopOpen();
    void shopClose();
    void shopPanelClose();
    void TransmissionNext();
    void SoundBtn();
    void MusicBtn();
    void ExitBtn();
    void ExitYes();
    void ExitNo();

    // Animates the sign-in button while a reward is waiting.
    void getIsSign();
    // Indicators from the saved settings.
    void DefaultSet();

private:
    sw::Routine splashRoutine();
    // Length of the menu animator's current state (layer 0).
    float menuStateLength() const;
    static sw::Animator* animatorOf(sw::GameObject* overlay, int child);
    static void openOverlay(sw::GameObject* overlay, int child);
    static void closeOverlay(sw::GameObject* overlay, int child);
    void lendSlots();
};

}  // namespace game
