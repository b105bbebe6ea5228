// A frozen scene stands still while its persistent objects (the UI) go on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Brackenholt {
namespace {

struct StepCounter : EngineService {
    static constexpr int Order = ServiceOrder::Physics;
    int Steps = 0;
    void PhysicsStep(Engine&, float) override { ++Steps; }
};

// Counts everything the engine does for one object in a frame.
struct Busy : Component {
    int Updates = 0;
    int FixedUpdates = 0;
    int ActionTicks = 0;
    int RoutineRuns = 0;
    void Update() override { ++Updates; }
    void FixedUpdate() override { ++FixedUpdates; }
};

class CountingAction : public Action {
public:
    explicit CountingAction(int& ticks) : mTicks(ticks) {}
    bool Tick(const ActionTick&) override {
        ++mTicks;
        return false;
    }

private:
    int& mTicks;
};

Routine CountRuns(int& runs) {
    for (;;) {
        ++runs;
        co_await WaitForEndOfFrame{};
    }
}

struct FreezeFixture : testing::Test {
    Engine EngineUnderTest;
    StepCounter* Physics = EngineUnderTest.AddService(std::make_unique<StepCounter>());
    World& Scene = EngineUnderTest.GetWorld();
    int UnboundTicks = 0;

    // An object with every kind of per-frame call: its component, a bound action, a routine.
    Busy& MakeBusy(const char* name, GameObject* parent = nullptr) {
        GameObject* o = Scene.CreateObject(name, parent);
        Busy* busy = o->AddComponent<Busy>();
        EngineUnderTest.Scheduler().Start(std::make_unique<CountingAction>(busy->ActionTicks), *o);
        StartRoutine(*o, CountRuns(busy->RoutineRuns));
        return *busy;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineUnderTest.RunFrame(1.0f / 60);
    }
};

struct Counts {
    int Updates, FixedUpdates, ActionTicks, RoutineRuns;
    explicit Counts(const Busy& b)
        : Updates(b.Updates), FixedUpdates(b.FixedUpdates), ActionTicks(b.ActionTicks), RoutineRuns(b.RoutineRuns) {}
};

TEST_F(FreezeFixture, OnlyObjectsUnderAPersistentRootKeepTheirPerFrameCalls) {
    GameObject* uiRoot = Scene.CreateObject("UIRoot");
    Scene.SetPersistent(*uiRoot);
    Busy& ui = MakeBusy("Button", uiRoot);
    GameObject* hero = Scene.CreateObject("Hero");
    Busy& scene = MakeBusy("Sword", hero);  // a child: the freeze goes by the root
    EngineUnderTest.Scheduler().Start(std::make_unique<CountingAction>(UnboundTicks));
    Frames(30);
    ASSERT_GT(scene.FixedUpdates, 0);

    Scene.SetSceneFrozen(true);
    EXPECT_TRUE(Scene.IsHeld(scene.Object()));
    EXPECT_FALSE(Scene.IsHeld(ui.Object()));
    Counts sceneBefore(scene), uiBefore(ui);
    int stepsBefore = Physics->Steps, unboundBefore = UnboundTicks;
    Frames(60);
    EXPECT_EQ(scene.Updates, sceneBefore.Updates);
    EXPECT_EQ(scene.FixedUpdates, sceneBefore.FixedUpdates);
    EXPECT_EQ(scene.ActionTicks, sceneBefore.ActionTicks);
    EXPECT_EQ(scene.RoutineRuns, sceneBefore.RoutineRuns);
    EXPECT_EQ(Physics->Steps, stepsBefore);
    EXPECT_EQ(ui.Updates, uiBefore.Updates + 60);
    EXPECT_EQ(ui.ActionTicks, uiBefore.ActionTicks + 60);
    EXPECT_EQ(ui.RoutineRuns, uiBefore.RoutineRuns + 60);
    EXPECT_EQ(UnboundTicks, unboundBefore + 60);  // an action of nobody's is nobody's to hold

    // Thawed, a second of frames steps a second of physics: the frozen time did not pile up.
    Scene.SetSceneFrozen(false);
    EXPECT_FALSE(Scene.IsHeld(scene.Object()));
    Frames(60);
    EXPECT_EQ(scene.Updates, sceneBefore.Updates + 60);
    EXPECT_EQ(scene.ActionTicks, sceneBefore.ActionTicks + 60);
    EXPECT_EQ(scene.RoutineRuns, sceneBefore.RoutineRuns + 60);
    EXPECT_NEAR(Physics->Steps - stepsBefore, 50, 1);
    EXPECT_NEAR(scene.FixedUpdates - sceneBefore.FixedUpdates, 50, 1);
}

TEST_F(FreezeFixture, HeldActionsAndRoutinesStillEndWithTheirObject) {
    Busy& scene = MakeBusy("Enemy");
    Frames(1);
    Scene.SetSceneFrozen(true);
    scene.Object().Destroy();
    Frames(2);
    EXPECT_EQ(EngineUnderTest.Scheduler().Count(), 0u);
    EXPECT_EQ(EngineUnderTest.Routines().Count(), 0u);
}

TEST_F(FreezeFixture, ASceneLoadEndsTheFreeze) {
    int built = 0;
    Scene.RegisterScene("Next", [&](World& w) {
        ++built;
        w.CreateObject("Fresh")->AddComponent<Busy>();
    });
    Scene.SetSceneFrozen(true);
    Scene.LoadScene("Next");
    Frames(3);
    ASSERT_EQ(built, 1);
    EXPECT_FALSE(Scene.SceneFrozen());
    Busy* fresh = Scene.FindFirst<Busy>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Updates, 2);  // started in the frame after the load, then updated each frame
}

}  // namespace
}  // namespace Brackenholt
