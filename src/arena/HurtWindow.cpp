/*
 * Splits a hit in two: Strike shows its number, tint and sound at once and schedules the damage
 * itself for later, while mOpen makes Accept turn away unforced hits in between.
 */
#include "arena/HurtWindow.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "audio/GameAudio.h"
#include "effects/FloatingTextController.h"
#include "platform/core/ActionScheduler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/Accessibility.h"

namespace Brackenholt {

bool HurtWindow::Accept(bool force) {
    if (mOpen && !force) return false;
    mOpen = true;
    return true;
}

void HurtWindow::Strike(GameObject& owner, const Ref<SpriteRenderer>& sprite, float value, bool critical,
                        std::function<void()> land) {
    FloatingTextController::Play(owner.Position().XY(), WholeNumber(value), critical);
    if (SpriteRenderer* s = sprite.Get()) s->Color = Accessibility::HurtTint();
    PlaySfx("Hit");
    // Keeps the field's address rather than a copy, so closing the window looks the sprite up
    // afresh. It and `this` are valid only while the owner lives, which is why the action is
    // started on the owner.
    const Ref<SpriteRenderer>* spriteField = &sprite;
    Engine::Current().Scheduler().Start(Actions::Delay(Seconds,
                                                       [this, spriteField, land = std::move(land)] {
                                                           land();
                                                           if (SpriteRenderer* s = spriteField->Get())
                                                               s->Color = Color::White();
                                                           mOpen = false;
                                                       }),
                                        owner);
}

// Rounds to an integer before formatting: 2.5 gives "3" and -0.3 gives "0".
std::string HurtWindow::WholeNumber(float value) { return fmt::format("{}", std::llround(value)); }

}  // namespace Brackenholt
