#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace Brackenholt {

class GameObject;
class Input;

/// The built-in player for demos, soaks and benchmarks. It uses only what a person has:
/// it drags the pointer to steer (AutoSteering decides where) and presses buttons where they
/// are on screen: the start button, the offered upgrade it likes best (UpgradePreference),
/// the chest's confirm button, the end screens' back buttons. Its simple style stands for a
/// new player instead: it walks in wide circles, whatever comes, and takes the first offer.
/// The careful style is that new player watching the screen: the same circles and first
/// offers, but he turns away from an enemy about to touch him (CarefulSteering).
class AutoPlayer : public EngineService {
public:
    static constexpr int Order = ServiceOrder::BuiltInPlayer;
    struct Settings {
        /// Also buy the cheapest affordable coin upgrade on the start screen before each run.
        bool Shop = false;
        enum class Style {
            Skilled,
            /// Walk in wide circles and press the first offered upgrade.
            Simple,
            /// As simple, but turn away from an enemy about to touch the hero.
            Careful,
        };
        Style PlayStyle = Style::Skilled;
        std::uint64_t Seed = 1;
    };
    AutoPlayer(Engine& engine, Settings settings);

    /// Its slot follows the input service's, so its presses are this frame's input.
    void BeginFrame(Engine& engine) override;

private:
    void Send(int kind, Vec2 pixels);
    bool PressButton(const GameObject& button);
    bool HandleScreens(Engine& engine);
    bool Shop(class UIGameStartPanel& start);
    void Steer(Engine& engine);
    Vec2 Heading(Engine& engine, const class Player& hero);
    Vec2 Circling(Engine& engine, const class Player& hero);
    const GameObject* ChosenUpgrade(const GameObject& offers) const;
    const GameObject* FirstCardOnScreen(const GameObject& offers) const;
    void ReleaseSteering();
    Vec2 ScreenCentre() const;

    Engine& mEngine;
    Settings mSettings;
    Random mRandom;  // its own draws: the game's random source is the game's alone
    bool mSteering = false;
    Vec2 mDragOrigin{};  // where the steering finger landed
    bool mTapPending = false;
    Vec2 mTapAt{};
    int mWait = 0;  // frames to wait before the next press, so each screen is seen
    float mWanderAngle = 0;
    Vec2 mHeading{1, 0};
    /// The start screen this player last shopped on, and how far it got there.
    const void* mShopScreen = nullptr;
    enum class ShopStep { Open, Buy, Close, Done } mShopStep = ShopStep::Open;
    std::size_t mShopPresses = 0;
};

}  // namespace Brackenholt
