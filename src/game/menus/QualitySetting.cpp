/*
 * Steps the saved quality word round a fixed table: Next() reads it, writes its successor and then
 * redraws the label from the save, so the label shows what was stored.
 */
#include "game/menus/QualitySetting.h"

#include <array>

#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {

struct Choice {
    std::string_view setting, caption;
};
constexpr std::array<Choice, 4> kChoices{{
    {"auto", "自动"},
    {"low", "低"},
    {"medium", "中"},
    {"high", "高"},
}};

size_t indexOf(std::string_view setting) {
    for (size_t i = 0; i < kChoices.size(); ++i)
        if (kChoices[i].setting == setting)
            return i;
    return 0;
}

}  // namespace

std::string_view QualitySetting::next(std::string_view setting) {
    // The remainder wraps the last choice: "high" is index 3 and (3 + 1) % 4 = 0, back to "auto".
    // An unknown word counts as index 0 and so steps to "low".
    return kChoices[(indexOf(setting) + 1) % kChoices.size()].setting;
}

std::string_view QualitySetting::caption(std::string_view setting) {
    return kChoices[indexOf(setting)].caption;
}

void QualitySetting::onEnable() {
    refresh();
}

void QualitySetting::Next() {
    EventManager::ClickSoundEvent.raise();
    SaveKeys::quality.write(next(SaveKeys::quality.read()));
    refresh();
}

void QualitySetting::refresh() {
    if (sw::Text* t = label.get())
        t->text = std::string(caption(SaveKeys::quality.read()));
}

}  // namespace game
