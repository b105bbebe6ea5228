#pragma once
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"

namespace Brackenholt {

class Collider2D;

/// The base of everything that takes part in contacts: off screen its collider is switched
/// off, so nothing out of view can be hit or collected.
class GameplayObject : public GameComponent, public ISnapshotState {
public:
    bool InScreen() const { return mInScreen; }
    void SetInScreen(bool inScreen) { mInScreen = inScreen; }

    /// Whether it is on screen: the renderer tells a restored object only at the end of its
    /// first frame, after a physics step that must already see its collider as it was.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

protected:
    /// The collider the visibility rule switches; null when there is none.
    virtual Collider2D* GetCollider2D() const = 0;

private:
    bool mInScreen = false;
};

}  // namespace Brackenholt
