/*
 * Creates balls until their number matches two counts in Global. Start watches both counts, and
 * each change leads to CreateMissingBalls, which compares their sum with the length of mBalls and
 * adds the difference.
 */
#include "abilities/BasketBallAbility.h"

#include "abilities/Ball.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/RegisterComponent.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(BasketBallAbility);

void BasketBallAbility::DeclareFields(FieldList<BasketBallAbility>& f) { f.Add("Ball", &BasketBallAbility::Ball); }

std::vector<Ball*> BasketBallAbility::Balls() const {
    std::vector<Brackenholt::Ball*> balls;
    for (const Ref<Brackenholt::Ball>& ball : mBalls)
        if (Brackenholt::Ball* b = ball.Get()) balls.push_back(b);
    return balls;
}

// The direct call makes the first balls without relying on a change of either count. Running it
// again costs nothing, since no balls are missing then.
void BasketBallAbility::Start() {
    CombineLatest<int, int>(Global::BasketBallCount, Global::AdditionalFlyThingCount,
                            [this](int, int) { CreateMissingBalls(); })
        .BindTo(Object());
    CreateMissingBalls();
}

void BasketBallAbility::CreateMissingBalls() {
    Brackenholt::Ball* ball = Ball.Get();
    // Counts of 3 and 1 with two balls made leave 2 missing. A lowered count gives a negative
    // number, and the loop does not run.
    int missing = Global::BasketBallCount.Value() + Global::AdditionalFlyThingCount.Value() -
                  static_cast<int>(mBalls.size());
    Vec3 at = Object().Position();
    for (int i = 0; i < missing && ball; ++i) {
        GameObject* copy = GetWorld().Instantiate(ball->Object());
        // The copy takes this object's x and y but keeps its own z.
        copy->SetPosition({at.x, at.y, copy->Position().z});
        copy->SetActive(true);
        mBalls.emplace_back(copy->GetComponent<Brackenholt::Ball>());
    }
}

}  // namespace Brackenholt
