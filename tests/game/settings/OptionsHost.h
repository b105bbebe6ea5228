#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/support/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/PanelManager.h"
#include "settings/Accessibility.h"
#include "settings/OptionsService.h"
#include "state/Global.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGameStartPanel.h"
#include "ui/UIPausePanel.h"
#include "ui/UISettingsPanel.h"

namespace Brackenholt::Testing {

/// The whole game headless, with helpers to reach the run, the pause overlay and the settings.
/// The comfort switches are statics: each case leaves them as a first launch has them.
class OptionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        mHost.reset();
        Accessibility::ScreenShake = true;
        Accessibility::ReducedFlashing = false;
    }

    GameHost& Launch(const std::string& scene = "GameStart", GameHostOptions options = {}) {
        mHost.reset();  // one engine at a time
        mHost = std::make_unique<GameHost>(options);
        mHost->Boot(scene);
        mHost->Step(2);
        return *mHost;
    }
    /// The run scene past its weapon choice: the card at `card` taken, time running.
    GameHost& LaunchRun(int card = 0) {
        Launch("Game");
        std::vector<GameObject*> cards = Cards();
        if (cards.size() <= static_cast<std::size_t>(card)) throw std::runtime_error("no weapon card to take");
        Host().Tap(*cards[static_cast<std::size_t>(card)]);
        Host().Step(3);
        return Host();
    }

    GameHost& Host() { return *mHost; }
    Engine& GetEngine() { return mHost->GetEngine(); }
    PanelManager& Panels() { return *mHost->Services().Panels; }
    OptionsService& Options() { return *GetEngine().Service<OptionsService>(); }
    Time& Clock() { return GetEngine().GetTime(); }

    UIGamePanel& Hud() {
        UIGamePanel* hud = Panels().Get<UIGamePanel>();
        if (!hud) throw std::runtime_error("the HUD is not open");
        return *hud;
    }
    UIGameStartPanel& Start() {
        UIGameStartPanel* start = Panels().Get<UIGameStartPanel>();
        if (!start) throw std::runtime_error("the start screen is not open");
        return *start;
    }
    std::vector<GameObject*> Cards() {
        std::vector<GameObject*> cards;
        for (GameObject* copy : Hud().ExpUpgradePanel->UpgradeRoot->Object().Children())
            if (copy->ActiveSelf()) cards.push_back(copy);
        return cards;
    }
    /// The button the options added to an open panel.
    static GameObject& Added(Panel& panel, const char* templateName) {
        GameObject* button = panel.Object().FindChild(templateName);
        if (!button) throw std::runtime_error(std::string("no ") + templateName + " on " + panel.Object().Name());
        return *button;
    }
    /// Taps a UI object and lets the tap land.
    void TapAndStep(const GameObject& object, int frames = 3) {
        Host().Tap(object);
        Host().Step(frames);
    }
    void KeyAndStep(Key key, int frames = 2) {
        Host().Script().KeyTap(GetEngine().FramesRun(), key);
        Host().Step(frames);
    }

private:
    std::unique_ptr<GameHost> mHost;
};

}  // namespace Brackenholt::Testing
