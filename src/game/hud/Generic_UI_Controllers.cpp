#include "game/hud/Generic_UI_Controllers.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/hud/LinkOpener.h"
#include "game/monetisation/AdEvent.h"
#include "game/monetisation/AdsManager.h"

namespace game {

namespace {

void setShown(const sw::Ref<sw::GameObject>& object, bool shown) {
    if (sw::GameObject* o = object.get())
        o->setActive(shown);
}

void click() {
    EventManager::ClickSoundEvent.raise();
}

constexpr int kMainMenuScene = 0;

}  // namespace

void Generic_UI_Controllers::awake() {
    // The host's answer to a watched unlimited-coins video.
    defineOperation("addCoinsUnLimitedHandler", [this] { addCoinsUnLimitedHandler(); });
}

void Generic_UI_Controllers::onEnable() {
    EventManager::GameCompleteEvent.add(*this, &Generic_UI_Controllers::levelOver);
    EventManager::GameFailEvent.add(*this, &Generic_UI_Controllers::levelOver);
    EventManager::GameTimeUpEvent.add(*this, &Generic_UI_Controllers::levelOver);
}

void Generic_UI_Controllers::onDisable() {
    EventManager::GameCompleteEvent.remove(*this, &Generic_UI_Controllers::levelOver);
    EventManager::GameFailEvent.remove(*this, &Generic_UI_Controllers::levelOver);
    EventManager::GameTimeUpEvent.remove(*this, &Generic_UI_Controllers::levelOver);
}

void Generic_UI_Controllers::start() {
    sw::Log::info("levelno==", SaveKeys::levelno.read());
    // The advert manager keeps the HUD's money read-out and coin buttons current.
    if (AdsManager* ads = AdsManager::instance()) {
        if (sw::GameObject* o = addCoins.get())
            ads->lendCountdownCoinButton(0, *o);
        if (sw::GameObject* o = addMoney.get())
            ads->lendCoinButton(0, *o);
        if (sw::Text* t = moneytext.get())
            ads->lendMoneyText(0, *t);
    } else {
        sw::Log::warning("Generic_UI_Controllers: no AdsManager; the money read-out stays still");
    }
    setShown(addCoinsUnLimitedObj, AdsManager::videosOffered());
    setShown(addTime, AdsManager::videosOffered());
}

void Generic_UI_Controllers::update() {
    // The back key is tested held, not pressed: the open pause dialog stops the repeats. It
    // pauses a running game only; under a freezing dialog (objective, level end, a video)
    // resuming would set the game running behind that dialog.
    sw::GameObject* pause = pauseDialoge.get();
    if (sw::Input::backKey() && pause && !pause->activeSelf() && !levelEnded_ &&
        sw::Time::timeScale() != 0.0f)
        GamePause(true);
    // Extra time is offered while the level runs, in the advert modes with videos.
    setShown(addTime, AdsManager::videosOffered() && !levelEnded_);
}

void Generic_UI_Controllers::levelOver() {
    levelEnded_ = true;
    setShown(addTime, false);
}

void Generic_UI_Controllers::reload() {
    sw::Engine::instance().scenes().loadScene(gameObject().scene().buildIndex());
}

void Generic_UI_Controllers::GamePause(bool isPause) {
    click();
    EventManager::GamePauseEvent.raise(isPause);
    sw::Time::setTimeScale(isPause ? 0.0f : 1.0f);
}

void Generic_UI_Controllers::GameRestart() {
    click();
    sw::Time::setTimeScale(1.0f);
    reload();
}

void Generic_UI_Controllers::GameCompleteRestart() {
    click();
    sw::Time::setTimeScale(1.0f);
    // The level end has already advanced the number; one back plays the finished level again.
    const int level = SaveKeys::levelno.read() - 1;
    SaveKeys::levelno.write(level);
    sw::Log::info("level num : ", level);
    reload();
}

void Generic_UI_Controllers::MainMenu() {
    click();
    sw::Time::setTimeScale(1.0f);
    sw::Engine::instance().scenes().loadScene(kMainMenuScene);
}

void Generic_UI_Controllers::NextLevel() {
    click();
    sw::Time::setTimeScale(1.0f);
    // The level end has already advanced the number: a reload starts the next level.
    reload();
}

void Generic_UI_Controllers::ObjectiveOk() {
    click();
    EventManager::ObjectiveDialogeEvent.raise(false, "");
    if (!isDone) {
        isDone = true;
        EventManager::HowToplayDialogeEvent.raise(true);
    }
}

void Generic_UI_Controllers::SwitchSteer(int index) {
    EventManager::HowToplayDialogeEvent.raise(false);
    EventManager::SwitchSteerControlEvent.raise(static_cast<eSteerControlType>(index));
    Constants::setSteerMode(index);
}

void Generic_UI_Controllers::SwitchControls() {
    temp = !temp;
    EventManager::SwitchToolControlsEvent.raise(temp);
}

void Generic_UI_Controllers::HelpScreenCross() {
    EventManager::ShowHelpScreenEvent.raise(false);
}

void Generic_UI_Controllers::RateUsOk() {
    click();
    SaveKeys::rateuscount.write(SaveKeys::kRateUsAccepted);
}

void Generic_UI_Controllers::RateUsLater() {
    click();
    EventManager::RateUSNotNowEvent.raise();
}

void Generic_UI_Controllers::addTimes() {
    // Once the level has ended, extra time would buy nothing.
    if (levelEnded_)
        return;
    click();
    if (AdsManager* ads = AdsManager::instance())
        ads->VideoAd(6);
    // The advert manager resumes the game in both outcomes of the video.
    sw::Time::setTimeScale(0.0f);
}

void Generic_UI_Controllers::doubleMoney() {
    click();
    if (AdsManager* ads = AdsManager::instance())
        ads->VideoAd(7);
}

void Generic_UI_Controllers::addCoinsUnLimited() {
    click();
    if (AdsManager* ads = AdsManager::instance())
        ads->addCoinsUnLimited();
}

void Generic_UI_Controllers::addCoinsUnLimitedHandler() {
    if (AdsManager* ads = AdsManager::instance()) {
        // Through the money keeper, which writes the new balance through to the device.
        ads->addMoney(kUnlimitedCoins);
    } else {
        const long long money =
            static_cast<long long>(sw::Store::readInt(AdsManager::Money, 0)) + kUnlimitedCoins;
        sw::Store::writeInt(AdsManager::Money,
                            static_cast<int>(std::min<long long>(money, INT_MAX)));
    }
    AdsManager::Toast(kUnlimitedCoinsToast);
    AdsManager::GameEndOpeningCount = std::max(0, AdsManager::GameEndOpeningCount - 1);
    setShown(addCoinsUnLimitedObj, false);
}

void Generic_UI_Controllers::gameEndClick() {
    if (AdsManager::ggType == 2)
        AdEvent::GameEndEvent.raise();
}

void Generic_UI_Controllers::OpenOtherLink(const std::string& url) {
    click();
    LinkOpener::open(url);
}

}  // namespace game
