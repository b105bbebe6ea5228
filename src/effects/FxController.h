#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class SpriteRenderer;

/// Places the enemy death effect: a copy of the dying sprite's frame that swells and
/// dissolves on the spot.
class FxController : public GameComponent {
public:
    /// The effect template (inactive); its object carries a Dissolve.
    Ref<SpriteRenderer> EnemyDieFx;

    static void DeclareFields(FieldList<FxController>& f);

    /// The effect where `sprite` stands, showing its current frame. Nothing without a controller.
    static void Play(const SpriteRenderer& sprite, Color dissolveColor);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Show(const SpriteRenderer& sprite, Color dissolveColor);
    void ClearDefault();

    static FxController* mDefault;
};

}  // namespace Brackenholt
