#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

namespace Brackenholt {

class Rigidbody2D;

/// Carries the kinematic body of the screen-edge walls along with the camera by velocity,
/// so that a fast ball meets a moving wall instead of passing through one that jumps.
class ScreenEdgeMover : public Component {
public:
    /// The object followed in x and y (the main camera).
    ObjectHandle Target;
    Ref<Rigidbody2D> Body;

    static void DeclareFields(FieldList<ScreenEdgeMover>& f);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Follow();
};

}  // namespace Brackenholt
