#pragma once
#include "arena/GameplayObject.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

class CircleCollider2D;

/// The bomb pickup, and the blast over the whole field that it sets off.
class Bomb : public GameplayObject {
public:
    Ref<CircleCollider2D> SelfCollider2D;

    static void DeclareFields(FieldList<Bomb>& f);

    /// Every ordinary enemy of the scene takes bomb damage; then the sound, the flash and
    /// the camera shake, once.
    static void Execute();

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    Collider2D* GetCollider2D() const override;
};

}  // namespace Brackenholt
