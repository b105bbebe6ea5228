#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace Brackenholt {

/// Sets the physics world's gravity while its object exists (a scene setting: the world
/// starts without gravity) and gives the previous gravity back when the object goes.
class Gravity2D : public Component {
public:
    /// Units per second squared; bodies feel it times their GravityScale.
    Vec2 Gravity{0, -9.81f};

    static void DeclareFields(FieldList<Gravity2D>& f) { f.Add("Gravity", &Gravity2D::Gravity); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    Vec2 mPrevious;
    bool mApplied = false;
};

}  // namespace Brackenholt
