#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

/// Keeps a marker that is a child of the main camera at least `Margin` beyond the screen's
/// left or right border, however wide the screen is, so that enemies made on the spawn
/// rectangle never appear inside the view. It never pulls a marker in from where it was placed.
class OffScreenMarker : public Component {
public:
    float Margin = 1;

    static void DeclareFields(FieldList<OffScreenMarker>& f);

    void OnCreate() override;
    void Update() override;  // the screen can change size during a run (a turned phone)

private:
    void Fit();
    float mPlacedX = 0;
};

}  // namespace Brackenholt
