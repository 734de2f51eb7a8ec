/*
 * Steps a real Engine frame by frame and checks the order of component call-backs, when
 * activation, destruction and scene loads take effect, and what lookups by name, path, tag and
 * type return. Tests that care about order attach Recorders which write to the fixture's one
 * Journal, then compare it with an exact list, so an extra or misplaced call fails just as a
 * missing one does. Loading a scene wakes its objects before the first frame; Start and the update
 * passes need engine.frame. Tests clear the journal once setup is done, to compare only the calls
 * that follow.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace sw;
using V = std::vector<std::string>;

namespace {

struct Fixture : ::testing::Test {
    Journal j;  // outlives the engine, whose shutdown still records OnDisable/OnDestroy
    Engine engine;
    // Loads at once instead of waiting for a frame end, so on return the builder has run, active
    // objects are awake, and pointers it stored in the test's locals are set.
    Scene& load(std::function<void(Scene&)> build) {
        engine.scenes().registerScene(0, "Test", std::move(build));
        engine.scenes().loadSceneNow(0);
        return *engine.scenes().activeScene();
    }
};

}  // namespace

TEST_F(Fixture, SceneStartAwakesAndEnablesInSceneOrderThenStartsBeforeFirstUpdate) {
    load([&](Scene& s) {
        s.createObject("a").addComponent<Recorder>(j, "a");
        s.createObject("b").addComponent<Recorder>(j, "b");
    });
    // Waking goes object by object: a gets both calls before b gets its first. The per-frame
    // passes below go the other way, one phase over all components before the next phase.
    EXPECT_EQ(j.lines, (V{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    j.lines.clear();
    engine.frame(0.02f);
    // One 0.02 s frame holds exactly one fixed step; Start for all precedes any step.
    EXPECT_EQ(j.lines, (V{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                          "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Fixture, InactiveObjectAwakesOnlyWhenFirstActivated) {
    GameObject* parent = nullptr;
    load([&](Scene& s) {
        parent = &s.createObject("parent");
        parent->setActive(false);
        // The child's own flag stays on; only the parent holds it back. Passing false keeps the
        // three update calls out of the journal.
        s.createObject("child", parent).addComponent<Recorder>(j, "c", false);
    });
    engine.frame(0.02f);
    EXPECT_TRUE(j.lines.empty());
    // Activation runs Awake and OnEnable inside setActive itself, while Start waits for the next
    // frame.
    parent->setActive(true);
    EXPECT_EQ(j.of("c"), (V{"Awake", "OnEnable"}));
    engine.frame(0.02f);
    EXPECT_EQ(j.of("c"), (V{"Awake", "OnEnable", "Start"}));
}

TEST_F(Fixture, DisablingParentDisablesChildrenAndReenablingCallsOnEnableOnce) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    load([&](Scene& s) {
        parent = &s.createObject("parent");
        child = &s.createObject("child", parent);
        child->addComponent<Recorder>(j, "c", false);
    });
    engine.frame(0.02f);
    // Drops Awake, OnEnable and Start, so that the final list holds only what the switching below
    // causes.
    j.lines.clear();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Deactivating the child too changes nothing more: it is already inactive in the hierarchy.
    child->setActive(false);
    // Sets the child's own flag while the parent is still off, so no call comes from here. The
    // single OnEnable comes from the parent's activation on the next line; had the child's flag
    // stayed off, it would not come at all.
    child->setActive(true);
    parent->setActive(true);
    EXPECT_EQ(j.lines, (V{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(Fixture, ComponentEnabledFlagGatesUpdatesAndStart) {
    Recorder* r = nullptr;
    load([&](Scene& s) {
        r = &s.createObject("a").addComponent<Recorder>(j, "a");
        // Runs inside the builder, before the scene wakes its objects. That is why the journal
        // holds Awake alone, without an OnEnable and OnDisable pair.
        r->setEnabled(false);
    });
    EXPECT_EQ(j.of("a"), (V{"Awake"}));  // Awake runs for a disabled component on an active object
    engine.frame(0.02f);
    EXPECT_EQ(j.of("a"), (V{"Awake"}));
    r->setEnabled(true);
    engine.frame(0.02f);
    EXPECT_EQ(j.of("a"), (V{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

// The killer comes first in the scene and asks for the destroy in its Update, after Start has run
// for all. The victim is therefore started and torn down within the same frame.
TEST_F(Fixture, DestroyIsDeferredToFrameEndAndSkipsFurtherCalls) {
    class Killer : public Component {
    public:
        GameObject* victim = nullptr;
        void update() override {
            if (victim)
                gameObject().scene().destroy(*victim);
            // Forgetting the pointer makes the request once only. The object is freed at the frame
            // end, so a later update must not pass it on again.
            victim = nullptr;
        }
    };
    GameObject* victim = nullptr;
    load([&](Scene& s) {
        auto& k = s.createObject("killer").addComponent<Killer>();
        victim = &s.createObject("victim");
        victim->addComponent<Recorder>(j, "v", false);
        s.createObject("victimChild", victim).addComponent<Recorder>(j, "vc", false);
        k.victim = victim;
    });
    // The raw pointer dangles once the frame has run; the Ref reads as null instead, which makes
    // it the one to check.
    Ref<GameObject> ref(victim);
    engine.frame(0.02f);
    EXPECT_EQ(ref.get(), nullptr);
    // Teardown covers the whole subtree in two passes, parent before child in each: every
    // OnDisable comes before the first OnDestroy. A handler in OnDisable can thus still reach the
    // other objects being destroyed.
    EXPECT_EQ(j.lines, (V{"v.Awake", "v.OnEnable", "vc.Awake", "vc.OnEnable", "v.Start", "vc.Start",
                          "v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
    EXPECT_EQ(engine.scenes().activeScene()->find("victimChild"), nullptr);
}

TEST_F(Fixture, ComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Scene& s = load([](Scene&) {});
    engine.frame(0.02f);
    GameObject& g = s.createObject("late");
    g.addComponent<Recorder>(j, "late", false);
    // With the scene already running, addComponent itself makes both calls. Start is left to the
    // next frame.
    EXPECT_EQ(j.lines, (V{"late.Awake", "late.OnEnable"}));
    engine.frame(0.02f);
    EXPECT_EQ(j.lines, (V{"late.Awake", "late.OnEnable", "late.Start"}));
}

// The per-frame passes skip components without per-frame hooks and keep their list of the
// others current: components added after many frames are reached, destroyed ones drop out,
// scene order holds.
TEST_F(Fixture, PerFrameHooksReachLateComponentsAndDropDestroyedOnesInSceneOrder) {
    // Overrides no hook, so the per-frame passes have nothing to call on it. It sits between and
    // beside the Recorders to show that skipping it does not disturb their order.
    struct Idle : Component {};
    GameObject* first = nullptr;
    Scene& s = load([&](Scene& s) {
        first = &s.createObject("a");
        first->addComponent<Recorder>(j, "a");
        s.createObject("idle").addComponent<Idle>();
    });
    // Lets the passes settle on a list holding only a, so that b below has to be added to a list
    // already in use.
    for (int i = 0; i < 3; ++i)
        engine.frame(0.02f);
    GameObject& late = s.createObject("b");
    late.addComponent<Idle>();
    late.addComponent<Recorder>(j, "b");
    j.lines.clear();
    engine.frame(0.02f);
    // Only b gets Start, since a had its own in the first frame. In each phase a still precedes b,
    // following the scene order.
    EXPECT_EQ(j.lines, (V{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                          "a.LateUpdate", "b.LateUpdate"}));
    s.destroy(*first);
    // Carries out the destroy. What this frame records is cleared, and the frame after it must
    // reach b alone.
    engine.frame(0.02f);
    j.lines.clear();
    engine.frame(0.02f);
    EXPECT_EQ(j.lines, (V{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(Fixture, SceneLoadIsDeferredDisablesAllThenDestroysAndKeepsPersistentObjects) {
    engine.scenes().registerScene(0, "First", [&](Scene& s) {
        s.createObject("a").addComponent<Recorder>(j, "a", false);
        s.createObject("b").addComponent<Recorder>(j, "b", false);
        GameObject& keep = s.createObject("Keep");
        keep.addComponent<Recorder>(j, "keep", false);
    });
    engine.scenes().registerScene(
        1, "Second", [&](Scene& s) { s.createObject("c").addComponent<Recorder>(j, "c", false); });
    // Two scenes are registered here, so the fixture's load, which registers one under index 0,
    // does not fit.
    engine.scenes().loadSceneNow(0);
    // Has to come before the scene change, while Keep still belongs to the scene about to be torn
    // down.
    engine.scenes().dontDestroyOnLoad(*GameObject::find("Keep"));
    engine.frame(0.02f);
    j.lines.clear();

    engine.scenes().loadScene("Second");
    EXPECT_EQ(engine.scenes().activeScene()->name(), "First");  // not before the frame end
    engine.frame(0.02f);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Second");
    EXPECT_EQ(engine.scenes().activeScene()->buildIndex(), 1);
    // The old scene is disabled in full, then destroyed in full, and only then does the new one
    // wake. No "keep" line appears: the persistent object is neither disabled nor woken again by
    // the change.
    EXPECT_EQ(j.lines, (V{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.Awake",
                          "c.OnEnable"}));
    ASSERT_NE(GameObject::find("Keep"), nullptr);
    EXPECT_EQ(GameObject::find("a"), nullptr);

    LogCapture log;
    // A failed request must leave the current scene in place, even after the frame end where a
    // valid one would take effect.
    engine.scenes().loadScene(7);  // unknown: logged and ignored
    engine.frame(0.02f);
    EXPECT_TRUE(log.contains("no scene with build index 7"));
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Second");
}

TEST_F(Fixture, FindByNamePathAndTagSeeActiveObjectsOnly) {
    load([&](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        GameObject& dialog = s.createObject("Dialog", &canvas);
        GameObject& ok = s.createObject("OK", &dialog);
        ok.setTag("parking");
        GameObject& hidden = s.createObject("Hidden", &canvas);
        hidden.setActive(false);
        // Inner is active by its own flag but lies under an inactive parent, so the global lookups
        // must miss it by name as well as by path.
        s.createObject("Inner", &hidden);
    });
    Scene& s = *engine.scenes().activeScene();
    EXPECT_EQ(s.createObject("x").tag(), "Untagged");
    ASSERT_NE(GameObject::find("Canvas/Dialog/OK"), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/Dialog/OK")->path(), "Canvas/Dialog/OK");
    EXPECT_EQ(GameObject::findWithTag("parking")->name(), "OK");
    EXPECT_EQ(GameObject::find("Inner"), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/Hidden/Inner"), nullptr);
    // Child lookups by name and index find inactive children too.
    GameObject* canvas = GameObject::find("Canvas");
    EXPECT_EQ(canvas->child("Hidden/Inner")->name(), "Inner");
    // Indexes follow the order of creation: Dialog is 0, Hidden is 1.
    EXPECT_EQ(canvas->child(1)->name(), "Hidden");
    // Counts direct children only, inactive ones included. OK and Inner lie one level deeper and
    // do not count.
    EXPECT_EQ(canvas->transform().childCount(), 2);

    // Paths keep up with the hierarchy after lookups: a root made later, a root moved under
    // another object, a destroyed root, an earlier root of the same name that appears later.
    GameObject& panel = s.createObject("Panel");
    s.createObject("Close", &panel);
    EXPECT_EQ(GameObject::find("Panel/Close")->path(), "Panel/Close");
    panel.transform().setParent(&canvas->transform());
    // The old path must stop matching although it was found just before the move; an answer kept
    // from the earlier lookup would fail here.
    EXPECT_EQ(GameObject::find("Panel/Close"), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/Panel/Close")->path(), "Canvas/Panel/Close");
    GameObject& second = s.createObject("Canvas");
    s.createObject("Dialog", &second).setTag("second");
    EXPECT_EQ(GameObject::find("Canvas/Dialog")->tag(), "Untagged");  // the first Canvas wins
    s.destroy(*canvas);
    engine.frame(0.02f);
    // The first Canvas went with everything under it at the frame end, so the same path now leads
    // to the second one's Dialog.
    EXPECT_EQ(GameObject::find("Canvas/Dialog")->tag(), "second");
}

TEST_F(Fixture, InstantiateBuildsAPrefabCopyAtAPose) {
    Scene& s = load([](Scene&) {});
    // A prefab is a function that builds a new object on each call and returns its root. The pose
    // is not its concern: instantiate is given that separately.
    Prefab stone = [&](Scene& sc) -> GameObject& {
        GameObject& g = sc.createObject("stone");
        g.setTag("stone");
        g.addComponent<Recorder>(j, "stone", false);
        return g;
    };
    GameObject& a = s.instantiate(stone, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    GameObject& b = s.instantiate(stone, {4, 5, 6}, Quaternion::identity());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.transform().position(), (Vector3{1, 2, 3}));
    // The angle is worked out from a quaternion, so it is compared within a tolerance, unlike the
    // position.
    EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(s.findGameObjectsWithTag("stone").size(), 2u);
    // Both copies record under the same name. The repeated pair shows that each one wakes on its
    // own, without a frame.
    EXPECT_EQ(j.of("stone"), (V{"Awake", "OnEnable", "Awake", "OnEnable"}));
}

namespace {
// Round and Square share a base, so a lookup by Shape can have two candidates on one object. Label
// is unrelated to them.
struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Label : Component {};
}  // namespace

// getComponent remembers its answers per object; every change of the object's components
// (an addition, a destroy request, the destroy itself) must show in the next answer.
TEST_F(Fixture, GetComponentFollowsAdditionsAndDestroys) {
    GameObject* o = nullptr;
    load([&](Scene& s) { o = &s.createObject("o"); });
    Scene& scene = *engine.scenes().activeScene();
    // Asked before anything is added, so that a remembered miss exists for the next addition to
    // overturn.
    EXPECT_EQ(o->getComponent<Shape>(), nullptr);
    auto& round = o->addComponent<Round>();
    EXPECT_EQ(o->getComponent<Shape>(), &round) << "an addition after a miss";
    EXPECT_EQ(o->getComponent<Square>(), nullptr);
    auto& square = o->addComponent<Square>();
    EXPECT_EQ(o->getComponent<Shape>(), &round) << "the first match stays the answer";
    EXPECT_EQ(o->getComponent<Square>(), &square);
    // Destroys the component, not its object. Lookups pass over it from the request on, though it
    // is freed only at the frame end.
    scene.destroy(round);
    EXPECT_EQ(o->getComponent<Shape>(), &square) << "a component waiting to be destroyed";
    engine.frame(0.02f);
    EXPECT_EQ(o->getComponent<Shape>(), &square);
    EXPECT_EQ(o->getComponent<Round>(), nullptr);
    scene.destroy(square);
    engine.frame(0.02f);
    EXPECT_EQ(o->getComponent<Shape>(), nullptr);
    // A second remembered miss, this time on an object whose earlier components are gone; the
    // addition below must overturn it too.
    EXPECT_EQ(o->getComponent<Label>(), nullptr);
    auto& label = o->addComponent<Label>();
    EXPECT_EQ(o->getComponent<Label>(), &label);
}
