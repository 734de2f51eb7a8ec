// The host's door into the game under garbage: many random (object, operation, argument)
// messages, among them the protocol's own pairs with malformed arguments. The game must not
// crash, and must end exactly where the same run would end had it received only the messages
// that are listed with a valid argument.

#include <nlohmann/json.hpp>
#include <random>

#include "AdsFixture.h"
#include "engine/core/Scene.h"
#include "game/monetisation/AdEvent.h"

using namespace adstest;
using game::AdsManager;

namespace {

// Stands for the shop: one operation the host may reach and one it may not.
class ShopProbe : public sw::Component {
public:
    std::vector<std::string> skins;  // arguments of haveSkinByGGHandler
    int purchases = 0;               // calls of confirmBuy (never from the host)
    void awake() override {
        defineOperation("haveSkinByGGHandler",
                        [this](const std::string& a) { skins.push_back(a); });
        // Defined so that a message that did get through would leave a count; without a handler it
        // would vanish unnoticed.
        defineOperation("confirmBuy", [this] { ++purchases; });
    }
};

struct Message {
    std::string object, operation, argument;
};

// Object, operation and argument are drawn independently, and then in three messages out of ten
// one of them is replaced by random bytes. The seed fixes the list, so a failing seed can be run
// again with the same standard library.
std::vector<Message> fuzzMessages(unsigned seed, int n) {
    std::mt19937 rng(seed);
    auto pick = [&](const std::vector<std::string>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
    };
    // 0 to 40 bytes of any value, so zero bytes and broken UTF-8 occur in names as well as in
    // arguments.
    auto garbage = [&] {
        std::string s(std::uniform_int_distribution<int>(0, 40)(rng), '\0');
        for (char& c : s)
            c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        return s;
    };
    // Repeated entries raise the odds of a real target: AdsManager is 3 of 16. The list also has
    // objects that do exist but are no target for the host, and near misses in letter case or by a
    // trailing space.
    const std::vector<std::string> objects = {"AdsManager",
                                              "AdsManager",
                                              "AdsManager",
                                              "ShopManager",
                                              "SignManager",
                                              "ModeSelection",
                                              "LevelSelectionScript",
                                              "Generic_UI_Controllers",
                                              "UIManager",
                                              "CreateAD",
                                              "Canvas",
                                              "Canvas/FreeCoins",
                                              "Canvas/FreeCoins/Button",
                                              "adsmanager",
                                              "AdsManager ",
                                              ""};
    const std::vector<std::string> operations = {"setGGType",
                                                 "setGGType",
                                                 "setMoreType",
                                                 "setMoreType",
                                                 "setToast",
                                                 "addCoinsHandler",
                                                 "addCoinsUnLimitedHandler",
                                                 "addTimeHandler",
                                                 "setTimeOne",
                                                 "haveSkinByGGHandler",
                                                 "doubleSignClickHandler",
                                                 "UnLockClickHandler",
                                                 "getDoubleMoney",
                                                 "confirmBuy",
                                                 "getgg",
                                                 "Banner",
                                                 "showGG",
                                                 "addMoney",
                                                 "VideoAd",
                                                 "exitgame",
                                                 "awake",
                                                 "update",
                                                 "SetGGType",
                                                 ""};
    // The numbers sit on both sides of the int range: 2147483647 fits and 2147483648 does not. The
    // explicit length keeps the zero byte after the 1, which a plain literal would lose, and the
    // 300 sevens exceed the 256 bytes that validListed allows.
    const std::vector<std::string> arguments = {"",
                                                "0",
                                                "1",
                                                "2",
                                                "3",
                                                "6",
                                                "8",
                                                "-1",
                                                "+2",
                                                " 1",
                                                "1 ",
                                                "1.0",
                                                "0x1",
                                                "2147483647",
                                                "2147483648",
                                                "-2147483649",
                                                "１",
                                                "三",
                                                "1\n",
                                                std::string("1\0", 2),
                                                std::string(300, '7'),
                                                "AdsManager",
                                                "null",
                                                "1e3"};
    std::vector<Message> out;
    for (int i = 0; i < n; ++i) {
        Message m{pick(objects), pick(operations), pick(arguments)};
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0:
                m.object = garbage();
                break;
            case 1:
                m.operation = garbage();
                break;
            case 2:
                m.argument = garbage();
                break;
            default:
                break;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// What a listed message with a valid argument may do: the pair is in the protocol, and the
// operations that read a number get one.
bool validListed(const Message& m) {
    // The length limit holds for every operation, even those that ignore their argument:
    // addCoinsHandler with 300 sevens does not count as valid.
    if (!sw::HostBridge::isRoute(m.object, m.operation) || m.argument.size() > 256)
        return false;
    if (m.operation == "setGGType" || m.operation == "setMoreType")
        return AdsManager::parseDecimal(m.argument).has_value();
    // An unknown setToast id passes as valid here. That does not upset the comparison, because
    // both runs then receive it and it shows nothing.
    return true;
}

// Holds copies only, so a result can be compared after the engine and store it came from are gone.
struct Outcome {
    nlohmann::json state;
    std::vector<std::string> toasts;
    std::vector<Call> calls;
    std::vector<std::string> skins;
    int purchases = 0;
};

struct HostFuzz : AdsFixture {
    // Plays the messages into a new game with its own store and returns what is left at the end.
    // With onlyValid set, the messages that validListed rejects are left out but their frames
    // still run.
    Outcome run(const std::vector<Message>& messages, bool onlyValid) {
        calls.clear();
        resetClassState();
        AdsManager::clock = [this] { return nowTicks; };
        sw::ScopedStore fresh(std::make_unique<sw::MemoryStore>());
        // Filled in while startGame builds the scene, and good only until engine.reset(), so the
        // probe's records are copied out before that.
        ShopProbe* shop = nullptr;
        startGame([&](sw::Scene& s) {
            shop = &s.createObject("ShopManager").addComponent<ShopProbe>();
            sw::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<sw::RectTransform>();
            canvas.addComponent<sw::Canvas>();
            game::FreeCoinsButton::build(s, canvas, "FreeCoins", {1, 1}, {-110, -80});
        });
        for (const Message& m : messages) {
            if (!onlyValid || validListed(m))
                sw::HostBridge::post({m.object, m.operation, m.argument});
            // Runs even when the message was skipped. Both runs thus have the same number of
            // frames, and cool-downs and banner timers started by valid messages fall on the same
            // frame in each.
            frame();
        }
        runSeconds(3.0f);  // let timers the messages started run out
        Outcome o;
        nlohmann::json saved = nlohmann::json::object();
        for (const sw::StoreEntry& e : sw::Store::entries())
            std::visit([&](const auto& v) { saved[e.key] = v; }, e.value);
        // Takes in the saved data and the class-wide values as well as the scene, so a message
        // that changed something without a toast or a host call still shows up. The object count
        // catches anything created or destroyed on the side.
        o.state = {{"store", saved},
                   {"ggType", AdsManager::ggType},
                   {"moreType", AdsManager::moreType},
                   {"isGGShow", AdsManager::isGGShow},
                   {"counters",
                    {AdsManager::SignOpeningCount, AdsManager::ShopOpeningCount,
                     AdsManager::MissionOpeningCount, AdsManager::PasuedOpeningCount,
                     AdsManager::GameEndOpeningCount, AdsManager::LevelPanelOpeningCount}},
                   {"freeCoinsTime", ads().FreeCoinsTime},
                   {"timeScale", sw::Time::timeScale()},
                   {"times", game::LevelManager::times},
                   {"countdownShown", find("Canvas/FreeCoins")->activeSelf()},
                   {"objects", engine->scenes().activeScene()->objects().size() +
                                   engine->scenes().persistentScene().objects().size()}};
        o.toasts = sw::Toasts::takeShown();
        o.calls = calls;
        o.skins = shop->skins;
        o.purchases = shop->purchases;
        // The engine goes while the store made for this run is still in place; that one is
        // released only when the function returns.
        engine.reset();
        return o;
    }
};

TEST_F(HostFuzz, GarbageChangesNothingBeyondTheValidListedMessages) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Long enough for valid messages to turn up by chance: addCoinsHandler sent to AdsManager
        // is 3 in 16 times 1 in 24, with both names left alone 8 times in 10, which makes about 9
        // in 1500.
        const std::vector<Message> messages = fuzzMessages(seed, 1500);
        const Outcome fuzzed = run(messages, false);
        const Outcome valid = run(messages, true);
        EXPECT_EQ(fuzzed.state, valid.state);
        EXPECT_EQ(fuzzed.toasts, valid.toasts);
        EXPECT_EQ(fuzzed.calls, valid.calls);
        EXPECT_EQ(fuzzed.skins, valid.skins);
        // Checked against 0 and not against the other run: validListed asks the same isRoute as
        // the game, so a route wrongly opened to confirmBuy would raise both counts alike and the
        // comparison would not notice.
        EXPECT_EQ(fuzzed.purchases, 0);
        // The run did something: the comparison is not between two idle games.
        EXPECT_GT(valid.state["store"]["coin1"].get<int>(), 0);
        EXPECT_FALSE(valid.skins.empty());
    }
}

TEST_F(HostFuzz, MalformedArgumentsOfListedMessagesChangeNothing) {
    // The baseline gets no messages and so runs 26 frames fewer than the second run. That does no
    // harm, as the clock stands still and both runs go on past the two-second mark at which the
    // host is asked for its mode.
    const Outcome before = run({}, false);
    std::vector<Message> bad;
    for (const char* op : {"setGGType", "setMoreType"})
        for (const char* arg : {"", "x", " 1", "1 ", "1.5", "0x2", "１", "2147483648", "--1"})
            bad.push_back({"AdsManager", op, arg});
    // These ids are refused by the toast code itself, not by the number reader, so the proof is
    // that no toast appears.
    for (const char* arg : {"", "0", "8", "06", "1 ", "-1", "x"})
        bad.push_back({"AdsManager", "setToast", arg});
    // Made of digits only, so it is the length and the size of the number, not a stray character,
    // that rule it out.
    bad.push_back({"AdsManager", "setGGType", std::string(300, '1')});  // too long to read
    const Outcome after = run(bad, false);
    EXPECT_EQ(after.state, before.state);
    EXPECT_TRUE(after.toasts.empty());
    EXPECT_EQ(after.calls, before.calls);
}

}  // namespace
