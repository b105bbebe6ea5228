#include "devtools/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "arena/Player.h"
#include "devtools/AutoSteering.h"
#include "devtools/CarefulSteering.h"
#include "devtools/UpgradePreference.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progression/CoinUpgradeItem.h"
#include "progression/CoinUpgradeSystem.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "ui/CoinUpgradePanel.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/TreasureChestPanel.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGamePassPanel.h"
#include "platform/ui/Button.h"
#include "ui/UIGameStartPanel.h"

namespace Brackenholt {

namespace {

// Frames each screen stays before the player presses on it, as a person would look at it.
constexpr int kLookFrames = 30;
// How far from the touch-down point the finger is held while steering.
constexpr float kDragPixels = 120;
// The simple player's turn: at the hero's 5 units a second, a circle some 17 units across,
// about the width of a phone's view.
constexpr float kCircleRadiansPerSecond = 0.6f;

// The key of the upgrade an offered button shows, read from its icon as a person would.
std::string KeyOf(const GameObject& button, const ExpUpgradeSystem& system) {
    const GameObject* icon = button.FindChild("Icon");
    const UiImage* image = icon ? icon->GetComponent<UiImage>() : nullptr;
    if (!image || !image->SpriteAsset) return {};
    return UpgradePreference::KeyOfIcon(system, image->SpriteAsset->Name);
}

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, Settings settings)
    : mEngine(engine), mSettings(settings), mRandom(settings.Seed ^ 0xA5A5A5A5u) {}

Vec2 AutoPlayer::ScreenCentre() const {
    if (auto* renderer = mEngine.Service<Renderer>()) return renderer->ScreenSize() * 0.5f;
    return {960, 540};
}

void AutoPlayer::Send(int kind, Vec2 pixels) {
    if (Input* input = mEngine.Service<Input>())
        input->Apply(InputEvent::Pointer(static_cast<InputEvent::Type>(kind), pixels), &mEngine);
}

void AutoPlayer::ReleaseSteering() {
    if (!mSteering) return;
    Send(static_cast<int>(InputEvent::Type::PointerUp), mDragOrigin);
    mSteering = false;
}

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

bool AutoPlayer::HandleScreens(Engine& engine) {
    auto* panels = engine.Service<PanelManager>();
    if (!panels) return false;
    if (auto* over = panels->Get<UIGameOverPanel>()) return PressButton(over->BtnBackToStart->Object());
    if (auto* pass = panels->Get<UIGamePassPanel>()) return PressButton(pass->BtnBackToStart->Object());
    if (auto* start = panels->Get<UIGameStartPanel>()) {
        // An interrupted run is taken up again, as a player would.
        if (Button* resume = start->ContinueButton(); resume && resume->Interactable)
            return PressButton(resume->Object());
        if (mSettings.Shop && Shop(*start)) return true;
        return PressButton(start->BtnStartGame->Object());
    }
    auto* hud = panels->Get<UIGamePanel>();
    if (!hud) return false;
    if (auto* chest = hud->TreasureChestPanel.Get(); chest && chest->IsShown())
        return PressButton(chest->BtnSure->Object());
    auto* choice = hud->ExpUpgradePanel.Get();
    if (!choice || !choice->IsShown() || !choice->UpgradeRoot) return false;
    const GameObject* chosen = ChosenUpgrade(choice->UpgradeRoot->Object());
    return chosen && PressButton(*chosen);
}

// The card a new player reads first: the top row before the next, left before right, as
// they stand on screen (sibling order says nothing about where a layout puts them).
const GameObject* AutoPlayer::FirstCardOnScreen(const GameObject& offers) const {
    auto* ui = mEngine.Service<UiSystem>();
    const GameObject* first = nullptr;
    Vec2 firstAt{};
    for (const GameObject* copy : offers.Children()) {
        Vec2 at;
        if (!copy->ActiveSelf() || !ui || !ui->ScreenCentreOf(*copy, at)) continue;
        // Cards whose centres lie within a few pixels of each other share a row.
        bool before = !first || at.y < firstAt.y - 4 || (std::abs(at.y - firstAt.y) <= 4 && at.x < firstAt.x);
        if (before) {
            first = copy;
            firstAt = at;
        }
    }
    return first;
}

const GameObject* AutoPlayer::ChosenUpgrade(const GameObject& offers) const {
    if (mSettings.PlayStyle != Settings::Style::Skilled) return FirstCardOnScreen(offers);
    auto* system = Global::System<ExpUpgradeSystem>();
    const GameObject* best = nullptr;
    int bestRank = std::numeric_limits<int>::min();
    for (const GameObject* copy : offers.Children()) {
        if (!copy->ActiveSelf()) continue;
        int rank = system ? UpgradePreference::Rank(*system, KeyOf(*copy, *system)) : 0;
        if (rank > bestRank) {
            bestRank = rank;
            best = copy;
        }
    }
    return best;
}

// Opens the shop, buys the cheapest upgrade the balance covers until none is left that it
// covers, and closes the shop. Returns whether it pressed something.
bool AutoPlayer::Shop(UIGameStartPanel& start) {
    if (mShopScreen != &start) {
        mShopScreen = &start;
        mShopStep = ShopStep::Open;
        mShopPresses = 0;
    }
    CoinUpgradePanel* shop = start.CoinUpgradePanel.Get();
    if (!shop) return false;
    switch (mShopStep) {
        case ShopStep::Open:
            mShopStep = ShopStep::Buy;
            return PressButton(start.BtnCoinUpgrade->Object());
        case ShopStep::Buy: {
            auto* system = Global::System<CoinUpgradeSystem>();
            mShopStep = ShopStep::Close;
            // A press that bought nothing would otherwise be tried forever.
            if (!system || !shop->IsShown() || !shop->CoinUpgradeItemRoot || mShopPresses > system->Items().size())
                return Shop(start);
            const CoinUpgradeItem* cheapest = nullptr;
            for (const auto& item : system->Items()) {
                if (item->UpgradeFinish || !item->ConditionCheck() || item->Price() > Global::Coin.Value()) continue;
                if (!cheapest || item->Price() < cheapest->Price()) cheapest = item.get();
            }
            if (!cheapest) return Shop(start);
            const std::string label = CoinUpgradePanel::ItemText(*cheapest);
            for (const GameObject* copy : shop->CoinUpgradeItemRoot->Object().Children()) {
                const Text* text = copy->GetComponentInChildren<Text>();
                if (!copy->ActiveSelf() || !text || text->Value != label) continue;
                mShopStep = ShopStep::Buy;  // the next step of a ladder may be affordable too
                ++mShopPresses;
                return PressButton(*copy);
            }
            return Shop(start);
        }
        case ShopStep::Close:
            mShopStep = ShopStep::Done;
            if (shop->IsShown()) return PressButton(shop->BtnClose->Object());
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
    Vec2 centre = ScreenCentre();
    // A resized window moves its centre away from the finger: lift it and land again there.
    if (mSteering && (centre - mDragOrigin).Length() > 0.5f) ReleaseSteering();
    if (!mSteering) {
        // The touch-down point is read in the frame the finger lands: land now, drag from the next.
        mDragOrigin = centre;
        Send(static_cast<int>(InputEvent::Type::PointerDown), mDragOrigin);
        mSteering = true;
        return;
    }
    mHeading = Heading(engine, *hero);
    // Screen y grows downward.
    Send(static_cast<int>(InputEvent::Type::PointerMove), mDragOrigin + Vec2{mHeading.x, -mHeading.y} * kDragPixels);
}

// The new player's circle; the careful one leaves it to turn away from a touch about to come,
// and circles on from wherever that turn left him.
Vec2 AutoPlayer::Circling(Engine& engine, const Player& hero) {
    mWanderAngle += kCircleRadiansPerSecond * engine.GetTime().DeltaTime();
    Vec2 circling{std::cos(mWanderAngle), std::sin(mWanderAngle)};
    Vec2 away;
    if (mSettings.PlayStyle != Settings::Style::Careful ||
        !CarefulSteering::TurnAway(AutoSteering::Look(engine.GetWorld(), hero), circling, away))
        return circling;
    mWanderAngle = std::atan2(away.y, away.x);
    return away;
}

Vec2 AutoPlayer::Heading(Engine& engine, const Player& hero) {
    if (mSettings.PlayStyle != Settings::Style::Skilled) return Circling(engine, hero);
    // A slow drift of the preferred heading, so that an empty field is not crossed in one line.
    mWanderAngle += mRandom.Range(-0.1f, 0.1f);
    Vec2 wander{std::cos(mWanderAngle), std::sin(mWanderAngle)};
    Vec2 preferred = (mHeading + wander * 0.3f).Normalized();
    return AutoSteering::Choose(AutoSteering::Look(engine.GetWorld(), hero), preferred);
}

void AutoPlayer::BeginFrame(Engine& engine) {
    if (mTapPending) {
        Send(static_cast<int>(InputEvent::Type::PointerUp), mTapAt);
        mTapPending = false;
        return;
    }
    bool onScreen = false;
    if (auto* panels = engine.Service<PanelManager>()) {
        auto* hud = panels->Get<UIGamePanel>();
        bool choosing = hud && ((hud->ExpUpgradePanel && hud->ExpUpgradePanel->IsShown()) ||
                                (hud->TreasureChestPanel && hud->TreasureChestPanel->IsShown()));
        onScreen = !hud || choosing || panels->Get<UIGameOverPanel>() || panels->Get<UIGamePassPanel>();
    }
    if (mWait > 0) --mWait;
    // The wait is for looking at a screen; once the run goes on, so does the steering.
    if (!onScreen) mWait = 0;
    if (onScreen) {
        if (mSteering) {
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
