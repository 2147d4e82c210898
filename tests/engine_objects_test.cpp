/*
 * Runs a small test world frame by frame and checks when the creation, start, update, late and
 * destroy steps of behaviours run, how templates and scenes are built, and how lookups, messages,
 * events, time and transforms answer. Several tests attach a Recorder, which writes the step and
 * the object's name to a log, and compare that log as a whole, so a step too many fails as surely
 * as a missing or misplaced one. Behaviours declared inside a test make their change while a frame
 * is running. A creation step outside a build runs at once, a start waits for a frame, and freeing
 * waits for the frame's end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/event.h"
#include "test_world.h"

using engine::GameObject;
using engine::ObjRef;

namespace {
// Matches a whole entry, not a part of one: "destroy" alone would not find "destroy a".
bool Has(const std::vector<std::string>& log, const std::string& s) {
    return std::find(log.begin(), log.end(), s) != log.end();
}
}  // namespace

TEST(EngineLifetime, DestroyHappensAtEndOfFrameAndReferencesReadAsNone) {
    std::vector<std::string> log;
    TestWorld t;
    GameObject* a = t.world.CreateObject("a");
    a->AddComponent<Recorder>(&log);
    GameObject* child = t.world.CreateObject("child", a);
    child->AddComponent<Recorder>(&log);
    // Taken while both objects are alive. After the frame that frees them the raw pointers a and
    // child must not be followed, so the checks below go through these handles.
    ObjRef ra = a->ref(), rc = child->ref();
    engine::Ref<Recorder> rec = a->GetComponent<Recorder>();
    t.Frame();

    // Destroy from inside a frame step: the object stays in memory until the
    // end of the frame but is skipped from now on.
    struct Killer : engine::Behaviour {
        ObjRef target;
        void OnUpdate() override {
            // The killer updates in both frames below. Once the target is destroyed its handle
            // reads as none, and this test keeps the later update from calling Destroy again
            // through a null pointer.
            if (target) world().Destroy(target.get());
        }
    };
    t.world.CreateObject("killer")->AddComponent<Killer>()->target = ra;
    log.clear();
    t.Frame();  // killer starts
    t.Frame();  // killer destroys a
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);  // children go with their parent
    EXPECT_EQ(rec.get(), nullptr);
    EXPECT_TRUE(Has(log, "destroy a"));
    EXPECT_TRUE(Has(log, "destroy child"));
    EXPECT_EQ(t.world.FindByName("a"), nullptr);

    // A reused slot does not revive an old handle.
    GameObject* b = t.world.CreateObject("b");
    // b may now sit in the slot that a had, so the handle has to tell the old occupant from the
    // new one and not just name a slot.
    EXPECT_FALSE(ra);
    EXPECT_TRUE(b->ref());
}

TEST(EngineLifetime, CreatedDuringFrameStartsBeforeItsFirstUpdateOnTheNextFrame) {
    std::vector<std::string> log;
    TestWorld t;
    struct Spawner : engine::Behaviour {
        // Has no value until the test assigns it after AddComponent returns. That is early enough
        // because only the update step reads it.
        std::vector<std::string>* log;
        bool done = false;
        void OnUpdate() override {
            // Without this flag the second frame would create another "late" and add a second
            // "create late" to the log.
            if (done) return;
            done = true;
            world().CreateObject("late")->AddComponent<Recorder>(log);
        }
    };
    t.world.CreateObject("spawner")->AddComponent<Spawner>()->log = &log;
    t.Frame();  // spawner starts and creates "late" in its update
    // The creation step ran inside AddComponent, in the middle of the spawner's update. Start and
    // update of the new object are held back until the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"create late"}));
    t.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"create late", "start late", "update late"}));
}

TEST(EngineLifetime, StepsReachWhatIsAddedOrEnabledAfterAnObjectWentQuiet) {
    std::vector<std::string> log;
    TestWorld t;
    // Only a late step: its object keeps its late steps and has no others.
    struct LateOnly : engine::Behaviour {
        std::vector<std::string>* log;
        void OnLateUpdate() override { log->push_back("late " + gameObject().name); }
    };
    GameObject* quiet = t.Box("quiet", {0, 0, 0});
    // A behaviour that overrides no step, so the object has nothing to run until a Recorder is
    // added to it later.
    quiet->AddComponent<engine::Behaviour>();
    GameObject* lateObj = t.world.CreateObject("lateObj");
    lateObj->AddComponent<LateOnly>()->log = &log;
    // Waits disabled for its start on an object that goes before it starts.
    GameObject* doomed = t.world.CreateObject("doomed");
    // The creation step has already run by the time the flag is cleared, which is why "create
    // doomed" is in the log although no start follows.
    doomed->AddComponent<Recorder>(&log)->enabled = false;
    t.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"create doomed", "late lateObj", "late lateObj", "late lateObj"}));

    log.clear();
    t.world.Destroy(doomed);
    Recorder* added = quiet->AddComponent<Recorder>(&log);
    t.Frame();
    // Destroy was called before the Recorder was added, yet its entry comes last: creation is
    // immediate, while destruction waits until the late steps are over. The doomed Recorder gets
    // its destroy step without ever having started.
    EXPECT_EQ(log, (std::vector<std::string>{"create quiet", "start quiet", "update quiet", "late lateObj",
                                             "destroy doomed"}));

    log.clear();
    added->enabled = false;
    GameObject* fresh = t.world.CreateObject("fresh");
    fresh->AddComponent<Recorder>(&log)->enabled = false;
    t.Frames(2);
    fresh->GetComponent<Recorder>()->enabled = true;
    added->enabled = true;
    t.Frame();
    // The first two late entries are the frames in which both Recorders were disabled. In the
    // third frame the pending start runs before either update, and quiet gets no second start
    // because it had started before it was disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"create fresh", "late lateObj", "late lateObj", "start fresh",
                                             "update quiet", "update fresh", "late lateObj"}));
}

TEST(EngineTemplates, EachInstanceIsAFreshTreeAndCreationRunsAfterTheWholeTreeIsBuilt) {
    std::vector<std::string> log;
    TestWorld t;
    struct SeesChild : engine::Behaviour {
        bool sawChild = false;
        void OnCreate() override { sawChild = gameObject().FindChild("Top") != nullptr; }
    };
    auto tpl = engine::MakeTemplate("Roll", [&](GameObject& root) {
        // Added before the children exist, so SeesChild finds "Top" only if creation steps wait
        // until this whole function has returned.
        root.AddComponent<SeesChild>();
        root.AddComponent<Recorder>(&log);
        GameObject* top = root.world().CreateObject("Top", &root);
        top->localPosition = {0, 10, 0};
        // A second child with the same name, further out. If the lookup returned this one, x below
        // would be 80 instead of 90.
        root.world().CreateObject("Top", &root)->localPosition = {0, 20, 0};
    });
    GameObject* one = t.world.Instantiate(tpl, {100, 50, 5}, engine::Quat::AxisAngle({0, 0, 1}, 90));
    GameObject* two = t.world.Instantiate(tpl, {-100, 0, 5});
    ASSERT_NE(one, two);
    EXPECT_TRUE(one->GetComponent<SeesChild>()->sawChild);
    EXPECT_EQ(one->name, "Roll");
    // First child by name, in child order; world position follows the root's rotation.
    engine::Vec3 p = one->FindChild("Top")->position();
    // A quarter turn about z takes the local offset (0, 10) to (-10, 0), and the root at (100, 50)
    // makes that (90, 50).
    EXPECT_NEAR(p.x, 90, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NE(one->FindChild("Top"), two->FindChild("Top"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "create Roll"), 2);
}

TEST(EngineTemplates, ACreationStepThatBuildsATemplateRunsEachCreationOnce) {
    TestWorld t;
    int creations = 0;
    auto music = engine::MakeTemplate("Music", [](GameObject&) {});
    // Its creation step instantiates a template, which starts a build inside the handling of
    // another build's creation steps.
    struct MakesMusic : engine::Behaviour {
        engine::TemplateRef tpl;
        int* creations = nullptr;
        GameObject* made = nullptr;
        void OnCreate() override {
            ++*creations;
            made = world().Instantiate(tpl, {0, 0, 0});
        }
    };
    struct Counts : engine::Behaviour {
        int creates = 0;
        void OnCreate() override { ++creates; }
    };
    // Holds creation steps back until EndBuild. Here that is needed: tpl and creations are filled
    // in after AddComponent, and OnCreate dereferences creations.
    t.world.BeginBuild();  // as a scene build does
    GameObject* scene = t.world.CreateObject("Scene");
    auto* counts = scene->AddComponent<Counts>();
    auto* maker = t.world.CreateObject("Audio")->AddComponent<MakesMusic>();
    maker->tpl = music;
    maker->creations = &creations;
    t.world.EndBuild();
    // The nested Instantiate must not run the steps still waiting from the outer build a second
    // time, neither the maker's own nor the one on "Scene".
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(counts->creates, 1);
    ASSERT_NE(maker->made, nullptr);
    EXPECT_EQ(maker->made->name, "Music");
}

TEST(EngineMessages, BroadcastReachesActiveObjectsAndIsIgnoredWithoutHandler) {
    std::vector<std::string> log;
    TestWorld t;
    t.world.CreateObject("on")->AddComponent<Recorder>(&log);
    GameObject* off = t.world.CreateObject("off");
    off->AddComponent<Recorder>(&log);
    off->SetActive(false);
    t.world.CreateObject("plain");  // no behaviour: ignores the message
    t.world.Broadcast("OnPauseGame");
    // No frame has run, so the message was delivered directly by Broadcast. "create off" is there
    // because the object was still active when its Recorder was added.
    EXPECT_EQ(log, (std::vector<std::string>{"create on", "create off", "OnPauseGame on"}));
}

TEST(EngineTags, FindByTagIsInCreationOrderAndSkipsInactiveAndDestroyed) {
    TestWorld t;
    GameObject* a = t.world.CreateObject("a");
    GameObject* b = t.world.CreateObject("b");
    // A child of b, to show that the search covers nested objects and not only roots.
    GameObject* c = t.world.CreateObject("c", b);
    for (GameObject* o : {a, b, c}) o->tag = "Roll";
    GameObject* hidden = t.world.CreateObject("hidden");
    hidden->tag = "Roll";
    hidden->SetActive(false);
    EXPECT_EQ(t.world.FindObjectsWithTag("Roll"), (std::vector<GameObject*>{a, b, c}));
    t.world.Destroy(a);
    // No frame has run since Destroy, so a still waits to be freed but is already skipped.
    EXPECT_EQ(t.world.FindWithTag("Roll"), b);
    EXPECT_EQ(t.world.FindWithTag("Nothing"), nullptr);
}

TEST(EngineScenes, LoadHappensAfterTheFrameAndKeepsPersistentObjects) {
    std::vector<std::string> log;
    TestWorld t;
    t.world.RegisterScene("menu", [&](engine::World& w) { w.CreateObject("menuThing")->AddComponent<Recorder>(&log); });
    t.world.RegisterScene("test2d", [&](engine::World& w) { w.CreateObject("levelThing")->AddComponent<Recorder>(&log); });
    t.world.LoadSceneNow("menu");
    GameObject* keeper = t.world.CreateObject("keeper");
    t.world.DontDestroyOnLoad(keeper);
    // Not marked itself; it outlives the load because its parent is persistent.
    t.world.CreateObject("keeperChild", keeper);

    struct Loader : engine::Behaviour {
        void OnUpdate() override {
            world().LoadScene("test2d");
            // Still the old scene for the rest of this frame.
            stillOld = world().FindByName("menuThing") != nullptr;
        }
        bool stillOld = false;
    };
    Loader* loader = t.world.FindByName("menuThing")->AddComponent<Loader>();
    // The loader pointer dangles once the scene is replaced, so only this handle may be asked
    // afterwards.
    engine::Ref<Loader> ref = loader;
    t.Frame();
    EXPECT_FALSE(ref);  // the menu scene is gone
    EXPECT_EQ(t.world.ActiveScene(), "test2d");
    EXPECT_NE(t.world.FindByName("levelThing"), nullptr);
    EXPECT_EQ(t.world.FindByName("menuThing"), nullptr);
    EXPECT_NE(t.world.FindByName("keeper"), nullptr);
    EXPECT_NE(t.world.FindByName("keeperChild"), nullptr);
    EXPECT_EQ(t.world.FindByName("Camera"), nullptr);  // not persistent

    // An unregistered name is reported and leaves no load waiting for the next frame.
    t.world.LoadScene("nowhere");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "nowhere"));
    EXPECT_FALSE(t.world.IsLoadPending());
}

TEST(EngineEvents, RemovingDuringRaiseIsSafe) {
    engine::Event<int> ev;
    std::vector<int> seen;
    // Declared ahead of the handlers because the first one captures them by reference; both hold
    // their real values by the time of the first raise.
    engine::Event<int>::Handle self = 0, other = 0;
    self = ev.Add([&](int v) {
        seen.push_back(v);
        ev.Remove(self);
        ev.Remove(other);
        ev.Add([&](int w) { seen.push_back(100 + w); });
    });
    other = ev.Add([&](int v) { seen.push_back(-v); });
    // Pushes 1 only: the second handler is removed before its turn, so there is no -1, and the one
    // added meanwhile is not called yet, so there is no 101.
    ev.Raise(1);
    ev.Raise(2);
    // The first removed itself and the second before it ran; the added one runs from the next raise.
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(EngineTime, TimeScaleAndInjectedClock) {
    TestWorld t;
    double fake = 42;
    t.world.clock().realtime = [&] { return fake; };
    t.world.SetTimeScale(0.5f);
    t.Frame(0.1f);
    // 0.1 s at half speed is 0.05 s. The unscaled step keeps the 0.1, and the injected clock is
    // affected by neither.
    EXPECT_FLOAT_EQ(t.world.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(t.world.clock().unscaledDeltaTime, 0.1f);
    EXPECT_DOUBLE_EQ(t.world.clock().RealtimeSinceStartup(), 42);
}

TEST(EngineTransform, WorldPositionThroughParentsAndReparenting) {
    TestWorld t;
    GameObject* parent = t.world.CreateObject("p");
    parent->localPosition = {10, 20, 5};
    parent->localScale = {2, 2, 1};
    GameObject* child = t.world.CreateObject("c", parent);
    child->localPosition = {3, 4, 1};
    // Parent position plus scaled local offset: 10 + 2*3, 20 + 2*4 and 5 + 1*1.
    EXPECT_EQ(child->position(), (engine::Vec3{16, 28, 6}));
    child->SetPosition({0, 0, 0});
    // The inverse of the sum above: (0 - 10) / 2, (0 - 20) / 2 and (0 - 5) / 1.
    EXPECT_EQ(child->localPosition, (engine::Vec3{-5, -10, -5}));
    child->SetParent(nullptr);
    // Leaving the parent keeps the world position. Had the local one been kept, this would read
    // (-5, -10, -5).
    EXPECT_EQ(child->position(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(parent->children().empty());
}

TEST(EngineApplication, QuitAndAddressRequestsAreRecorded) {
    TestWorld t;
    std::string opened;
    // Replaces the opener, so the request ends up in a string and no browser is involved.
    t.world.urlOpener = [&](const std::string& u) { opened = u; };
    t.world.OpenURL("https://example.org/snackstand");
    t.world.RequestQuit();
    EXPECT_EQ(opened, "https://example.org/snackstand");
    EXPECT_TRUE(t.world.quitRequested());
}
