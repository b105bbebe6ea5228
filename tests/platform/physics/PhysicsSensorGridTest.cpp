#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {
namespace {

// Static triggers live in our own grid unless it is switched off; then they are Box2D
// bodies. The same scripted scene is played both ways and must tell the same story.

/// Writes "step receiver<-other" for each trigger begin its object is told of.
struct GridContactLog : Component {
    std::vector<std::string>* Log = nullptr;
    const int* Step = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        Log->push_back(std::to_string(*Step) + " " + Object().Name() + "<-" + other.Object().Name());
    }
};

/// One run of a scene: its own engine, with the grid on or off.
class GridScene {
public:
    explicit GridScene(bool grid) {
        mPhysics.SetSensorGridEnabled(grid);
        LayerTable& layers = mEngine.Layers();
        Pickup = layers.Add("Pickup");
        Collector = layers.Add("Collector");
        Hero = layers.Add("Hero");
        layers.SetMeets(Pickup, Collector, true);
        layers.SetMeets(Pickup, Pickup, false);
        layers.SetMeets(Pickup, 0, false);
        layers.SetMeets(Hero, Hero, false);
        layers.SetMeets(Hero, 0, false);
    }

    World& W() { return mEngine.GetWorld(); }
    PhysicsWorld& Physics() { return mPhysics; }

    GameObject* Object(const std::string& name, Vec2 at, int layer, GameObject* parent = nullptr) {
        GameObject* o = W().CreateObject(name, parent);
        o->SetLocalPosition(at);
        o->SetLayer(layer);
        auto* log = o->AddComponent<GridContactLog>();
        log->Log = &Log;
        log->Step = &mStep;
        return o;
    }
    GameObject* Circle(const std::string& name, Vec2 at, float radius, int layer, GameObject* parent = nullptr) {
        GameObject* o = Object(name, at, layer, parent);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        return o;
    }
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size, float degrees, int layer) {
        GameObject* o = Object(name, at, layer);
        o->SetLocalRotation(degrees);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(true);
        return o;
    }
    /// A hero: a solid body on the Hero layer with a collecting area child.
    Rigidbody2D* MakeHero(const std::string& name, Vec2 at, float areaRadius, RigidbodyType type) {
        GameObject* hero = Object(name, at, Hero);
        hero->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        auto* rb = hero->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(0);
        Circle(name + "Area", {}, areaRadius, Collector, hero);
        return rb;
    }
    GameObject* Find(const std::string& name) {
        for (GameObject* o : W().Roots()) {
            if (o->Name() == name && !o->IsDestroyed()) return o;
        }
        return nullptr;
    }

    void Step() {
        ++mStep;
        mEngine.RunFrame(Time::FixedDeltaTime);
    }
    int StepNumber() const { return mStep; }

    int Pickup = 0, Collector = 0, Hero = 0;
    std::vector<std::string> Log;

private:
    Engine mEngine;
    PhysicsWorld& mPhysics = PhysicsWorld::Install(mEngine);
    int mStep = 0;
};

struct ParityCase {
    const char* Name;
    int Steps;
    std::function<void(GridScene&)> Build;
    std::function<void(GridScene&, int step)> Script;  // before each step
    std::size_t AtLeast;                               // begins the scene must make
    // Box2D tells contacts that begin in one step newest contact first, and a contact is
    // made when the fattened boxes first meet, which the grid does not track: where many
    // begin at once, only the step each begins in must agree.
    bool SameOrderWithinStep;
};

/// Moves `o` by up to `speed` units toward `to`, by code.
void Pull(GameObject* o, Vec2 to, float speed) {
    Vec2 d = to - o->Position().XY();
    float len = d.Length();
    o->SetPosition(len <= speed ? to : o->Position().XY() + d * (speed / len));
}

Vec2 HeroAt(GridScene& s) { return s.Find("hero")->Position().XY(); }

std::vector<ParityCase> ParityCases() {
    return {
        {"a sweep through circles and turned boxes, some only grazed", 160,
         [](GridScene& s) {
             s.MakeHero("hero", {-6, 0}, 1, RigidbodyType::Dynamic)->SetVelocity({4, 0});
             for (int i = 0; i < 12; ++i) {
                 float x = -4.5f + static_cast<float>(i);
                 float y = (i % 3 == 0) ? 1.25f : (i % 3 == 1 ? -0.6f : 0.0f);
                 std::string name = "p" + std::to_string(i);
                 if (i % 2 == 0) s.Circle(name, {x, y}, 0.3f, s.Pickup);
                 else s.Box(name, {x, y}, {0.5f, 0.4f}, 30.0f * static_cast<float>(i), s.Pickup);
             }
             s.Circle("far", {0, 5}, 0.3f, s.Pickup);
         },
         [](GridScene& s, int step) {
             if (step == 70) s.Find("hero")->SetPosition({-5, 0.2f});  // a teleport back over them
         },
         20, true},
        {"spawned under the hero, switched, deactivated, re-layered, destroyed and replaced", 120,
         [](GridScene& s) { s.MakeHero("hero", {0, 0}, 1, RigidbodyType::Dynamic)->SetVelocity({0.5f, 0}); },
         [](GridScene& s, int step) {
             GridScene* scene = &s;
             auto under = [&](const char* name) { scene->Circle(name, HeroAt(*scene) + Vec2{0.3f, 0}, 0.3f, scene->Pickup); };
             auto collider = [&](const char* name) { return scene->Find(name)->GetComponent<Collider2D>(); };
             switch (step) {
                 case 5: under("toggled"); break;
                 case 10: collider("toggled")->SetEnabled(false); break;
                 case 13: collider("toggled")->SetEnabled(true); break;  // a touch anew
                 case 16:  // off and on between two steps: still the same touch
                     collider("toggled")->SetEnabled(false);
                     collider("toggled")->SetEnabled(true);
                     break;
                 case 20: under("sleeper"); break;
                 case 24:  // inactive and back at once: that ends the touch
                     s.Find("sleeper")->SetActive(false);
                     s.Find("sleeper")->SetActive(true);
                     break;
                 case 30: under("relayered"); break;
                 case 33: s.Find("relayered")->SetLayer(s.Hero); break;
                 case 36: s.Find("relayered")->SetLayer(s.Pickup); break;
                 case 40: under("doomed"); break;
                 case 44:
                     s.Find("doomed")->Destroy();
                     under("reborn");  // may take the place the doomed one leaves
                     break;
                 case 50: s.Circle("scaled", HeroAt(s) + Vec2{0, 2.5f}, 0.3f, s.Pickup); break;
                 case 53: s.Find("scaled")->SetLocalScale({4, 4, 1}); break;  // radius 1.2 reaches the area
                 case 60: s.Circle("shrunk", HeroAt(s) + Vec2{0, -1.2f}, 0.5f, s.Pickup); break;
                 case 63: s.Find("shrunk")->GetComponent<CircleCollider2D>()->SetRadius(0.1f); break;
                 case 66: s.Find("shrunk")->GetComponent<CircleCollider2D>()->SetRadius(0.5f); break;
                 case 70: s.Circle("offset", HeroAt(s) + Vec2{3, 0}, 0.3f, s.Pickup); break;
                 case 73: s.Find("offset")->GetComponent<Collider2D>()->SetOffset({-2.2f, 0}); break;
                 // A switch waits for the end of the step unless something was made, moved
                 // or enabled by code before it: a grid sensor moving counts for Box2D's
                 // own pairs, and a body moving counts for the grid's.
                 case 80: {
                     GameObject* rider = s.Circle("rider", HeroAt(s), 0.3f, s.Pickup);
                     rider->AddComponent<Rigidbody2D>()->SetGravityScale(0);
                     break;
                 }
                 case 83: collider("rider")->SetEnabled(false); break;
                 case 86:
                     collider("rider")->SetEnabled(true);
                     s.Find("offset")->SetPosition(s.Find("offset")->Position() + Vec3(0.01f, 0, 0));
                     break;
                 case 90: under("late"); break;
                 case 93: collider("late")->SetEnabled(false); break;
                 case 96:
                     collider("late")->SetEnabled(true);
                     s.Find("hero")->SetPosition(s.Find("hero")->Position() + Vec3(0.01f, 0, 0));
                     break;
                 default: break;
             }
         },
         13, true},
        {"pickups that fly to the hero once touched, as the game's do", 150,
         [](GridScene& s) {
             Rigidbody2D* hero = s.MakeHero("hero", {0, 0}, 1.5f, RigidbodyType::Dynamic);
             hero->SetVelocity({1.5f, 0.7f});
             std::mt19937 rng(99);
             std::uniform_real_distribution<float> coord(-2, 12);
             for (int i = 0; i < 40; ++i)
                 s.Circle("f" + std::to_string(i), {coord(rng), coord(rng) * 0.5f}, 0.26f, s.Pickup);
         },
         [](GridScene& s, int) {
             // A pickup once told of the area flies at it by code every frame.
             for (const std::string& line : s.Log) {
                 auto at = line.find(' ');
                 auto arrow = line.find("<-");
                 std::string name = line.substr(at + 1, arrow - at - 1);
                 if (name[0] != 'f') continue;
                 if (GameObject* o = s.Find(name)) {
                     if ((o->Position().XY() - HeroAt(s)).Length() < 0.3f) o->Destroy();
                     else Pull(o, HeroAt(s), 0.2f);
                 }
             }
         },
         20, true},
        {"several movers, a kinematic one, a growing area and a wide field", 120,
         [](GridScene& s) {
             s.MakeHero("hero", {-8, -8}, 0.8f, RigidbodyType::Dynamic)->SetVelocity({3, 3});
             s.MakeHero("second", {8, -8}, 2.5f, RigidbodyType::Dynamic)->SetVelocity({-2, 3});
             s.MakeHero("rail", {0, -9}, 2, RigidbodyType::Kinematic)->SetVelocity({0, 4});  // meets no static trigger
             std::mt19937 rng(7);
             std::uniform_real_distribution<float> coord(-10, 10), size(0.1f, 0.7f), turn(0, 90);
             s.Circle("speck", {-9, -9}, 0.05f, s.Pickup);  // far smaller than the rest: the cells change
             for (int i = 0; i < 300; ++i) {
                 std::string name = "g" + std::to_string(i);
                 if (i % 4 == 0) s.Box(name, {coord(rng), coord(rng)}, {size(rng), size(rng) * 2}, turn(rng), s.Pickup);
                 else s.Circle(name, {coord(rng), coord(rng)}, size(rng), s.Pickup);
             }
             s.Box("plank", {0, 4}, {90, 0.2f}, 0, s.Pickup);  // wider than the grid files in cells
         },
         [](GridScene& s, int step) {
             // The area grows past many cells, then past more cells than there are sensors.
             float grown = step == 60 ? 14.0f : (step == 90 ? 40.0f : 0.0f);
             if (grown > 0)
                 for (GameObject* child : s.Find("hero")->Children()) child->GetComponent<CircleCollider2D>()->SetRadius(grown);
         },
         60, false},
    };
}

/// The log with the lines of each step in sorted order.
std::vector<std::string> SortedWithinSteps(std::vector<std::string> log) {
    auto stepOf = [](const std::string& line) { return std::stoi(line.substr(0, line.find(' '))); };
    std::stable_sort(log.begin(), log.end(), [&](const std::string& a, const std::string& b) {
        int sa = stepOf(a), sb = stepOf(b);
        return sa != sb ? sa < sb : a < b;
    });
    return log;
}

struct Played {
    std::vector<std::string> Log;
    std::size_t Bodies = 0, InGrid = 0;
};

Played Play(const ParityCase& pc, bool grid) {
    GridScene scene(grid);
    pc.Build(scene);
    for (int i = 0; i < pc.Steps; ++i) {
        pc.Script(scene, scene.StepNumber() + 1);
        scene.Step();
    }
    return {scene.Log, scene.Physics().BodyCount(), scene.Physics().SensorGridCount()};
}

TEST(PhysicsSensorGridTest, ScriptedScenesBeginAsTheyDoInBox2D) {
    for (const ParityCase& pc : ParityCases()) {
        SCOPED_TRACE(pc.Name);
        Played box2d = Play(pc, false), grid = Play(pc, true);
        EXPECT_GE(box2d.Log.size(), pc.AtLeast);
        if (pc.SameOrderWithinStep) EXPECT_EQ(grid.Log, box2d.Log);
        else EXPECT_EQ(SortedWithinSteps(grid.Log), SortedWithinSteps(box2d.Log));
        EXPECT_EQ(grid.Bodies, box2d.Bodies);
        EXPECT_EQ(box2d.InGrid, 0u);
        EXPECT_GT(grid.InGrid, 0u);
    }
}

// Several begin in one step: the newest sensor is told first, as Box2D does for pickups
// dropped after the hero (for others its order follows its tree), and never in the order
// the grid's cells happen to hold them.
TEST(PhysicsSensorGridTest, BeginsOfOneStepComeNewestSensorFirst) {
    GridScene s(true);
    s.MakeHero("hero", {0, 0}, 1.5f, RigidbodyType::Dynamic);
    s.Step();
    // Spread over several cells, made in an order unlike their places.
    for (const char* name : {"b", "d", "a", "c"}) {
        float x = static_cast<float>(name[0] - 'a') * 0.5f - 0.75f;
        s.Circle(name, {x, 0}, 0.3f, s.Pickup);
    }
    s.Step();
    std::vector<std::string> told;
    for (const std::string& line : s.Log)
        if (line.find("heroArea<-") != std::string::npos) told.push_back(line);
    EXPECT_EQ(told, (std::vector<std::string>{"2 heroArea<-c", "2 heroArea<-a", "2 heroArea<-d", "2 heroArea<-b"}));
}

}  // namespace
}  // namespace Brackenholt
