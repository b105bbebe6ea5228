#pragma once

namespace Brackenholt {

/// What damage and wave scaling need of an enemy, whatever kind of enemy it is.
class IEnemy {
public:
    virtual ~IEnemy() = default;
    /// `force` bypasses the short hurt-ignore window; `critical` only changes the damage number.
    virtual void Hurt(float value, bool force, bool critical) = 0;
    virtual void SetSpeedScale(float speedScale) = 0;
    virtual void SetHPScale(float hpScale) = 0;
};

}  // namespace Brackenholt
