#pragma once
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class RectTransform;

/// Shows damage numbers: each pops up, rises a little, lingers and fades out, then goes.
/// Lives on a world-space canvas, so the numbers stand at world positions.
class FloatingTextController : public GameComponent {
public:
    static constexpr float RiseSeconds = 0.5f;
    static constexpr float HoldSeconds = 0.5f;
    static constexpr float FadeSeconds = 0.3f;

    /// The number template; it has a child "Text" with a Text component.
    Ref<RectTransform> FloatingText;
    /// The size of a critical hit's number, larger than the template's so that the red one
    /// stands out in a crowd; 0 keeps the template's size.
    int CriticalFontSize = 64;

    static void DeclareFields(FieldList<FloatingTextController>& f);

    /// Shows `text` at the world point; red when critical. Nothing without a controller.
    static void Play(Vec2 position, const std::string& text, bool critical);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(Vec2 position, const std::string& text, bool critical);
    void ClearDefault();

    static FloatingTextController* mDefault;
};

}  // namespace Brackenholt
