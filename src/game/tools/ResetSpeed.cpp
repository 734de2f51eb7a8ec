/*
 * Turns the text arguments of animation events into writes on an animator. Registration in awake
 * binds each operation name to a lambda that parses the text and calls the member of the same
 * name, and those members share one helper for the write.
 */
#include "game/tools/ResetSpeed.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/tools/ExcavatorScript.h"

namespace game {

namespace {
// An animation event's argument as the position number; a bad one is logged and reads 0.
int positionArg(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: from_chars stops at the first character that doesn't fit, so "2x"
    // would pass as 2 without the end check, while empty text fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        sw::Log::warning("ResetSpeed: position \"", text, "\" is not a number");
        return 0;
    }
    return v;
}
}  // namespace

void ResetSpeed::awake() {
    defineOperation("BigArmPosition",
                    [this](const std::string& a) { BigArmPosition(positionArg(a)); });
    defineOperation("SmallArmPosition",
                    [this](const std::string& a) { SmallArmPosition(positionArg(a)); });
    defineOperation("ShovelPosition",
                    [this](const std::string& a) { ShovelPosition(positionArg(a)); });
}

// Without a script or an animator the event is dropped.
void ResetSpeed::stop(const char* position, const char* speed, int pos) {
    ExcavatorScript* e = excav.get();
    sw::Animator* a = e ? e->anim.get() : nullptr;
    if (!a)
        return;
    a->setInteger(position, pos);
    a->setFloat(speed, 0.0f);
}

void ResetSpeed::BigArmPosition(int pos) {
    stop("BigArmPosition", "BigArmSpeed", pos);
}
void ResetSpeed::SmallArmPosition(int pos) {
    stop("SmallArmPosition", "SmallArmSpeed", pos);
}
void ResetSpeed::ShovelPosition(int pos) {
    stop("ShovelPosition", "ShovelSpeed", pos);
}

}  // namespace game
