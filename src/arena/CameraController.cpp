/*
 * Moves the camera towards the hero every frame, adds a random offset while a shake runs, and
 * pushes the spawn markers out when the view needs it. OnCreate makes the newest camera the one
 * that the static calls act on. Update refits the markers first, which happens even without a
 * hero, then smooths the position and applies the shake on top.
 */
#include "arena/CameraController.h"

#include <algorithm>
#include <cmath>

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/render/Camera.h"
#include "settings/Accessibility.h"
#include "state/Global.h"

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
    // Can run twice for one camera, and must leave a newer camera's claim alone, hence the
    // comparison.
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

void CameraController::WriteState(SnapshotWriter& out) const {
    // ReadState must read these in the same order.
    for (float v : {mTargetPosition.x, mTargetPosition.y, mCurrentCameraPos.x, mCurrentCameraPos.y, mCurrentCameraPos.z,
                    mShakeA})
        out.F32(v);
    out.Bool(mShake);
    out.I32(mShakeFrame);
}

void CameraController::ReadState(SnapshotReader& in) {
    mTargetPosition.x = in.F32();
    mTargetPosition.y = in.F32();
    mCurrentCameraPos.x = in.F32();
    mCurrentCameraPos.y = in.F32();
    mCurrentCameraPos.z = in.F32();
    mShakeA = in.F32();
    mShake = in.Bool();
    mShakeFrame = in.IntIn(-(1 << 20), 1 << 20);
}

void CameraController::Start() {
    GetEngine().GetTime().SetTargetFrameRate(60);
    FitSpawnBorder();
}

void CameraController::FitSpawnBorder() {
    Camera* camera = Object().GetComponent<Camera>();
    if (!camera) camera = Camera::Main(GetWorld());
    if (!camera) return;
    Rect view = camera->ViewRect();
    Vec2 half{view.w * 0.5f, view.h * 0.5f};
    if (GameObject* lb = LB.Get()) FitMarker(*lb, mAuthoredLB, mKnowsLB, half);
    if (GameObject* rt = RT.Get()) FitMarker(*rt, mAuthoredRT, mKnowsRT, half);
}

void CameraController::FitMarker(GameObject& marker, Vec3& authored, bool& known, Vec2 viewHalf) {
    // Taken once, before the first move: measuring from an already moved marker would lose the
    // authored margin.
    if (!known) {
        authored = marker.LocalPosition();
        known = true;
    }
    // The view the markers were placed for: the design screen at this camera's height.
    const Vec2 designHalf{viewHalf.y * static_cast<float>(Global::DesignWidth) / static_cast<float>(Global::DesignHeight),
                          viewHalf.y};
    // With a half height of 5 the 16:9 design half width is about 8.89. A marker at x = -10 then
    // has a margin of 1.11: a view half width of 11 moves it to -12.11, one of 7 leaves it at -10.
    auto fit = [](float at, float design, float now) {
        float margin = std::max(std::fabs(at) - design, MinSpawnMargin);
        return std::copysign(std::max(std::fabs(at), now + margin), at);
    };
    marker.SetLocalPosition(
        Vec3{fit(authored.x, designHalf.x, viewHalf.x), fit(authored.y, designHalf.y, viewHalf.y), authored.z});
}

void CameraController::Update() {
    FitSpawnBorder();  // the window may have been resized this frame
    if (!Player::Default) return;
    mTargetPosition = Player::Default->Object().Position().XY();
    float dt = GetEngine().GetTime().DeltaTime();
    // The share of the gap closed follows the frame time: about 0.28 at 1/60 s, and 0 when no time
    // passes.
    float f = std::clamp(1.0f - std::exp(-20.0f * dt), 0.0f, 1.0f);
    Vec3 c = Object().Position();
    mCurrentCameraPos = Vec3{c.x + (mTargetPosition.x - c.x) * f, c.y + (mTargetPosition.y - c.y) * f, c.z};
    if (!mShake) {
        Object().SetPosition(Vec3{mCurrentCameraPos.x, mCurrentCameraPos.y, c.z});
        return;
    }
    int m = --mShakeFrame;
    // The offset limit grows as the frames run out: m = 29 gives about 0.007, m = 15 gives 0.1 and
    // m = 0 the full 0.2.
    float a = mShakeA * (1.0f - std::clamp(static_cast<float>(m) / ShakeFrames, 0.0f, 1.0f));
    Random& rng = GetEngine().Rng();
    float u1 = rng.Range(-a, a);
    float u2 = rng.Range(-a, a);
    Object().SetPosition(Vec3{mCurrentCameraPos.x + u1, mCurrentCameraPos.y + u2, mCurrentCameraPos.z});
    if (m <= 0) mShake = false;
}

}  // namespace Brackenholt
