#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class GameObject;

/// Follows the hero with exponential smoothing, shakes on request, and carries the LB and
/// RT markers of the rectangle on whose border new enemies appear.
class CameraController : public GameComponent, public ISnapshotState {
public:
    static constexpr int ShakeFrames = 30;
    /// The least a spawn marker lies beyond the view, so that a new enemy's body is not seen.
    static constexpr float MinSpawnMargin = 0.5f;

    /// Lower-left and upper-right markers of the spawn rectangle (children of the camera).
    ObjectHandle LB;
    ObjectHandle RT;

    static void DeclareFields(FieldList<CameraController>& f);

    /// The markers of the current camera, or null.
    static GameObject* LBTrans();
    static GameObject* RTTrans();
    /// Starts (or restarts) a shake of ShakeFrames frames.
    static void Shake();
    /// Keeps the spawn border outside the view at the screen's current aspect: the markers
    /// are authored for 16:9, and a wider phone would show their border. Each marker keeps
    /// its authored margin beyond the view, and never comes nearer than it was authored.
    void FitSpawnBorder();

    bool Shaking() const { return mShake; }
    int ShakeFramesLeft() const { return mShakeFrame; }

    /// The smoothing's and the shake's state; the pose is the camera object's own.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ClearDefault();
    void FitMarker(GameObject& marker, Vec3& authored, bool& known, Vec2 viewHalf);

    Vec2 mTargetPosition;
    static CameraController* mDefault;
    Vec3 mCurrentCameraPos;
    bool mShake = false;
    int mShakeFrame = 0;
    float mShakeA = 2;
    Vec3 mAuthoredLB, mAuthoredRT;
    bool mKnowsLB = false, mKnowsRT = false;
};

}  // namespace Brackenholt
