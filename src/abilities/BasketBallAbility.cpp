/*
 * Tops up a list of ball copies to the wanted total and saves or restores their motion. Start and
 * each change of either count lead to CreateMissingBalls, the one place that adds to mBalls.
 * ReadState creates no balls, so Start must have made them from the restored counts first.
 */
#include "abilities/BasketBallAbility.h"

#include "abilities/Ball.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(BasketBallAbility);

void BasketBallAbility::DeclareFields(FieldList<BasketBallAbility>& f) { f.Add("Ball", &BasketBallAbility::Ball); }

std::vector<Ball*> BasketBallAbility::Balls() const {
    std::vector<Brackenholt::Ball*> balls;
    // References whose ball is gone are skipped, so the result can be shorter than mBalls.
    for (const Ref<Brackenholt::Ball>& ball : mBalls)
        if (Brackenholt::Ball* b = ball.Get()) balls.push_back(b);
    return balls;
}

void BasketBallAbility::WriteState(SnapshotWriter& out) const {
    std::vector<Brackenholt::Ball*> balls = Balls();
    out.U32(static_cast<std::uint32_t>(balls.size()));
    for (Brackenholt::Ball* ball : balls) {
        const GameObject& o = ball->Object();
        Vec3 p = o.Position();
        for (float v : {p.x, p.y, p.z, o.Rotation()}) out.F32(v);
        // ReadState makes the same body test, so a ball must have a body in both or neither, or
        // later reads shift.
        if (Rigidbody2D* body = ball->SelfRigidbody2D.Get()) body->WriteState(out);
    }
}

void BasketBallAbility::ReadState(SnapshotReader& in) {
    std::vector<Brackenholt::Ball*> balls = Balls();
    std::uint32_t count = in.Count(1024, 16);
    // Refused before any ball has moved.
    if (in.Ok() && count != balls.size()) return in.Fail("it holds another number of balls");
    for (Brackenholt::Ball* ball : balls) {
        float v[4];
        for (float& f : v) f = in.F32();
        // Input that ends early leaves this ball's pose alone, but balls before it keep what was
        // restored.
        if (!in.Ok()) return;
        ball->Object().SetPosition(Vec3{v[0], v[1], v[2]});
        ball->Object().SetRotation(v[3]);
        if (Rigidbody2D* body = ball->SelfRigidbody2D.Get()) body->ReadState(in);
    }
}

void BasketBallAbility::Start() {
    CombineLatest<int, int>(Global::BasketBallCount, Global::AdditionalFlyThingCount,
                            [this](int, int) { CreateMissingBalls(); })
        .BindTo(Object());
    CreateMissingBalls();
}

void BasketBallAbility::CreateMissingBalls() {
    Brackenholt::Ball* ball = Ball.Get();
    // With counts 2 and 1 and one ball made, 2 are missing. Lowered counts give a negative number
    // and the loop does nothing.
    int missing = Global::BasketBallCount.Value() + Global::AdditionalFlyThingCount.Value() -
                  static_cast<int>(mBalls.size());
    Vec3 at = Object().Position();
    for (int i = 0; i < missing && ball; ++i) {
        GameObject* copy = GetWorld().Instantiate(ball->Object());
        // Only x and y come from this object; z stays the copy's own.
        copy->SetPosition({at.x, at.y, copy->Position().z});
        copy->SetActive(true);
        mBalls.emplace_back(copy->GetComponent<Brackenholt::Ball>());
    }
}

}  // namespace Brackenholt
