#include "game/hud/UIManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveFormats.h"
#include "game/monetisation/AdsManager.h"

namespace game {

namespace {

void setShown(const sw::Ref<sw::GameObject>& object, bool shown) {
    if (sw::GameObject* o = object.get())
        o->setActive(shown);
}

// The brake button's screen rectangle, set in this order: pivot, anchored position, upper
// anchor, lower anchor.
void placeBrake(sw::RectTransform& rt, sw::Vector2 corner, sw::Vector2 position) {
    rt.pivot = corner;
    rt.anchoredPosition = position;
    rt.anchorMax = corner;
    rt.anchorMin = corner;
}

constexpr float kBarTick = 0.1f;          // seconds between two ticks of a bar routine
constexpr float kSmoothGrowth = 0.0001f;  // growth of the shared step per tick
constexpr float kBarFull = 0.9f;          // a bar this full completes the level
constexpr float kBarEmpty = 0.01f;        // below this a draining bar stops

}  // namespace

void UIManager::awake() {
    // The host's answer to a watched double-reward video.
    defineOperation("getDoubleMoney", [this] { getDoubleMoney(); });
}

void UIManager::onEnable() {
    EventManager::SwitchToolControlsEvent.add(*this, &UIManager::SwitchVehicleCoontrols);
    EventManager::SwitchSteerControlEvent.add(*this, &UIManager::SetSteerControlsUI);
    EventManager::StartEngineEvent.add(*this, &UIManager::SetEngineStartButtons);
    EventManager::VehicleTransmitionTypeEvent.add(*this, &UIManager::SetManualGearBox);
    EventManager::ParkingBarActiveEvent.add(*this, &UIManager::ActiveParkingbar);
    EventManager::ParkingBarProgressEvent.add(*this, &UIManager::ParkingBarProgress);
    EventManager::ObjectiveDialogeEvent.add(*this, &UIManager::SetObjectDialoge);
    EventManager::GamePauseEvent.add(*this, &UIManager::GamePause);
    EventManager::GameCompleteEvent.add(*this, &UIManager::GameComplete);
    EventManager::GameFailEvent.add(*this, &UIManager::GameFail);
    EventManager::GameTimeUpEvent.add(*this, &UIManager::TimeUp);
    EventManager::HowToplayDialogeEvent.add(*this, &UIManager::HowToplay);
    EventManager::ToolSelectEvent.add(*this, &UIManager::EnableTool);
    EventManager::ShowHelpScreenEvent.add(*this, &UIManager::ShowHelpScreen);
    EventManager::RateUSEvent.add(*this, &UIManager::RateUsActive);
    EventManager::RateUSLikeitEvent.add(*this, &UIManager::RateUsDeactive);
    EventManager::RateUSNotNowEvent.add(*this, &UIManager::RateUsDeactive);
}

void UIManager::onDisable() {
    EventManager::SwitchToolControlsEvent.remove(*this, &UIManager::SwitchVehicleCoontrols);
    EventManager::SwitchSteerControlEvent.remove(*this, &UIManager::SetSteerControlsUI);
    EventManager::StartEngineEvent.remove(*this, &UIManager::SetEngineStartButtons);
    EventManager::VehicleTransmitionTypeEvent.remove(*this, &UIManager::SetManualGearBox);
    EventManager::ParkingBarActiveEvent.remove(*this, &UIManager::ActiveParkingbar);
    EventManager::ParkingBarProgressEvent.remove(*this, &UIManager::ParkingBarProgress);
    EventManager::ObjectiveDialogeEvent.remove(*this, &UIManager::SetObjectDialoge);
    EventManager::GamePauseEvent.remove(*this, &UIManager::GamePause);
    EventManager::GameCompleteEvent.remove(*this, &UIManager::GameComplete);
    EventManager::GameFailEvent.remove(*this, &UIManager::GameFail);
    EventManager::GameTimeUpEvent.remove(*this, &UIManager::TimeUp);
    EventManager::HowToplayDialogeEvent.remove(*this, &UIManager::HowToplay);
    EventManager::ToolSelectEvent.remove(*this, &UIManager::EnableTool);
    EventManager::ShowHelpScreenEvent.remove(*this, &UIManager::ShowHelpScreen);
    EventManager::RateUSEvent.remove(*this, &UIManager::RateUsActive);
    EventManager::RateUSLikeitEvent.remove(*this, &UIManager::RateUsDeactive);
    EventManager::RateUSNotNowEvent.remove(*this, &UIManager::RateUsDeactive);
}

void UIManager::start() {
    // A fresh install gets ten unpaid first-completion rewards; an existing list is kept.
    if (!sw::Store::hasKey(isFristComplete))
        sw::Store::writeText(isFristComplete, SaveKeys::isFristComplete.initial);

    // The dialogs draw over everything else on the canvas, including elements other builders
    // added after the HUD, and their dimmed backdrops take the pointer first.
    for (const sw::Ref<sw::GameObject>* d :
         {&ObjectiveDialoge, &HowToPlayDialoge, &helpScreen, &PauseDialoge, &GameCompleteDialoge,
          &GameFailDialoge, &TimeUpDialoge, &RateUsDialoge})
        if (sw::GameObject* o = d->get())
            if (sw::Transform* parent = o->transform().parent())
                o->transform().setSiblingIndex(parent->childCount() - 1);
}

void UIManager::SwitchVehicleCoontrols(bool temp) {
    if (temp) {
        if (!helpScreenDone) {
            helpScreenDone = true;
            EventManager::ShowHelpScreenEvent.raise(true);
        }
        setShown(VehicleControls, false);
        setShown(VehicleToolControls, true);
    } else {
        setShown(VehicleControls, true);
        setShown(VehicleToolControls, false);
    }
}

void UIManager::SetSteerControlsUI(eSteerControlType type) {
    sw::RectTransform* brake = BrakeButton.get();
    switch (type) {
        case eSteerControlType::SteeringWheel:
            setShown(SteeringWheel, true);
            setShown(SteerButtons, false);
            if (brake)
                placeBrake(*brake, {1, 0}, {-139.4f, 7});
            break;
        case eSteerControlType::SteeringButton:
            setShown(SteeringWheel, false);
            setShown(SteerButtons, true);
            if (brake)
                placeBrake(*brake, {1, 0}, {-139.4f, 7});
            break;
        case eSteerControlType::SteeringTilt:
            setShown(SteeringWheel, false);
            setShown(SteerButtons, false);
            if (brake)
                placeBrake(*brake, {0, 0}, {50, 7});
            break;
        default:
            break;
    }
}

void UIManager::SetEngineStartButtons(bool temp) {
    setShown(EngineOnButton, temp);
}

void UIManager::SetManualGearBox(eVehicleTransmitionType type) {
    if (type == eVehicleTransmitionType::Automatic) {
        setShown(VehicleControls, true);
        setShown(gearBox, false);
        setShown(HandBrakeButton, true);
    } else if (type == eVehicleTransmitionType::Manual) {
        setShown(VehicleControls, true);
        setShown(gearBox, true);
        setShown(HandBrakeButton, false);
    }
}

void UIManager::ActiveParkingbar(bool temp) {
    setShown(parkingBar, temp);
}

sw::Image* UIManager::barFill() const {
    sw::GameObject* bar = parkingBar.get();
    if (!bar || bar->transform().childCount() == 0)
        return nullptr;
    return bar->child(0)->getComponent<sw::Image>();
}

float UIManager::parkingBarFill() const {
    const sw::Image* fill = barFill();
    return fill ? fill->fillAmount() : 0.0f;
}

void UIManager::ParkingBarProgress(float temp) {
    value = temp;
    // Each progress event starts one more routine beside the running ones; they all share
    // `smooth`, so the bar speeds up the longer they run.
    if (temp > 0.0f)
        startRoutine(SmoothBarFillpos());
    else
        startRoutine(SmoothBarFillNeg());
}

sw::Routine UIManager::SmoothBarFillpos() {
    for (;;) {
        co_await sw::WaitForSeconds{kBarTick};
        smooth += kSmoothGrowth;
        sw::Image* fill = barFill();
        if (!fill)
            continue;
        if (fill->fillAmount() <= value)
            fill->setFillAmount(fill->fillAmount() + smooth);
        if (fill->fillAmount() >= kBarFull) {
            // A full parking bar completes the level.
            fill->setFillAmount(0.0f);
            EventManager::GameCompleteEvent.raise();
        }
    }
}

sw::Routine UIManager::SmoothBarFillNeg() {
    for (;;) {
        co_await sw::WaitForSeconds{kBarTick};
        smooth += kSmoothGrowth;
        sw::Image* fill = barFill();
        if (!fill || fill->fillAmount() < value || fill->fillAmount() < kBarEmpty)
            continue;
        fill->setFillAmount(fill->fillAmount() - smooth);
    }
}

void UIManager::SetObjectDialoge(bool isActive, const std::string& objective) {
    setShown(ObjectiveDialoge, isActive);
    sw::Text* t = objectiveDialogeText.get();
    if (isActive) {
        sw::Time::setTimeScale(0.0f);
        if (t)
            t->setText(objective);
    } else {
        sw::Time::setTimeScale(1.0f);
        if (t)
            t->setText("");
    }
}

void UIManager::GamePause(bool ispause) {
    // The time scale is the raiser's.
    setShown(PauseDialoge, ispause);
}

int UIManager::payFirstCompletion(int level) {
    // Read word by word: a missing or foreign word counts as paid, and the list is written
    // back with exactly ten words.
    assert(level >= 1 && level <= static_cast<int>(GameCompleteMoney.size()));
    const std::string saved = sw::Store::readText(isFristComplete, "");
    std::vector<bool> due = SaveFormats::parseFlags(saved, GameCompleteMoney.size());
    int paid = 0;
    if (due[level - 1]) {
        AdsManager* ads = AdsManager::instance();
        if (!ads) {
            // Without the money keeper nothing can be paid; the reward stays due.
            sw::Log::error("UIManager: no AdsManager to pay the level ", level, " reward");
            return 0;
        }
        paid = GameCompleteMoney[level - 1];
        ads->addMoney(paid);
        due[level - 1] = false;
    }
    const std::string text = SaveFormats::joinFlags(due);
    if (text != saved)
        sw::Store::writeText(isFristComplete, text);
    return paid;
}

void UIManager::GameComplete() {
    if (levelEnded_)
        return;
    levelEnded_ = true;
    const int level = SaveKeys::levelno.read();
    setShown(GameCompleteDialoge, true);
    if (level >= SaveKeys::kCareerLevels)
        setShown(NextLevelButton, false);
    setShown(doubleMoney, AdsManager::videosOffered());

    // Only career levels have a flag and a reward; free mode (and any other number) shows the
    // dialog without one.
    paidReward_ = 0;
    if (level >= 1 && level <= SaveKeys::kCareerLevels)
        paidReward_ = payFirstCompletion(level);
    if (paidReward_ > 0) {
        if (sw::GameObject* m = textMoney.get())
            if (auto* t = m->getComponent<sw::Text>())
                t->setText(std::to_string(paidReward_) + "钞票");
    } else {
        setShown(text, false);
        setShown(textMoney, false);
        setShown(doubleMoney, false);
    }
}

void UIManager::GameFail() {
    if (levelEnded_)
        return;
    levelEnded_ = true;
    setShown(GameFailDialoge, true);
}

void UIManager::TimeUp() {
    // Running out of time is reported as a failure in play; a time-up event, should one come,
    // ends the level with its own dialog.
    if (levelEnded_)
        return;
    levelEnded_ = true;
    setShown(TimeUpDialoge, true);
}

void UIManager::HowToplay(bool isActive) {
    setShown(HowToPlayDialoge, isActive);
}

void UIManager::EnableTool(int index) {
    sw::GameObject* tools = VehicleToolControls.get();
    if (!tools)
        return;
    if (index < 0 || index >= tools->transform().childCount()) {
        sw::Log::warning("UIManager: no tool panel number ", index);
        return;
    }
    tools->child(index)->setActive(true);
}

void UIManager::ShowHelpScreen(bool isActive) {
    setShown(helpScreen, isActive);
}

void UIManager::RateUsActive() {
    setShown(RateUsDialoge, true);
}

void UIManager::RateUsDeactive() {
    setShown(RateUsDialoge, false);
}

void UIManager::doubleManeyHandler() {
    setShown(popManeyPanel, true);
}

void UIManager::getDoubleMoney() {
    EventManager::ClickSoundEvent.raise();
    // The finished level's reward once more, and only if this dialog paid it: a repeated
    // completion, free mode, or a second answer of the host pays nothing.
    if (paidReward_ > 0) {
        if (AdsManager* ads = AdsManager::instance()) {
            ads->addMoney(paidReward_);
            paidReward_ = 0;
        } else {
            sw::Log::error("UIManager: no AdsManager to pay the doubled reward");
        }
    }
    AdsManager::GameEndOpeningCount = std::max(0, AdsManager::GameEndOpeningCount - 1);
    setShown(popManeyPanel, false);
    setShown(doubleMoney, false);
}

}  // namespace game
