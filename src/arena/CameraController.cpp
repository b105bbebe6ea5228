#include "arena/CameraController.h"

#include <algorithm>
#include <cmath>

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "settings/Accessibility.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(CameraController);

CameraController* CameraController::mDefault = nullptr;

void CameraController::DeclareFields(FieldList<CameraController>& f) {
    f.Add("LB", &CameraController::LB).Add("RT", &CameraController::RT);
}

void CameraController::OnCreate() {
    mDefault = this;
    Object().OnDestroyCalled([this] { ClearDefault(); });
}

void CameraController::OnDestroy() { ClearDefault(); }

void CameraController::ClearDefault() {
    if (mDefault == this) mDefault = nullptr;
}

GameObject* CameraController::LBTrans() { return mDefault ? mDefault->LB.Get() : nullptr; }

GameObject* CameraController::RTTrans() { return mDefault ? mDefault->RT.Get() : nullptr; }

void CameraController::Shake() {
    if (!mDefault || !Accessibility::ScreenShake) return;
    mDefault->mShake = true;
    mDefault->mShakeFrame = ShakeFrames;
    mDefault->mShakeA = 0.2f;
}

void CameraController::Start() { GetEngine().GetTime().SetTargetFrameRate(60); }

void CameraController::Update() {
    if (!Player::Default) return;
    mTargetPosition = Player::Default->Object().Position().XY();
    float dt = GetEngine().GetTime().DeltaTime();
    float f = std::clamp(1.0f - std::exp(-20.0f * dt), 0.0f, 1.0f);
    Vec3 c = Object().Position();
    mCurrentCameraPos = Vec3{c.x + (mTargetPosition.x - c.x) * f, c.y + (mTargetPosition.y - c.y) * f, c.z};
    if (!mShake) {
        Object().SetPosition(Vec3{mCurrentCameraPos.x, mCurrentCameraPos.y, c.z});
        return;
    }
    int m = --mShakeFrame;
    float a = mShakeA * (1.0f - std::clamp(static_cast<float>(m) / ShakeFrames, 0.0f, 1.0f));
    Random& rng = GetEngine().Rng();
    float u1 = rng.Range(-a, a);
    float u2 = rng.Range(-a, a);
    Object().SetPosition(Vec3{mCurrentCameraPos.x + u1, mCurrentCameraPos.y + u2, mCurrentCameraPos.z});
    if (m <= 0) mShake = false;
}

}  // namespace Brackenholt
