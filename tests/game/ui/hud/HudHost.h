#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/GameUIController.h"
#include "game/support/GameHost.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::Testing {

/// The whole game headless in a scene of its own that holds the game's UI controller and
/// whatever a test adds, so that the HUD runs with the real content but without the arena.
class HudTest : public ::testing::Test {
protected:
    using SceneExtras = std::function<void(World&)>;

    /// Boots the scene and runs its first frame, in which the controller opens the HUD.
    void Launch(const SceneExtras& extras = {}, std::uint64_t seed = 1) {
        mHost.reset();  // one engine at a time: the old one must go first
        GameHostOptions options;
        options.Seed = seed;
        options.Width = mScreenWidth;
        options.Height = mScreenHeight;
        options.DataDir = mDataDir;
        mHost = std::make_unique<GameHost>(options);
        mHost->GetWorld().RegisterScene("HudTest", [extras](World& world) {
            world.CreateObject("GameUIController")->AddComponent<GameUIController>();
            if (extras) extras(world);
        });
        mHost->Boot("HudTest");
        mHost->Step();
    }

    GameHost& Host() { return *mHost; }
    Time& Clock() { return mHost->GetEngine().GetTime(); }
    UIGamePanel* OpenHud() const { return mHost->Services().Panels->Get<UIGamePanel>(); }
    UIGamePanel& Hud() const {
        UIGamePanel* hud = OpenHud();
        if (!hud) throw std::runtime_error("the HUD is not open");
        return *hud;
    }
    static ExpUpgradeSystem& Upgrades() { return *Global::System<ExpUpgradeSystem>(); }
    static ExpUpgradeItem& Item(const std::string& key) {
        ExpUpgradeItem* item = Upgrades().Find(key);
        if (!item) throw std::runtime_error("no upgrade " + key);
        return *item;
    }
    static void RaiseTo(const std::string& key, int level) {
        while (Item(key).CurrentLevel.Value() < level) Item(key).Upgrade();
    }

    /// How often a sound was asked for, whether the repeat window let it play or not.
    int Requested(const std::string& name) const {
        int count = 0;
        for (const SoundRecord& r : mHost->Sounds().Records())
            if (r.Name == name && r.What != SoundRecord::Kind::Stopped) ++count;
        return count;
    }
    static std::string SpriteName(const UiImage* image) {
        return image && image->GetSprite() ? image->GetSprite()->Name : "<none>";
    }
    static std::string TextOf(const Ref<Text>& text) { return text.Get() ? text->GetText() : "<unbound>"; }

    std::unique_ptr<GameHost> mHost;
    /// The screen of the next Launch, in pixels.
    int mScreenWidth = 1920;
    int mScreenHeight = 1080;
    /// Where the next Launch keeps its save; empty for a store that ends with the engine.
    std::string mDataDir;
};

}  // namespace Brackenholt::Testing
