// The engine's asserts: a host's handler sees the failure before the program stops, and the
// misuses they guard stop the program with their message rather than running on into
// freed memory.
#include "platform/core/Assert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/ActionScheduler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {
namespace {

// Prints all four arguments in the wording that the first death test matches, with the message
// ahead of the expression although the parameters come the other way round. It returns normally,
// so the stop that follows has to come from the assert itself.
void HostHandler(const char* expr, const char* message, const char* file, int line) {
    std::fprintf(stderr, "host saw \"%s\" (%s) in %s, line %d\n", message, expr, file, line);
}

TEST(AssertDeathTest, TheHostsHandlerRunsAndTheProgramStillStops) {
    // EXPECT_DEATH runs its statement in a child process, so the handler set there never reaches
    // this one and the second check below still sees no host handler. The text is a pattern
    // matched against the child's stderr, hence the escaped brackets and plus.
    EXPECT_DEATH(
        {
            SetAssertHandler(&HostHandler);
            BH_ASSERT(1 + 1 == 3, "arithmetic broke");
        },
        "host saw \"arithmetic broke\" \\(1 \\+ 1 == 3\\) in .*AssertTest.cpp, line [0-9]+");
    // Without a handler of the host's: one line of our own.
    EXPECT_DEATH(BH_ASSERT(false, "plain"), "brackenholt: assertion failed: plain \\(false\\) at .*AssertTest.cpp");
}

TEST(AssertDeathTest, SettingAHandlerGivesBackThePreviousOne) {
    AssertHandler before = SetAssertHandler(&HostHandler);
    EXPECT_EQ(before, nullptr);
    // Unlike the death tests, this runs in the test process itself, so passing nullptr both checks
    // the handler handed back and restores the unset state that other tests rely on.
    EXPECT_EQ(SetAssertHandler(nullptr), &HostHandler);
}

struct Marker : Component {};

// Steps physics again from inside a contact handler of the step that delivers it.
struct Restepper : Component {
    void OnTriggerEnter2D(Collider2D&) override { PhysicsWorld::Find(GetWorld().GetEngine())->Step(0.02f); }
};

struct Misuse {
    const char* Name;
    std::function<void()> Do;
    // Matched as a pattern against the child's stderr, so brackets or a plus in a new message
    // would need escaping.
    const char* Message;
};

// GoogleTest finds this by the argument's namespace and shows a failing case by name instead of by
// its raw bytes.
void PrintTo(const Misuse& m, std::ostream* out) { *out << m.Name; }

class MisuseDeathTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(MisuseDeathTest, StopsTheProgramWithItsMessage) {
    EXPECT_DEATH(GetParam().Do(), GetParam().Message);
}

// The lambda at the end makes each Name part of a test name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Engine, MisuseDeathTest,
    ::testing::Values(
        Misuse{"FollowingAReferenceToADestroyedComponent",
               [] {
                   Engine engine;
                   GameObject* o = engine.GetWorld().CreateObject("o");
                   Ref<Marker> marker = o->AddComponent<Marker>();
                   o->Destroy();
                   // Destroy only marks the object; the end of this frame removes it, so the
                   // reference is followed once the component is gone.
                   engine.RunFrame(0.02f);
                   (void)marker->IsUpdating();
               },
               "a reference to a destroyed or missing component was followed"},
        Misuse{"StartingANullAction", [] { Engine().Scheduler().Start(nullptr); },
               "a null action cannot be started"},
        Misuse{"ClearingTheSchedulerFromOneOfItsActions",
               [] {
                   Engine engine;
                   engine.Scheduler().Start(Actions::Call([&engine] { engine.Scheduler().Clear(); }));
                   engine.RunFrame(0.02f);
               },
               "the scheduler was cleared by one of its own actions"},
        Misuse{"SteppingPhysicsFromAContactHandler",
               [] {
                   Engine engine;
                   PhysicsWorld::Install(engine);
                   World& world = engine.GetWorld();
                   GameObject* hero = world.CreateObject("hero");
                   hero->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
                   hero->AddComponent<Rigidbody2D>();
                   hero->AddComponent<Restepper>();
                   world.CreateObject("pickup")->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
                   // Neither object is moved after it is made, so the two triggers share one
                   // place. Frames of 0.02 s hold one step each, which gives the pair several
                   // steps in which to report the contact.
                   for (int i = 0; i < 3; ++i) engine.RunFrame(0.02f);
               },
               "physics was stepped from inside its own step"}),
    [](const ::testing::TestParamInfo<Misuse>& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace Brackenholt
