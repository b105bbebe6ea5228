/*
 * Pulls the experience and coins in the scene towards the hero once the magnet is collected. The
 * touch starts a routine on the pickup manager, which sorts the pickups once and then attaches a
 * per-frame pull to a few of them at a time. A pull only moves its pickup; collecting is still
 * left to the pickup's own trigger.
 */
#include "pickups/GetAllExp.h"

#include <algorithm>
#include <vector>

#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "pickups/Coin.h"
#include "pickups/CollectableArea.h"
#include "pickups/Exp.h"
#include "pickups/PowerUpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/CircleCollider2D.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(GetAllExp);

namespace {

// InScreen and Distance are taken once, when the list is built, and give the order of release.
struct Pulled {
    Ref<PowerUp> Pickup;
    bool InScreen = false;
    float Distance = 0;
};

std::vector<Pulled> PickupsToPull() {
    World& world = Engine::Current().GetWorld();
    std::vector<Pulled> list;
    auto add = [&list](PowerUp* p) { list.push_back(Pulled{Ref<PowerUp>(p), p->InScreen(), 0}); };
    for (Exp* e : world.FindAll<Exp>()) add(e);
    for (Coin* c : world.FindAll<Coin>()) add(c);
    // Without a hero, distances are measured from the origin.
    Vec2 hero = Player::Default ? Player::Default->Object().Position().XY() : Vec2{};
    for (Pulled& p : list) p.Distance = (p.Pickup->Object().Position().XY() - hero).Length();
    // Stable, so at equal distance experience stays ahead of coins, as they were added.
    std::stable_sort(list.begin(), list.end(), [](const Pulled& a, const Pulled& b) {
        if (a.InScreen != b.InScreen) return a.InScreen;
        return a.Distance < b.Distance;
    });
    return list;
}

void Pull(GameObject& pickup) {
    if (!Player::Default) return;
    Vec3 hero = Player::Default->Object().Position();
    Vec3 at = pickup.Position();
    // The distance serves as a speed per second, with a floor: 40 units away with a floor of 15,
    // the pickup moves at 40; from 10 away it moves at 15.
    float speed = std::max(Vec3::Distance(hero, at),
                           GetAllExp::MinPullSpeedTimes * Player::Default->MovementSpeed * Global::MovementSpeedRate.Value());
    Vec2 step = (hero.XY() - at.XY()).Normalized() * (Engine::Current().GetTime().DeltaTime() * speed);
    pickup.SetPosition(Vec3(at.XY() + step, at.z));
}

void AttachPull(GameObject& pickup) {
    // The callback keeps a handle instead of a reference, so it can find the pickup gone and do
    // nothing.
    ObjectHandle handle = pickup.Handle();
    Engine::Current()
        .Scheduler()
        .OnUpdate()
        .Subscribe([handle] {
            if (GameObject* o = handle.Get()) Pull(*o);
        })
        .BindTo(pickup);
}

}  // namespace

void GetAllExp::DeclareFields(FieldList<GetAllExp>& f) { f.Add("SelfCollider2D", &GetAllExp::SelfCollider2D); }

Collider2D* GetAllExp::GetCollider2D() const { return SelfCollider2D.Get(); }

Routine GetAllExp::FlyToPlayerStart() {
    std::vector<Pulled> list = PickupsToPull();
    int counter = 0;
    for (Pulled& entry : list) {
        PowerUp* pickup = entry.Pickup.Get();
        // A pickup gone meanwhile still paces the release by where it last was.
        bool inScreen = pickup ? pickup->InScreen() : entry.InScreen;
        // The counter carries over from on-screen to off-screen entries. With 8 on screen, the
        // first frame releases 6 and the second the other 2 plus one off-screen pickup, which
        // brings the counter to the off-screen limit of 3.
        if ((inScreen && counter >= OnScreenPerFrame) || (!inScreen && counter >= OffScreenPerFrame)) {
            counter = 0;
            co_await WaitForEndOfFrame{};
            // Looked up again, because the pickup may have been destroyed during the wait.
            pickup = entry.Pickup.Get();
        }
        if (!pickup) continue;
        ++counter;
        AttachPull(pickup->Object());
    }
}

void GetAllExp::OnTriggerEnter2D(Collider2D& other) {
    if (!CollectableArea::IsCollector(other)) return;
    // Hosted by the manager because the magnet destroys itself below, while the routine runs over
    // several frames.
    if (PowerUpManager* host = PowerUpManager::Default) StartRoutine(host->Object(), FlyToPlayerStart());
    PlaySfx("GetAllExp");
    Object().Destroy();
}

}  // namespace Brackenholt
