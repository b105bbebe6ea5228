/*
 * Plays the game by sending pointer events to Input, so its choices pass through the same buttons
 * and steering as a person's touch. BeginFrame runs once a frame and sends at most one event: it
 * finishes a pending tap, waits, answers an open screen, or steers the hero. Taps and steering
 * share one pointer, so the steering finger has to be lifted before a button is pressed. Screens
 * are answered by HandleScreens, which hands the start screen to Shop first; Steer holds a drag
 * from the screen's centre.
 */
#include "flow/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "arena/Enemy.h"
#include "arena/Player.h"
#include "flow/UIGameOverPanel.h"
#include "flow/UIGamePassPanel.h"
#include "flow/UIGameStartPanel.h"
#include "pickups/Exp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/CoinUpgradeItem.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"
#include "ui/CoinUpgradePanel.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/TreasureChestPanel.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

namespace {

// Frames each screen stays before the player presses on it, as a person would look at it.
constexpr int kLookFrames = 30;
// How far from the touch-down point the finger is held while steering.
constexpr float kDragPixels = 120;

// The offered upgrades in the order this player likes them: a weapon that can hurt the
// mini-boss first, then the other weapons, then what makes them stronger.
const char* const kPreference[] = {
    "ball_icon",       "simple_sword_icon", "simple_knife_icon", "rotate_sword_icon", "bomb_icon",   "damage_icon",
    "critical_icon",   "fly_icon",          "movement_icon",     "collectable_icon",  "exp_icon",
};

// Lower is better: listed icons rank 0 to 10 by position, an unlisted sprite 50, and a button
// without a readable icon 100, so even that one is pressed when nothing else is offered.
int PreferenceOf(const GameObject& button) {
    const GameObject* icon = button.FindChild("Icon");
    const UiImage* image = icon ? icon->GetComponent<UiImage>() : nullptr;
    if (!image || !image->SpriteAsset) return 100;
    for (int i = 0; i < static_cast<int>(std::size(kPreference)); ++i)
        if (image->SpriteAsset->Name == kPreference[i]) return i;
    return 50;
}

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, Settings settings)
    : mEngine(engine), mSettings(settings), mRandom(settings.Seed ^ 0xA5A5A5A5u) {}

// Without a renderer this falls back to the middle of a 1920 by 1080 screen.
Vec2 AutoPlayer::ScreenCentre() const {
    if (auto* renderer = mEngine.Service<Renderer>()) return renderer->ScreenSize() * 0.5f;
    return {960, 540};
}

void AutoPlayer::Send(int kind, Vec2 pixels) {
    if (Input* input = mEngine.Service<Input>())
        input->Apply(InputEvent::Pointer(static_cast<InputEvent::Type>(kind), pixels), &mEngine);
}

// Does nothing when no finger is held, so callers may call it without checking, and no stray
// pointer-up is sent.
void AutoPlayer::ReleaseSteering() {
    if (!mSteering) return;
    Send(static_cast<int>(InputEvent::Type::PointerUp), ScreenCentre());
    mSteering = false;
}

// Sends only the pointer-down; BeginFrame lifts it at the same point on its next call. False means
// that nothing was sent because the button is inactive or has no screen position, so the caller
// may try something else in the same frame.
bool AutoPlayer::PressButton(const GameObject& button) {
    auto* ui = mEngine.Service<UiSystem>();
    Vec2 at;
    if (!ui || !button.ActiveInHierarchy() || !ui->ScreenCentreOf(button, at)) return false;
    if (mSteering) {
        ReleaseSteering();  // lift the finger first; press on the next frame
        return true;
    }
    Send(static_cast<int>(InputEvent::Type::PointerDown), at);
    mTapPending = true;
    mTapAt = at;
    mWait = kLookFrames;
    return true;
}

// The end-of-run panels are asked before the start screen and the HUD, so they win if several are
// open at once. Returns whether a press was made.
bool AutoPlayer::HandleScreens(Engine& engine) {
    auto* panels = engine.Service<PanelManager>();
    if (!panels) return false;
    if (auto* over = panels->Get<UIGameOverPanel>()) return PressButton(over->BtnBackToStart->Object());
    if (auto* pass = panels->Get<UIGamePassPanel>()) return PressButton(pass->BtnBackToStart->Object());
    if (auto* start = panels->Get<UIGameStartPanel>()) {
        if (mSettings.Shop && Shop(*start)) return true;
        return PressButton(start->BtnStartGame->Object());
    }
    auto* hud = panels->Get<UIGamePanel>();
    if (!hud) return false;
    if (auto* chest = hud->TreasureChestPanel.Get(); chest && chest->IsShown())
        return PressButton(chest->BtnSure->Object());
    auto* choice = hud->ExpUpgradePanel.Get();
    if (!choice || !choice->IsShown() || !choice->UpgradeRoot) return false;
    const GameObject* best = nullptr;
    int bestRank = std::numeric_limits<int>::max();
    for (const GameObject* copy : choice->UpgradeRoot->Object().Children()) {
        if (!copy->ActiveSelf()) continue;
        int rank = PreferenceOf(*copy);
        // The strict comparison keeps the first of equally ranked buttons, which makes the choice
        // repeatable.
        if (rank < bestRank) {
            bestRank = rank;
            best = copy;
        }
    }
    return best && PressButton(*best);
}

// Opens the shop, buys the cheapest upgrade the balance covers (if any), closes the shop:
// one purchase per visit to the start screen. Returns whether it pressed something.
bool AutoPlayer::Shop(UIGameStartPanel& start) {
    // A different panel object counts as a new visit and restarts the steps; the pointer is only
    // compared here, not followed.
    if (mShopScreen != &start) {
        mShopScreen = &start;
        mShopStep = ShopStep::Open;
    }
    CoinUpgradePanel* shop = start.CoinUpgradePanel.Get();
    if (!shop) return false;
    switch (mShopStep) {
        case ShopStep::Open:
            // Each step moves on before it acts, so a press that fails is not retried forever, and
            // the calls back into Shop below go straight to Close and end there.
            mShopStep = ShopStep::Buy;
            return PressButton(start.BtnCoinUpgrade->Object());
        case ShopStep::Buy: {
            mShopStep = ShopStep::Close;
            auto* system = Global::System<CoinUpgradeSystem>();
            if (!system || !shop->IsShown() || !shop->CoinUpgradeItemRoot) return Shop(start);
            const CoinUpgradeItem* cheapest = nullptr;
            for (const auto& item : system->Items()) {
                // Finished items, items whose condition fails and items dearer than the balance
                // are passed over; a price equal to the balance is still affordable.
                if (item->UpgradeFinish || !item->ConditionCheck() || item->Price() > Global::Coin.Value()) continue;
                if (!cheapest || item->Price() < cheapest->Price()) cheapest = item.get();
            }
            if (!cheapest) return Shop(start);
            // The buttons are matched to the item by their displayed text, so ItemText must give
            // exactly what the panel shows. With two equal labels the first active button is
            // pressed.
            const std::string label = CoinUpgradePanel::ItemText(*cheapest);
            for (const GameObject* copy : shop->CoinUpgradeItemRoot->Object().Children()) {
                const Text* text = copy->GetComponentInChildren<Text>();
                if (copy->ActiveSelf() && text && text->Value == label) return PressButton(*copy);
            }
            return Shop(start);
        }
        case ShopStep::Close:
            mShopStep = ShopStep::Done;
            if (shop->IsShown()) return PressButton(shop->BtnClose->Object());
            // False lets HandleScreens go on to the start button in the same frame.
            return false;
        case ShopStep::Done: return false;
    }
    return false;
}

void AutoPlayer::Steer(Engine& engine) {
    Player* hero = Player::Default;
    if (!hero) {
        ReleaseSteering();
        return;
    }
    Vec2 me = hero->Object().Position().XY();
    // Keep clear of what is close, gather experience, and otherwise stay near the crowd so
    // that the weapons find targets: circle it rather than flee from it.
    Vec2 away{};
    Vec2 nearestEnemy{};
    float nearestEnemy2 = std::numeric_limits<float>::max();
    for (Enemy* enemy : engine.GetWorld().FindAll<Enemy>()) {
        Vec2 d = me - enemy->Object().Position().XY();
        float dist2 = d.SqrLength();
        // Dividing by the squared distance leaves a push of length 1/distance: 0.5 at 2 units, 2
        // at half a unit. Only enemies within 2.5 units count, and the lower bound avoids dividing
        // by zero when one stands on the hero.
        if (dist2 < 6.25f && dist2 > 1e-6f) away += d / dist2;  // nearer ones push harder
        if (dist2 < nearestEnemy2) {
            nearestEnemy2 = dist2;
            nearestEnemy = d;
        }
    }
    Vec2 toward{};
    // A squared distance: gems beyond 12 units are ignored, and the limit shrinks to each nearer
    // gem found.
    float nearestGem = 144.0f;
    for (Exp* gem : engine.GetWorld().FindAll<Exp>()) {
        Vec2 d = gem->Object().Position().XY() - me;
        if (d.SqrLength() < nearestGem) {
            nearestGem = d.SqrLength();
            toward = d.Normalized();
        }
    }
    // Drawn whichever branch is taken below, so the choice of direction does not shift the random
    // sequence.
    mWanderAngle += mRandom.Range(-0.15f, 0.15f);
    Vec2 wander{std::cos(mWanderAngle), std::sin(mWanderAngle)};
    Vec2 dir;
    // One enemy at the 2.5 unit limit already pushes 0.4, so a lone enemy in range makes the hero
    // flee. The weaker push added to the gem's direction below matters when enemies on opposite
    // sides nearly cancel out.
    if (away.Length() > 0.35f) {
        dir = away;
    } else if (toward.SqrLength() > 0) {
        dir = toward + away * 2.0f;
    } else if (nearestEnemy2 < std::numeric_limits<float>::max()) {
        // Points from the nearest enemy to the hero. Beyond 4 units (16 squared) its negative
        // closes in with a slight sideways drift; nearer, the hero circles and edges outward.
        Vec2 fromCrowd = nearestEnemy.Normalized();
        Vec2 around{-fromCrowd.y, fromCrowd.x};
        dir = nearestEnemy2 > 16.0f ? fromCrowd * -1.0f + around * 0.3f : around + fromCrowd * 0.2f;
    } else {
        dir = wander;
    }
    // The quarter-weight wander bends a unit direction by at most about 14 degrees, which keeps
    // the path from being perfectly straight without overruling the choice.
    dir = (dir.Normalized() + wander * 0.25f).Normalized();
    if (dir.SqrLength() < 1e-6f) dir = wander;

    Vec2 centre = ScreenCentre();
    if (!mSteering) {
        // The touch-down point is read in the frame the finger lands: land now, drag from the next.
        Send(static_cast<int>(InputEvent::Type::PointerDown), centre);
        mSteering = true;
        return;
    }
    // Screen y grows downward.
    Send(static_cast<int>(InputEvent::Type::PointerMove), centre + Vec2{dir.x, -dir.y} * kDragPixels);
}

void AutoPlayer::BeginFrame(Engine& engine) {
    // The lift comes before all else, even if the pressed screen has already closed, so that a tap
    // is never left held down.
    if (mTapPending) {
        Send(static_cast<int>(InputEvent::Type::PointerUp), mTapAt);
        mTapPending = false;
        return;
    }
    if (mWait > 0) {
        // With 30 look frames, a press is followed by one frame for the lift and 30 of waiting, so
        // the next can come 32 frames after it.
        --mWait;
        if (!mSteering) return;
    }
    bool onScreen = false;
    if (auto* panels = engine.Service<PanelManager>()) {
        auto* hud = panels->Get<UIGamePanel>();
        bool choosing = hud && ((hud->ExpUpgradePanel && hud->ExpUpgradePanel->IsShown()) ||
                                (hud->TreasureChestPanel && hud->TreasureChestPanel->IsShown()));
        // A missing HUD counts as a screen too, which covers the start screen and keeps steering
        // to actual runs.
        onScreen = !hud || choosing || panels->Get<UIGameOverPanel>() || panels->Get<UIGamePassPanel>();
    }
    if (onScreen) {
        if (mSteering) {
            // The finger is lifted as soon as a screen opens, and the look time starts from there.
            ReleaseSteering();
            mWait = kLookFrames;
            return;
        }
        if (mWait == 0) HandleScreens(engine);
        return;
    }
    Steer(engine);
}

}  // namespace Brackenholt
