// Seeded random drivers for the two doors outside input comes through: QA script lines and host
// messages. They must never crash the game or trip the sanitizers, and the game must still play
// afterwards. CTest runs a short count; by hand, for the figures in docs/reliability.md:
//   SITEWORK_FUZZ_LINES=100000 SITEWORK_FUZZ_ACTIONS=20000 SITEWORK_FUZZ_HOST=1000000
//     build/check/tests/test_reliability --gtest_filter='Fuzz.*'
// (SITEWORK_FUZZ_SEED picks another sequence.)

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "GameInProcess.h"
#include "app/QaRunner.h"
#include "app/QaScript.h"
#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/vehicle/VehicleManager.h"

using nlohmann::json;
using reliability::envLong;
using reliability::GameInProcess;

namespace {

// Every draw comes from one generator, so a seed repeats a run only while the calls keep their
// order. Adding or removing a single draw changes everything generated after it.
class Random {
public:
    explicit Random(uint64_t seed) : rng_(seed) {}
    // Both ends are included, and lo must not be above hi.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The list must not be empty, since the range would then be 0 to -1. The result refers into
    // the list, so it is good only as long as the list lives.
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(range(0, static_cast<int>(v.size()) - 1))];
    }
    // The length runs from 0 to maxLength, and a byte may take any value, NUL and newline
    // included; scriptLine blanks the newlines out later.
    std::string bytes(int maxLength) {
        std::string s(static_cast<size_t>(range(0, maxLength)), '\0');
        for (char& c : s)
            c = static_cast<char>(range(0, 255));
        return s;
    }
    // Texts a hostile source likes: numbers at and past every limit, signs, exponents, blanks,
    // control bytes, other scripts, long runs.
    std::string text() {
        // The integers straddle the 32-bit limits: 2147483647 still fits an int, while 2147483648
        // and -2147483649 are each one too far. The last two entries are names the script and host
        // generators also use, so a random text can hit a real target.
        static const std::vector<std::string> pool = {"",
                                                      "0",
                                                      "1",
                                                      "-1",
                                                      "7",
                                                      "8",
                                                      "31",
                                                      "2147483647",
                                                      "2147483648",
                                                      "-2147483649",
                                                      "99999999999999999999",
                                                      "1e308",
                                                      "-1e308",
                                                      "nan",
                                                      "inf",
                                                      "0x10",
                                                      " 1",
                                                      "1 ",
                                                      "+1",
                                                      "1.5",
                                                      "true",
                                                      "null",
                                                      "钞票",
                                                      "\xe2\x80\xae",
                                                      "\xff\xfe",
                                                      "%s%n",
                                                      "../../etc/passwd",
                                                      "'); DROP TABLE store; --",
                                                      "AdsManager",
                                                      "Canvas/ObjectiveDialoge/OK"};
        // The four kinds are equally likely: a pool entry, an int from the full range, up to 24
        // raw bytes, or one character repeated up to 400 times.
        switch (range(0, 3)) {
            case 0:
                return pick(pool);
            case 1:
                return std::to_string(
                    range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            case 2:
                return bytes(24);
            default:
                return std::string(static_cast<size_t>(range(0, 400)),
                                   pick(pool).empty() ? 'x' : pick(pool)[0]);
        }
    }
    // Covers the ways a JSON number can fail to fit its reader: a fraction where an integer is
    // wanted, 1e300, which a double holds and a float cannot, negative zero, and the largest
    // signed and unsigned 64-bit integers. The last case, 0 to 3, gives ordinary short durations.
    json number() {
        switch (range(0, 6)) {
            case 0:
                return range(-5, 200);
            case 1:
                return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
            case 2:
                return 1e300;
            case 3:
                return -0.0;
            case 4:
                return std::numeric_limits<int64_t>::max();
            case 5:
                return std::numeric_limits<uint64_t>::max();
            default:
                return std::uniform_real_distribution<double>(0.0, 3.0)(rng_);
        }
    }

private:
    std::mt19937_64 rng_;
};

// scriptLine adds further fields for eight of these; dump, quit, jump and CLICK go out with only a
// time and a name.
const std::vector<std::string> kActions = {"click", "press", "release",    "key",  "axis", "host",
                                           "save",  "dump",  "screenshot", "quit", "jump", "CLICK"};
const std::vector<std::string> kKeys = {"W",  "A",    "S",     "D",    "Space", "C",   "Escape",
                                        "Up", "Left", "Right", "Down", "F11",   "F12", "Q",
                                        "R",  "I",    "K",     "M",    "Tab",   "",    "NoKey"};
const std::vector<std::string> kAxes = {
    "Horizontal",        "Vertical", "Horizontal1", "Vertical1", "Horizontal2", "Vertical2",
    "Mouse ScrollWheel", "",         "NoSuchAxis"};

// One script line: mostly well-formed actions with hostile values, else mutated or raw bytes.
std::string scriptLine(Random& r, const std::vector<std::string>& paths) {
    // Four lines in five get a time of 0, 0.25, 0.5 or 0.75 s, short enough for the running-game
    // test to reach them within its frames.
    json j;
    j["at"] = r.chance(0.8) ? json(r.range(0, 3) * 0.25) : r.number();
    j["do"] = r.pick(kActions);
    // Copied out here because the "do" field may be erased further down.
    const std::string kind = j["do"];
    // The emptiness test guards pick, which needs at least one entry; a scene without active UI
    // paths falls back to random text.
    if (kind == "click" || kind == "press" || kind == "release" || kind == "screenshot")
        j["path"] = r.chance(0.7) && !paths.empty() ? r.pick(paths) : r.text();
    if (kind == "key") {
        j["key"] = r.pick(kKeys);
        j["for"] = r.number();
    }
    if (kind == "axis") {
        j["name"] = r.pick(kAxes);
        j["value"] = r.number();
        j["for"] = r.number();
    }
    // Object and operation are drawn separately, so about one host line in four carries both fixed
    // names and the rest miss on at least one.
    if (kind == "host") {
        j["object"] = r.chance(0.5) ? std::string("AdsManager") : r.text();
        j["op"] = r.chance(0.5) ? std::string("setGGType") : r.text();
        j["arg"] = r.text();
    }
    if (kind == "save") {
        j["key"] = r.chance(0.5) ? std::string("coin1") : r.text();
        // Type 3 matches no branch, which leaves a save without any value.
        const int type = r.range(0, 3);
        if (type == 0)
            j["int"] = r.number();
        else if (type == 1)
            j["float"] = r.number();
        else if (type == 2)
            j["text"] = r.text();
    }
    if (r.chance(0.05))
        j.erase(r.chance(0.5) ? "at" : "do");
    // The fields can hold bytes that are not valid UTF-8, on which a default dump throws; the
    // replace handler writes a substitute character instead. Raw bytes therefore reach the parser
    // only through the mutations below.
    std::string line = j.dump(-1, ' ', false, json::error_handler_t::replace);
    line = [&] {
        // Cases 4 to 9 fall to the default, so six lines in ten pass unchanged.
        switch (r.range(0, 9)) {
            case 0: {  // bytes flipped, cut, or dropped in
                for (int n = r.range(1, 4); n > 0 && !line.empty(); --n)
                    line[static_cast<size_t>(r.range(0, static_cast<int>(line.size()) - 1))] =
                        static_cast<char>(r.range(0, 255));
                return line;
            }
            case 1:
                return line.substr(0,
                                   static_cast<size_t>(r.range(0, static_cast<int>(line.size()))));
            case 2:
                return r.bytes(200);
            case 3: {  // nesting, now and then as deep as a line allows
                // At full depth the line is 64000 characters, 32000 brackets each way. That comes
                // up in one line of 200, about ten times in a run of 2000.
                const int depth = r.chance(0.05) ? 32000 : r.range(1, 64);
                return std::string(static_cast<size_t>(depth), '[') +
                       std::string(static_cast<size_t>(depth), ']');
            }
            default:
                return line;
        }
    }();
    // One line: a newline inside would make it two.
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    return line;
}

// Host messages: the protocol's routes with hostile arguments, near-miss names, and garbage.
sw::HostMessage hostMessage(Random& r, const std::vector<sw::HostMessage>& known) {
    sw::HostMessage m;
    // Half the messages take a real route, a fifth an operation found in the scene, and the rest
    // are random in all three parts. With nothing in known, its fifth joins the random ones.
    const int kind = r.range(0, 9);
    if (kind < 5) {
        const sw::HostRoute& route = sw::HostBridge::kRoutes[static_cast<size_t>(
            r.range(0, static_cast<int>(std::size(sw::HostBridge::kRoutes)) - 1))];
        m = {std::string(route.object), std::string(route.operation), r.text()};
    } else if (kind < 7 && !known.empty()) {
        m = r.pick(known);  // an operation a scene defines but the host may not call
        m.argument = r.text();
    } else {
        m = {r.text(), r.text(), r.text()};
    }
    // Applied last, so an overlong argument can land on any of the three kinds.
    if (r.chance(0.02))
        m.argument = std::string(static_cast<size_t>(r.range(250, 5000)), 'x');
    return m;
}

}  // namespace

// Each line is parsed alone, then again within a batch of 50. An accepted line must yield only
// finite times in range, and a refused one must name its line in the error.
TEST(Fuzz, ScriptLinesNeverCrashTheParser) {
    const long lines = envLong("SITEWORK_FUZZ_LINES", 2000);
    Random r(static_cast<uint64_t>(envLong("SITEWORK_FUZZ_SEED", 1)));
    sw::Log::setStderrEnabled(false);
    const std::vector<std::string> paths = {"Canvas/ObjectiveDialoge/OK",
                                            "Canvas/DrivingControls/Race", "Canvas"};
    long parsed = 0, refused = 0;
    std::string batch;
    for (long i = 0; i < lines; ++i) {
        const std::string line = scriptLine(r, paths);
        std::string error;
        if (auto script = app::QaScript::parse(line, error)) {
            ++parsed;
            for (const auto& a : script->actions()) {
                // Values such as 1e300 or a negative time must have been refused or brought into
                // range by now; the runner is handed these fields as they are.
                ASSERT_TRUE(std::isfinite(a.at) && a.at >= 0.0 &&
                            a.at <= app::QaScript::kMaxSeconds);
                ASSERT_TRUE(std::isfinite(a.duration) && a.duration >= 0.0f);
            }
        } else {
            ++refused;
            ASSERT_EQ(error.rfind("script line 1:", 0), 0u) << error;
        }
        // Whole scripts too: the first bad line is named.
        batch += line + "\n";
        // The batch closes at i = 49, 99 and so on, 40 times in 2000 lines. The bad line may be
        // any of the 50, so only the prefix is checked.
        if (i % 50 == 49) {
            std::string batchError;
            if (!app::QaScript::parse(batch, batchError)) {
                ASSERT_EQ(batchError.rfind("script line ", 0), 0u) << batchError;
            }
            batch.clear();
        }
    }
    sw::Log::setStderrEnabled(true);
    std::printf("script fuzz: %ld lines, %ld parsed, %ld refused\n", lines, parsed, refused);
    // Both outcomes must pass a tenth, over 200 each in 2000 lines; a generator that drifted to
    // all good or all bad lines would leave half the checks above idle.
    EXPECT_GT(parsed, lines / 10);
    EXPECT_GT(refused, lines / 10);
}

// Scripts of well-formed actions with hostile values played on the running game: the runner
// stops at the first action it cannot perform, and the game plays on.
TEST(Fuzz, ScriptActionsOnTheRunningGame) {
    const long lines = envLong("SITEWORK_FUZZ_ACTIONS", 300);
    // The offset gives this test its own sequence under a shared seed setting: seed 1 becomes 8
    // here and 14 in the host test.
    Random r(static_cast<uint64_t>(envLong("SITEWORK_FUZZ_SEED", 1)) + 7);
    sw::Log::setStderrEnabled(false);
    GameInProcess game;
    long played = 0, runs = 0;
    while (played < lines) {
        // A fresh scene every few scripts (a load is the costly part).
        if (runs % 6 == 0 || !game.engine().scenes().activeScene()) {
            game.load(r.chance(0.3) ? r.range(0, 2) : 3, r.pick(std::vector<int>{1, 2, 4, 7, 31}));
            game.frames(2);
        }
        // Read anew for every script, because the active UI changes with the scene and with what
        // earlier scripts pressed.
        const std::vector<std::string> paths = app::StateDump::activeUiPaths();
        std::string text;
        const int count = r.range(5, 60);
        for (int i = 0; i < count; ++i) {
            std::string line = scriptLine(r, paths);
            std::string error;
            // Only lines that parse alone are kept, which is why the joined script is asserted to
            // parse as a whole.
            if (app::QaScript::parse(line, error))
                text += line + "\n";
        }
        std::string error;
        auto script = app::QaScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        // Counts the actions handed over, not those performed: the runner may stop at the first.
        played += static_cast<long>(script->actions().size());
        app::QaRunner runner(*script, "", [](const std::string&) { return false; });
        game.engine().addHooks(&runner);
        // Times were kept short above; a long "at" just waits past the frames given here.
        for (int f = 0; f < 60 && !runner.done() && !runner.failed(); ++f)
            game.frames(1, 0.05f);
        // The runner is local to this pass while the engine lives on, so it must be unhooked
        // before it goes out of scope.
        game.engine().removeHooks(&runner);
        runner.finish();
        ++runs;
    }
    sw::Log::setStderrEnabled(true);
    std::printf("script action fuzz: %ld actions in %ld runs\n", played, runs);
    // The game still plays: level 1 loads with its truck.
    game.load(3, 1);
    game.frames(5);
    auto* vm = game.scene().findObjectOfType<game::VehicleManager>();
    ASSERT_NE(vm, nullptr);
    EXPECT_NE(vm->currentVehicle.get(), nullptr);
}

TEST(Fuzz, HostMessagesNeverCrashTheGame) {
    const long messages = envLong("SITEWORK_FUZZ_HOST", 10000);
    Random r(static_cast<uint64_t>(envLong("SITEWORK_FUZZ_SEED", 1)) + 13);
    sw::Log::setStderrEnabled(false);
    GameInProcess game;
    long posted = 0, delivered = 0;
    const std::vector<std::pair<int, int>> scenes = {{0, 0}, {1, 0}, {2, 0}, {3, 1},
                                                     {3, 3}, {3, 7}, {3, 8}, {3, 31}};
    while (posted < messages) {
        const auto& [index, level] = r.pick(scenes);
        game.load(index, level);
        game.frames(1);
        // Operations the scene defines (addressed by name and by path), for near misses.
        std::vector<sw::HostMessage> known;
        // The list is made once per load and not refreshed, so an object that disappears during
        // the frames leaves its name behind as one more miss. The persistent scene is walked too,
        // as its objects are not in the active one.
        for (sw::Scene* scene :
             {game.engine().scenes().activeScene(), &game.engine().scenes().persistentScene()})
            for (const auto& object : scene->objects())
                for (const auto& c : object->components())
                    for (const std::string& op : c->operationNames())
                        known.push_back({r.chance(0.5) ? object->name() : object->path(), op, ""});
        // The total is tested once per frame, not per message, so a run can overshoot by up to 59:
        // 10000 asked for may end at 10059.
        for (int f = r.range(10, 200); f > 0 && posted < messages; --f) {
            for (int n = r.range(0, 60); n > 0; --n, ++posted)
                sw::HostBridge::post(hostMessage(r, known));
            // Delivery comes before the frame, so the frame runs on whatever state the messages
            // left.
            delivered += sw::HostBridge::deliver();
            // One frame in ten lasts 0.3 s instead of a sixtieth, mixing long stalls in with the
            // messages.
            game.frames(1, r.chance(0.1) ? 0.3f : 1.0f / 60.0f);
        }
    }
    sw::Log::setStderrEnabled(true);
    std::printf("host fuzz: %ld messages posted, %ld reached an operation\n", posted, delivered);
    // Without this, a bridge that turned every message away would pass the test.
    EXPECT_GT(delivered, 0);
    // Money and counters stay in their domains, and the game still plays.
    EXPECT_GE(game::SaveKeys::coin1.read(), 0);
    // The load uses the same game that took all the messages, so state they left behind would show
    // here.
    game.load(3, 1);
    game.frames(5);
    auto* vm = game.scene().findObjectOfType<game::VehicleManager>();
    ASSERT_NE(vm, nullptr);
    EXPECT_NE(vm->currentVehicle.get(), nullptr);
}
