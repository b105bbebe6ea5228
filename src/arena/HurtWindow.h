#pragma once
#include <functional>
#include <string>

#include "platform/core/Handle.h"

namespace Brackenholt {

class GameObject;
class SpriteRenderer;

/// The hurt window that every kind of enemy shares: an accepted hit shows its number, tints
/// the sprite and plays "Hit" at once, and lands when the window closes; hits that arrive
/// while it is open are lost unless forced.
class HurtWindow {
public:
    static constexpr float Seconds = 0.2f;

    bool IsOpen() const { return mOpen; }

    /// Opens the window for a hit; false when the hit is to be ignored entirely.
    bool Accept(bool force);
    /// After Accept: the number at the owner, the tint and the sound now; `land` and the
    /// sprite's return to white when the window closes, unless the owner is gone by then.
    /// `sprite` is a field of the owner's component, so it lives as long as the owner.
    void Strike(GameObject& owner, const Ref<SpriteRenderer>& sprite, float value, bool critical,
                std::function<void()> land);

    /// A damage number: whole, halves rounded away from zero, never "-0".
    static std::string WholeNumber(float value);

private:
    bool mOpen = false;
};

}  // namespace Brackenholt
