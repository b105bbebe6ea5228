/*
 * Checks the life of objects in a world: when they start, update and are removed, in which order
 * they are visited and found, and what scene loads and template copies do to them. Most tests put
 * probes on objects, run whole frames through the engine and compare the log with an exact list,
 * so a call too many fails as surely as one missing. Destruction has two stages, a mark at once
 * and a removal at the end of the frame; tests that need the second without a frame flush it
 * directly.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/Signal.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {
namespace {

using Names = std::vector<std::string>;

// Logs its object's calls as "name:call"; `OnUpdate` runs inside its Update.
struct WorldProbe : Component {
    // Null until the test sets it, which can only happen after AddComponent returns, so a hook run
    // before that leaves no entry.
    Names* Log = nullptr;
    std::function<void(WorldProbe&)> OnUpdate;
    void Note(const std::string& what) {
        if (Log) Log->push_back(Object().Name() + ":" + what);
    }
    void Start() override { Note("start"); }
    void Update() override {
        Note("update");
        // Called after the note, so the object's own update is in the log before whatever the
        // callback causes.
        if (OnUpdate) OnUpdate(*this);
    }
    void OnDestroy() override { Note("destroy"); }
};

struct WorldMarker : Component {};

class WorldTest : public testing::Test {
protected:
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = mWorld.CreateObject(name, parent);
        o->AddComponent<WorldProbe>()->Log = &mLog;
        return o;
    }
    WorldProbe* Probe(GameObject* o) { return o->GetComponent<WorldProbe>(); }
    // Clears the log first, so the result holds this frame's calls alone and anything logged
    // between frames is dropped. The result is a copy that later frames do not change.
    Names Frame() {
        mLog.clear();
        mEngine.RunFrame(1.0f / 60.0f);
        return mLog;
    }

    Names mLog;  // before the engine: its teardown still logs
    Engine mEngine;
    // Bound to the engine's own world, so it has to be declared after the engine.
    World& mWorld = mEngine.GetWorld();
};

TEST_F(WorldTest, StartRunsOnceBeforeTheFirstUpdate) {
    Make("a");
    EXPECT_EQ(Frame(), (Names{"a:start", "a:update"}));
    EXPECT_EQ(Frame(), (Names{"a:update"}));
}

TEST_F(WorldTest, ObjectsCreatedOrActivatedDuringUpdateStartNextFrameBeforeTheirUpdate) {
    GameObject* sleeper = Make("sleeper");
    sleeper->SetActive(false);
    GameObject* spawner = Make("spawner");
    GameObject* later = Make("later");  // after the spawner in the update order
    later->SetActive(false);
    bool done = false;
    Probe(spawner)->OnUpdate = [&](WorldProbe&) {
        // The spawner updates again in the second frame; without this flag it would make another
        // child there.
        if (done) return;
        done = true;
        Make("child");
        sleeper->SetActive(true);
        later->SetActive(true);
    };
    // `later` stands behind the spawner in the update order and is active by the time the pass
    // gets that far, yet it must not update before it has started.
    EXPECT_EQ(Frame(), (Names{"spawner:start", "spawner:update"}));
    // Start calls go in the order the objects were made or activated; updates in creation order.
    EXPECT_EQ(Frame(), (Names{"child:start", "sleeper:start", "later:start", "sleeper:update", "spawner:update",
                              "later:update", "child:update"}));
}

// The waker starts first and has no log of its own. The sleeper it wakes is added while the starts
// are still running, and must be started by that same run so that its update can follow in this
// frame.
TEST_F(WorldTest, AnObjectActivatedByAStartStartsInTheSamePass) {
    GameObject* sleeper = Make("sleeper");
    sleeper->SetActive(false);
    struct Waker : Component {
        GameObject* Target = nullptr;
        void Start() override { Target->SetActive(true); }
    };
    mWorld.CreateObject("waker")->AddComponent<Waker>()->Target = sleeper;
    EXPECT_EQ(Frame(), (Names{"sleeper:start", "sleeper:update"}));
}

TEST_F(WorldTest, DestroyedDuringItsUpdateFinishesTheCallThenReceivesNothingAndGoesWithItsChildren) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent);
    Make("other");
    ObjectHandle parentHandle = parent->Handle();
    ObjectHandle childHandle = child->Handle();
    Frame();
    ASSERT_EQ(mWorld.ObjectCount(), 3u);

    Signal<> ping;
    int pings = 0;
    // Bound to the child, so marking the parent must silence this listener as well, before
    // anything is removed.
    ping.Subscribe([&] { ++pings; }).BindTo(*child);
    bool finished = false;
    Probe(parent)->OnUpdate = [&](WorldProbe& self) {
        self.Object().Destroy();
        EXPECT_TRUE(self.IsDestroyed());
        EXPECT_FALSE(parentHandle);
        EXPECT_FALSE(childHandle);  // the children are marked at once too
        // The plain handle already reads as empty, but the memory is kept until the frame's end;
        // that is what lets the running update go on using its own object.
        EXPECT_EQ(parentHandle.GetEvenIfDestroyed(), parent);
        EXPECT_EQ(mWorld.ObjectCount(), 1u);
        ping.Trigger();
        finished = true;  // the call goes on to its end
    };
    // The child's update is missing because it was marked before the pass reached it. The removals
    // come after the updates of all the others, with the parent ahead of its child.
    EXPECT_EQ(Frame(), (Names{"parent:update", "other:update", "parent:destroy", "child:destroy"}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(pings, 0);
    // After the removal even this lookup gives null, so handles kept by others cannot reach the
    // freed object.
    EXPECT_EQ(parentHandle.GetEvenIfDestroyed(), nullptr);
    EXPECT_EQ(childHandle.GetEvenIfDestroyed(), nullptr);
    EXPECT_EQ(mWorld.ObjectCount(), 1u);
    EXPECT_EQ(mWorld.Roots().size(), 1u);
    EXPECT_EQ(Frame(), (Names{"other:update"}));
}

TEST_F(WorldTest, AnObjectDestroyedByAnEarlierOneGetsNoUpdateThatFrame) {
    GameObject* killer = Make("killer");
    GameObject* victim = Make("victim");
    Frame();
    Probe(killer)->OnUpdate = [victim](WorldProbe&) { victim->Destroy(); };
    // The victim comes after the killer in the pass and is skipped although it is not removed
    // until the frame's end.
    EXPECT_EQ(Frame(), (Names{"killer:update", "victim:destroy"}));
}

TEST_F(WorldTest, AnObjectDestroyedDuringANotificationHearsNothingMore) {
    // A contact-like notice: the first listener destroys the second listener's object.
    Signal<int> contact;
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Frame();
    Names heard;
    contact
        .Subscribe([&](int n) {
            heard.push_back("a" + std::to_string(n));
            b->Destroy();
        })
        .BindTo(*a);
    // Subscribed second, so at the first trigger this listener is still waiting its turn when its
    // object is marked.
    contact.Subscribe([&](int n) { heard.push_back("b" + std::to_string(n)); }).BindTo(*b);
    contact.Trigger(1);
    contact.Trigger(2);
    // No "b1" may appear: whether the object still lives is checked as each listener's turn comes,
    // not once when the trigger begins.
    EXPECT_EQ(heard, (Names{"a1", "a2"}));
    EXPECT_EQ(Frame(), (Names{"a:update", "b:destroy"}));
}

TEST_F(WorldTest, DestroyingAChildAndThenItsParentInOneFrameRemovesEachOnce) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent);
    Make("grandchild", child);
    Frame();
    // The child is marked before the parent, so marking the parent then meets a subtree that is
    // partly marked already. Each object must still be removed once, with parents first whatever
    // the order of the Destroy calls.
    child->Destroy();
    parent->Destroy();
    EXPECT_EQ(mWorld.ObjectCount(), 0u);
    // Drops the starts and updates of the frame above, so that only the removals are compared.
    mLog.clear();
    WorldAccess::FlushDestroyed(mWorld);
    EXPECT_EQ(mLog, (Names{"parent:destroy", "child:destroy", "grandchild:destroy"}));
    EXPECT_TRUE(mWorld.Roots().empty());
}

TEST_F(WorldTest, FindByTypeIsInCreationOrderAndSkipsInactiveDestroyedAndTemplates) {
    GameObject* a = mWorld.CreateObject("a");
    GameObject* b = mWorld.CreateObject("b");
    GameObject* c = mWorld.CreateObject("c");
    GameObject* off = mWorld.CreateObject("off");
    GameObject* gone = mWorld.CreateObject("gone");
    GameObject* tmpl = mWorld.CreatePrototype("template");
    // Active itself but under an inactive parent, so it is skipped until `off` is switched on.
    GameObject* hidden = mWorld.CreateObject("hidden", off);
    for (GameObject* o : {a, b, c, off, gone, tmpl, hidden}) o->AddComponent<WorldMarker>();
    off->SetActive(false);
    gone->Destroy();

    auto names = [this] {
        Names out;
        for (WorldMarker* m : mWorld.FindAll<WorldMarker>()) out.push_back(m->Object().Name());
        return out;
    };
    EXPECT_EQ(names(), (Names{"a", "b", "c"}));
    EXPECT_EQ(mWorld.FindFirst<WorldMarker>()->Object().Name(), "a");

    // A freed slot is reused by the next object, which still comes last.
    a->Destroy();
    WorldAccess::FlushDestroyed(mWorld);
    mWorld.CreateObject("d")->AddComponent<WorldMarker>();
    off->SetActive(true);
    // `off` and `hidden` return at the place of their creation, not at the end where activation
    // would put them, and `d` comes last although it may sit in the slot that `a` left.
    EXPECT_EQ(names(), (Names{"b", "c", "off", "hidden", "d"}));
    EXPECT_EQ(mWorld.FindAll<WorldProbe>().size(), 0u);
}

// Removal leaves holes that close later: across rounds of removals below and past half of the
// list, with objects added between them, lookups and updates keep the survivors' creation order
// and never reach a removed component.
TEST_F(WorldTest, LookupsAndUpdatesKeepCreationOrderAcrossRemovalsAndCompactions) {
    std::vector<GameObject*> alive;
    // Never reset, so names stay unique across rounds and their numbers follow the creation order.
    int next = 0;
    auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* o = Make("o" + std::to_string(next++));
            o->AddComponent<WorldMarker>();
            alive.push_back(o);
        }
    };
    auto expected = [&](const std::string& suffix) {
        Names out;
        for (GameObject* o : alive) out.push_back(o->Name() + suffix);
        return out;
    };
    auto found = [this] {
        Names out;
        for (WorldMarker* m : mWorld.FindAll<WorldMarker>()) out.push_back(m->Object().Name());
        return out;
    };
    add(40);
    // Gets the starts out of the way, so that later logs hold updates alone.
    Frame();  // starts
    // Every fifth, then every other, then all but three: a few holes, then most of the list.
    for (int stride : {5, 2, 1}) {
        std::vector<GameObject*> kept;
        for (std::size_t i = 0; i < alive.size(); ++i) {
            // Starting from 40, stride 5 removes 8 and leaves 32; with 6 added, stride 2 removes
            // 19 of 38; with 6 more, stride 1 removes 22 of 25 and spares the last three.
            if (i % stride == 0 && !(stride == 1 && i + 3 >= alive.size())) alive[i]->Destroy();
            else kept.push_back(alive[i]);
        }
        alive = kept;
        WorldAccess::FlushDestroyed(mWorld);
        EXPECT_EQ(found(), expected("")) << "stride " << stride;
        EXPECT_EQ(mWorld.FindFirst<WorldMarker>()->Object().Name(), alive.front()->Name());
        // Added while the holes of the removal may still be open, so that new entries meet a list
        // in either state.
        add(6);
        Frame();  // the new ones start
        EXPECT_EQ(Frame(), expected(":update")) << "stride " << stride;
    }
}

// Logs the hooks other than Update, to show that a component out of the pass still hears them.
struct PassProbe : Component {
    Names* Log = nullptr;
    void Note(const std::string& what) {
        if (Log) Log->push_back(Object().Name() + ":" + what);
    }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { ++FixedSteps; }  // counted: a frame may hold a physics step or not
    int FixedSteps = 0;
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

TEST_F(WorldTest, AComponentOutOfTheUpdatePassStaysEnabledAndHearsItsOtherHooks) {
    GameObject* o = mWorld.CreateObject("p");
    auto* probe = o->AddComponent<PassProbe>();
    probe->Log = &mLog;
    // Leaving the pass must stop only Update; the start that is still due must not be lost with
    // it.
    probe->SetUpdating(false);  // before its first frame: it still starts
    EXPECT_FALSE(probe->IsUpdating());
    EXPECT_EQ(Frame(), (Names{"p:start"}));
    mLog.clear();
    int steps = probe->FixedSteps;
    // Called directly, because a frame of 1/60 s is shorter than a step of 0.02 s and need not
    // contain one.
    WorldAccess::RunFixedUpdates(mWorld);
    EXPECT_EQ(probe->FixedSteps, steps + 1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(mLog, (Names{"p:disable", "p:enable"}));
    EXPECT_TRUE(o->ActiveInHierarchy());
    // Being switched off and on again neither repeats the start nor puts the component back in the
    // pass.
    EXPECT_EQ(Frame(), Names{});
    o->Destroy();
    EXPECT_EQ(Frame(), (Names{"p:disable", "p:destroy"})) << "destroyed while out of the pass";
    EXPECT_EQ(Frame(), Names{});
}

TEST_F(WorldTest, LeavingAndRejoiningKeepsTheOthersOrderAndRejoinsAtThePlaceByCreation) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    Frame();
    Probe(b)->SetUpdating(false);
    // Leaving a second time must change nothing, or the single rejoin below would not be enough.
    Probe(b)->SetUpdating(false);
    EXPECT_EQ(Frame(), (Names{"a:update", "c:update"}));
    // `d` joins while `b` is out, so a rejoin that simply went to the end of the list would put
    // `b` after it.
    Make("d");
    Frame();
    Probe(b)->SetUpdating(true);
    Probe(b)->SetUpdating(true);  // twice is once
    EXPECT_EQ(Frame(), (Names{"a:update", "b:update", "c:update", "d:update"}));

    // During the pass: leaving takes effect at once, rejoining from the next frame on.
    Probe(a)->OnUpdate = [&](WorldProbe&) {
        // `c` has not had its turn yet and loses it. `b` leaves and rejoins before its turn, which
        // also costs it this frame's update, so only `a` and `d` remain.
        Probe(c)->SetUpdating(false);
        Probe(b)->SetUpdating(false);
        Probe(b)->SetUpdating(true);
    };
    EXPECT_EQ(Frame(), (Names{"a:update", "d:update"}));
    Probe(a)->OnUpdate = [&](WorldProbe&) { Probe(c)->SetUpdating(true); };
    // `b` is back from its rejoin in the frame before, while `c`, which rejoins only now, has to
    // wait for the next one.
    EXPECT_EQ(Frame(), (Names{"a:update", "b:update", "d:update"}));
    Probe(a)->OnUpdate = nullptr;
    EXPECT_EQ(Frame(), (Names{"a:update", "b:update", "c:update", "d:update"}));

    // Rejoined in the pass and destroyed in it too: removed with the rest at the frame's end.
    Probe(a)->OnUpdate = [&](WorldProbe&) {
        Probe(b)->SetUpdating(false);
        Probe(b)->SetUpdating(true);
        // The entry is waiting to rejoin when its object is marked. It must be dropped without an
        // update, now or in the next frame, and OnDestroy must still run once.
        b->Destroy();
    };
    EXPECT_EQ(Frame(), (Names{"a:update", "c:update", "d:update", "b:destroy"}));
    Probe(a)->OnUpdate = nullptr;
    EXPECT_EQ(Frame(), (Names{"a:update", "c:update", "d:update"}));
}

// Many leave and rejoin in random turns while others are made and destroyed, so that the
// update list fills holes, slides entries up to the nearest hole and closes its holes: the
// pass always visits exactly those in it, in creation order.
TEST_F(WorldTest, UpdatesStayInCreationOrderThroughManyLeavesRejoinsAndRemovals) {
    std::vector<GameObject*> made;
    // Runs parallel to `made` and records who should be in the pass. Removed objects leave a null
    // in `made` instead of being erased, so indices keep matching and stay in creation order.
    std::vector<bool> in;
    auto add = [&] {
        made.push_back(Make("o" + std::to_string(made.size())));
        in.push_back(true);
    };
    for (int i = 0; i < 64; ++i) add();
    Frame();
    // A fixed seed makes each run take the same turns, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken. The unsigned arithmetic wraps around by
        // definition.
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 120; ++round) {
        for (int k = 0, n = static_cast<int>(next(12)); k < n; ++k) {
            std::size_t i = next(static_cast<std::uint32_t>(made.size()));
            if (!made[i]) continue;
            // Mostly leaving early on, mostly rejoining later: runs of holes, then full stretches.
            bool leave = next(100) < (round < 60 ? 70u : 30u);
            // Often asks for the state the component already has, so repeated leaves and rejoins
            // are tried here too.
            Probe(made[i])->SetUpdating(!leave);
            in[i] = !leave;
        }
        if (round % 7 == 3) add();
        if (round % 5 == 1) {
            std::size_t i = next(static_cast<std::uint32_t>(made.size()));
            if (made[i]) {
                made[i]->Destroy();
                made[i] = nullptr;
                // Flushed at once, so the removal meets the holes and rejoins of this same round
                // before a frame has run.
                WorldAccess::FlushDestroyed(mWorld);
            }
        }
        Frame();  // the newly made start
        Names expected;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i] && in[i]) expected.push_back(made[i]->Name() + ":update");
        // Stops at the first round that differs, since later rounds would only repeat the damage.
        ASSERT_EQ(Frame(), expected) << "round " << round;
    }
}

TEST_F(WorldTest, FindWithTagIsInCreationOrderWhenTagsAreSetLater) {
    GameObject* first = mWorld.CreateObject("first");
    GameObject* second = mWorld.CreateObject("second");
    GameObject* third = mWorld.CreateObject("third");
    GameObject* tmpl = mWorld.CreatePrototype("template");
    // Tagged in the order third, first, second, so an index that merely appended would give the
    // wrong order. The template gets the tag as well and must not be found.
    third->SetTag("Enemy");
    first->SetTag("Enemy");
    second->SetTag("Enemy");
    tmpl->SetTag("Enemy");
    auto names = [this] {
        Names out;
        for (GameObject* o : mWorld.FindWithTag("Enemy")) out.push_back(o->Name());
        return out;
    };
    EXPECT_EQ(names(), (Names{"first", "second", "third"}));
    second->SetTag("Player");
    third->SetActive(false);
    EXPECT_EQ(names(), (Names{"first"}));
    EXPECT_EQ(mWorld.CountWithTag("Player"), 1u);
    // The copy takes over the template's tag but not its hidden state. `first` is only marked
    // here, not yet removed, and must be gone from the lookup already.
    GameObject* copy = mWorld.Instantiate(*tmpl);
    first->Destroy();
    EXPECT_EQ(mWorld.FindWithTag("Enemy"), std::vector<GameObject*>{copy});
}

TEST_F(WorldTest, SceneLoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentRoots) {
    mWorld.RegisterScene("A", [this](World&) { Make("a1"); });
    mWorld.RegisterScene("B", [this](World&) { Make("b1"); });
    mEngine.Boot("A");
    GameObject* keeper = Make("keeper");
    GameObject* keeperChild = Make("keeperChild", keeper);
    // Only the root is made persistent; its child has to survive the load along with it.
    mWorld.SetPersistent(*keeper);
    GameObject* tmpl = mWorld.CreatePrototype("template");
    ObjectHandle a1;
    for (GameObject* r : mWorld.Roots())
        if (r->Name() == "a1") a1 = r->Handle();
    ASSERT_TRUE(a1);
    Frame();

    Probe(keeper)->OnUpdate = [&](WorldProbe&) {
        // Asks for the load only while "A" is active, so the frames that run in "B" do not load it
        // again.
        if (mWorld.ActiveSceneName() == "A") mWorld.LoadScene("B");
    };
    Names frame = Frame();
    // a1 still ran this frame: the old scene goes only at the end of it.
    EXPECT_EQ(frame, (Names{"a1:update", "keeper:update", "keeperChild:update", "a1:destroy"}));
    EXPECT_EQ(mWorld.ActiveSceneName(), "B");
    EXPECT_FALSE(a1.GetEvenIfDestroyed());
    EXPECT_FALSE(keeper->IsDestroyed());
    EXPECT_FALSE(keeperChild->IsDestroyed());
    EXPECT_FALSE(tmpl->IsDestroyed());
    // `b1` was made at the end of the last frame, so it starts in this one, and it updates after
    // the keepers because they are older.
    EXPECT_EQ(Frame(), (Names{"b1:start", "keeper:update", "keeperChild:update", "b1:update"}));
}

// A template whose components refer to each other, to a child, and to something outside it.
struct WorldTurret : Component {
    Ref<WorldMarker> Barrel;
    Ref<WorldTurret> Self;
    Ref<WorldMarker> Outside;
    ObjectHandle Muzzle;
    std::vector<ObjectHandle> Targets;
    int Power = 1;
    // Lists all six fields, and the copy test checks each of them on the new object: references to
    // components, plain handles, a list of handles and a number.
    static void DeclareFields(FieldList<WorldTurret>& f) {
        f.Add("Barrel", &WorldTurret::Barrel)
            .Add("Self", &WorldTurret::Self)
            .Add("Outside", &WorldTurret::Outside)
            .Add("Muzzle", &WorldTurret::Muzzle)
            .Add("Targets", &WorldTurret::Targets)
            .Add("Power", &WorldTurret::Power);
    }
};
BH_REGISTER_COMPONENT(WorldTurret);
BH_REGISTER_COMPONENT(WorldMarker);

TEST_F(WorldTest, ACopyOfATemplateRefersInsideItselfAndKeepsOutsideReferences) {
    GameObject* outside = mWorld.CreateObject("outside");
    WorldMarker* outsideMarker = outside->AddComponent<WorldMarker>();
    GameObject* tmpl = mWorld.CreatePrototype("turret");
    GameObject* barrel = mWorld.CreatePrototype("barrel", tmpl);
    GameObject* muzzle = mWorld.CreatePrototype("muzzle", barrel);
    WorldTurret* t = tmpl->AddComponent<WorldTurret>();
    t->Barrel = Ref<WorldMarker>(barrel->AddComponent<WorldMarker>());
    t->Self = Ref<WorldTurret>(t);
    t->Outside = Ref<WorldMarker>(outsideMarker);
    t->Muzzle = muzzle->Handle();
    // One target lies inside the template and one outside, so each entry of the list has to be
    // decided on its own.
    t->Targets = {muzzle->Handle(), outside->Handle()};
    t->Power = 5;

    // Copying twice shows that the first copy did not redirect the template's own references: the
    // second must again point into itself and not into the first.
    for (int i = 0; i < 2; ++i) {
        GameObject* copy = mWorld.Instantiate(*tmpl);
        WorldTurret* c = copy->GetComponent<WorldTurret>();
        GameObject* copyBarrel = copy->FindChild("barrel");
        ASSERT_NE(copyBarrel, nullptr);
        EXPECT_FALSE(copy->IsPrototype());
        EXPECT_EQ(c->Power, 5);
        EXPECT_EQ(c->Barrel.Get(), copyBarrel->GetComponent<WorldMarker>());
        // The copy must refer to its own component, as a plain copy of the field would still lead
        // to the template.
        EXPECT_EQ(c->Self.Get(), c);
        EXPECT_EQ(c->Outside.Get(), outsideMarker);
        EXPECT_EQ(c->Muzzle.Get(), copy->FindChild("barrel/muzzle"));
        // An assertion that ends the test, because the lines below index into the list.
        ASSERT_EQ(c->Targets.size(), 2u);
        EXPECT_EQ(c->Targets[0].Get(), copy->FindChild("barrel/muzzle"));
        EXPECT_EQ(c->Targets[1].Get(), outside);
    }
    // The template itself is untouched and never found.
    EXPECT_EQ(t->Barrel.Get(), barrel->GetComponent<WorldMarker>());
    EXPECT_EQ(mWorld.FindAll<WorldTurret>().size(), 2u);
    // The marker outside plus one on the barrel of each copy; the template's own barrel does not
    // count.
    EXPECT_EQ(mWorld.FindAll<WorldMarker>().size(), 3u);
}

}  // namespace
}  // namespace Brackenholt
