/*
 * Checks how one engine frame is cut into stages and how frame time becomes physics steps and
 * clock readings. A fake service and a probe component append words to one shared log, so the
 * order of the words is the order of the stages. Step counts are compared with the scaled time
 * that was fed in, while the clock is read directly after frames of known length.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {
namespace {

// A stand-in physics backend: counts its steps and logs the stages of a frame.
struct StepCounter : EngineService {
    int Steps = 0;
    std::vector<float> StepTimes;
    // Borrowed from the test and may stay null, in which case steps are still counted but no stage
    // is noted.
    std::vector<std::string>* Log = nullptr;
    void BeginFrame(Engine&) override { Note("input"); }
    void PhysicsStep(Engine&, float dt) override {
        ++Steps;
        StepTimes.push_back(dt);
        Note("step");
    }
    void LateFrame(Engine&) override { Note("late"); }
    void Render(Engine&) override { Note("render"); }
    void Note(const char* what) {
        if (Log) Log->push_back(what);
    }
};

struct FrameProbe : Component {
    // Must be set before the first hook runs, as the hooks write through it without a null check.
    std::vector<std::string>* Log = nullptr;
    void Start() override { Log->push_back("start"); }
    void Update() override { Log->push_back("update"); }
    void FixedUpdate() override { Log->push_back("fixed"); }
    void OnDestroy() override { Log->push_back("destroy"); }
};

// The expected steps are frames times frame time times scale, divided by 0.02. For scale 0.5, 120
// frames of 1/60 s make 1 s of scaled time and so 50 steps; ten frames of 0.01 s make 0.1 s and so
// 5.
TEST(EngineFrame, PhysicsStepsAreFixedSlicesOfScaledTime) {
    struct Case {
        float TimeScale;
        float FrameTime;
        int Frames;
        int Steps;
    };
    const std::vector<Case> cases = {
        {1, 1.0f / 60, 60, 50},     {0, 1.0f / 60, 60, 0}, {2, 1.0f / 60, 30, 50},
        {0.5f, 1.0f / 60, 120, 50}, {1, 0.02f, 10, 10},    {1, 0.01f, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.TimeScale << ", dt " << c.FrameTime);
        std::vector<std::string> log;
        Engine engine;
        auto* counter = engine.AddService(std::make_unique<StepCounter>());
        engine.GetWorld().CreateObject("o")->AddComponent<FrameProbe>()->Log = &log;
        // Within a frame the step comes before the starts, so without this call the case of ten
        // 0.02 s frames would give ten steps but only nine fixed calls.
        WorldAccess::RunStarts(engine.GetWorld());  // started before the first step, so every step reaches it
        engine.GetTime().SetTimeScale(c.TimeScale);
        for (int i = 0; i < c.Frames; ++i) engine.RunFrame(c.FrameTime);
        EXPECT_EQ(counter->Steps, c.Steps);
        // The scale changes how many steps run, not how long each one is: at scale 2 a step is
        // still 0.02 s.
        for (float dt : counter->StepTimes) EXPECT_EQ(dt, 0.02f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "fixed"), c.Steps);
        // The first frame has number 0, so after 60 frames the count reads 59.
        EXPECT_EQ(engine.GetTime().FrameCount(), static_cast<std::uint64_t>(c.Frames - 1));
        EXPECT_EQ(std::count(log.begin(), log.end(), "update"), c.Frames);
    }
}

TEST(EngineFrame, StagesRunInOrder) {
    std::vector<std::string> log;
    Engine engine;
    engine.AddService(std::make_unique<StepCounter>())->Log = &log;
    GameObject* o = engine.GetWorld().CreateObject("o");
    o->AddComponent<FrameProbe>()->Log = &log;
    // Not bound to the object, so the hook still fires in the second frame, after the object is
    // destroyed.
    engine.Scheduler().OnUpdate().Subscribe([&] { log.push_back("hook"); });
    engine.RunFrame(0.02f);
    // The very first frame steps too: the object is not started yet, so it gets no fixed call.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "step", "start", "update", "hook", "late", "render"}));
    log.clear();
    // Marked between frames, the object gets no further update, but its OnDestroy waits for the
    // removal between the late stage and render.
    o->Destroy();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "step", "hook", "late", "destroy", "render"}));
}

TEST(EngineFrame, PausedTimeStandsStillWhileFramesCountOn) {
    Engine engine;
    Time& time = engine.GetTime();
    // Quarters are exact in binary floating point, so the sums below can be compared with plain
    // equality. Scaled time goes 0.25, 0.25, 0.75 over the three frames as the scale goes 1, 0, 2.
    engine.RunFrame(0.25f);
    time.SetTimeScale(0);
    engine.RunFrame(0.25f);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_EQ(time.UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(time.FrameCount(), 1u);
    EXPECT_EQ(time.ScaledTime(), 0.25);
    EXPECT_EQ(time.UnscaledTime(), 0.5);
    time.SetTimeScale(2);
    engine.RunFrame(0.25f);
    EXPECT_EQ(time.DeltaTime(), 0.5f);
    EXPECT_EQ(time.ScaledTime(), 0.75);
    EXPECT_EQ(time.TargetFrameRate(), 60);
}

}  // namespace
}  // namespace Brackenholt
