// A soak: free mode on the real scenes and the real store, driven by random input (keys,
// axes, the on-screen controls, the camera button) for many frames. The machine must stay on
// the site and the process's memory must stay flat once warmed up. CTest runs a short one;
// by hand, in a build without sanitizers (their allocators keep freed memory a while), for the
// figures in docs/reliability.md:
//   SITEWORK_SOAK_FRAMES=1000000 SITEWORK_SOAK_MAX_GROWTH_KIB=16384
//     build/soak/tests/test_reliability --gtest_filter='Soak.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "GameInProcess.h"
#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/VehicleManager.h"

using reliability::envLong;
using reliability::GameInProcess;
using reliability::residentKiB;

namespace {

// The controls a player uses while driving; pressed and released at random.
bool isDrivingControl(const std::string& path) {
    for (const char* prefix : {"Canvas/DrivingControls/", "Canvas/CameraButton",
                               "Canvas/RecoverButton", "Canvas/OrbitJoystick"})
        if (path.rfind(prefix, 0) == 0)
            return true;
    // Dialogs that stop the game (an objective, a help screen) are closed like a player would.
    return path.ends_with("/OK") || path.ends_with("/Close") || path.ends_with("Cross");
}

}  // namespace

TEST(Soak, FreeModeRandomInputsStayOnTheSiteWithFlatMemory) {
    const long frames = envLong("SITEWORK_SOAK_FRAMES", 1200);
    const long maxGrowthKiB = envLong("SITEWORK_SOAK_MAX_GROWTH_KIB", 65536);
    std::mt19937_64 rng(static_cast<uint64_t>(envLong("SITEWORK_SOAK_SEED", 1)));
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    auto range = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    const char* base = std::getenv("SITEWORK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "soak";
    std::filesystem::remove_all(dir);
    sw::Log::setStderrEnabled(false);
    GameInProcess game(sw::SqliteStore::openInDirectory(dir));
    game.load(3, game::SaveKeys::kFreeModeLevel);

    const std::vector<std::string> keys = {"W",    "S",     "A",     "D", "Up", "Down",
                                           "Left", "Right", "Space", "C", "R",  "Q"};
    const std::vector<std::string> axes = {"Horizontal", "Vertical", "Horizontal2", "Vertical2"};
    std::vector<std::pair<long, std::string>> heldKeys;  // release frame, key
    std::vector<std::pair<long, int>> heldPointers;      // release frame, pointer handle
    std::vector<long> samples;                           // resident KiB, every sampleEvery frames
    const long sampleEvery = std::max(50L, frames / 200);
    long offSite = 0, noVehicle = 0, reloads = 0;
    sw::Vector3 farthest{128.0f, 0.0f, 128.0f};  // from the site's centre
    float farthestDistance = -1.0f;
    for (long f = 0; f < frames; ++f) {
        if (chance(0.05)) {
            const std::string& k = keys[static_cast<size_t>(range(0, int(keys.size()) - 1))];
            if (sw::Input::pressKey(k))
                heldKeys.emplace_back(f + range(1, 240), k);
        }
        if (chance(0.01))
            sw::Input::setAxis(axes[static_cast<size_t>(range(0, int(axes.size()) - 1))],
                               std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng),
                               static_cast<float>(range(1, 180)) / 60.0f);
        if (chance(0.02)) {
            std::vector<std::string> paths = app::StateDump::activeUiPaths();
            std::erase_if(paths, [](const std::string& p) { return !isDrivingControl(p); });
            if (!paths.empty()) {
                const std::string& p = paths[static_cast<size_t>(range(0, int(paths.size()) - 1))];
                if (sw::GameObject* g = sw::GameObject::find(p))
                    if (auto* rt = g->getComponent<sw::RectTransform>())
                        heldPointers.emplace_back(f + range(1, 120),
                                                  sw::Input::pointerDown(rt->screenCenter()));
            }
        }
        std::erase_if(heldKeys, [&](const auto& h) {
            return h.first <= f && (sw::Input::releaseKey(h.second), true);
        });
        std::erase_if(heldPointers, [&](const auto& h) {
            return h.first <= f && (sw::Input::pointerUp(h.second), true);
        });
        game.frames(1);

        // Free mode has no end; if anything took the game elsewhere, go back to it.
        if (game.scene().buildIndex() != 3 ||
            game::SaveKeys::levelno.read() != game::SaveKeys::kFreeModeLevel) {
            ++reloads;
            game.load(3, game::SaveKeys::kFreeModeLevel);
            continue;
        }
        auto* vm = game.scene().findObjectOfType<game::VehicleManager>();
        sw::GameObject* v = vm ? vm->currentVehicle.get() : nullptr;
        if (!v) {
            ++noVehicle;
        } else {
            const sw::Vector3 p = v->transform().position();
            // The site is 256 m square from the world origin.
            if (!(p.x >= 0.0f && p.x <= 256.0f && p.z >= 0.0f && p.z <= 256.0f && p.y > -5.0f))
                ++offSite;
            if (const float d = std::hypot(p.x - 128.0f, p.z - 128.0f); d > farthestDistance) {
                farthestDistance = d;
                farthest = p;
            }
        }
        if (f % sampleEvery == 0)
            samples.push_back(residentKiB());
    }
    sw::Log::setStderrEnabled(true);

    // Flat: after the first fifth (caches, pools, the glyph atlas filling), the resident size
    // at the end is within the allowance of the smallest one seen since.
    ASSERT_GE(samples.size(), 5u);
    const size_t warm = samples.size() / 5;
    const long low = *std::min_element(samples.begin() + long(warm), samples.end());
    const long high = *std::max_element(samples.begin() + long(warm), samples.end());
    const long growth = samples.back() - low;
    std::printf(
        "soak: %ld frames, resident %ld KiB after warm-up, %ld..%ld KiB since, %+ld KiB at the "
        "end; %ld frames off the site (farthest at %.0f, %.0f), %ld without a vehicle, %ld "
        "reloads\n",
        frames, samples[warm], low, high, growth, offSite, farthest.x, farthest.z, noVehicle,
        reloads);
    EXPECT_EQ(offSite, 0);
    EXPECT_EQ(noVehicle, 0);
    EXPECT_LT(growth, maxGrowthKiB);
}
