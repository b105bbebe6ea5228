/*
 * Checks that settings take effect at once, are kept in the key-value store and come back at the
 * next launch. Most cases work through the screen: they tap the start screen's gear, tap buttons
 * of the settings panel, then look at the panel's texts, the store, the audio and render services
 * and the Accessibility flags. Observers on the store count commits, so a needless write shows as
 * clearly as a missing one. Odd stored values are loaded straight from a MemoryStore, and shake
 * and flashes are tried in a live run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/CameraController.h"
#include "arena/Enemy.h"
#include "game/settings/OptionsHost.h"
#include "game/ui/StartScreenHost.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UiImage.h"

namespace Brackenholt::Testing {
namespace {

class SettingsTest : public OptionsTest {
protected:
    // Needs the start screen to be showing. GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value, so a missing panel is thrown as an exception, which ends the
    // case as failed.
    UISettingsPanel& OpenFromTheGear() {
        TapAndStep(Added(Start(), OptionsService::SettingsButtonTemplate));
        UISettingsPanel* panel = Panels().Get<UISettingsPanel>();
        if (!panel) throw std::runtime_error("the gear opened no settings");
        return *panel;
    }
    KeyValueStore& Store() { return *Host().Services().Store; }
    std::vector<std::string> SettingKeys() {
        std::vector<std::string> keys = Store().Keys();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test: "settings.language" stays, "coin" goes.
        std::erase_if(keys, [](const std::string& k) { return k.rfind("settings.", 0) != 0; });
        return keys;
    }
};

TEST_F(SettingsTest, AFirstLaunchWritesNothingAndLooksAtTheSettingsWithoutWriting) {
    Launch();
    Host().Step(30);
    EXPECT_EQ(Store().Keys(), std::vector<std::string>{});
    UISettingsPanel& panel = OpenFromTheGear();
    EXPECT_EQ(panel.MusicValue->GetText(), "100%");
    EXPECT_EQ(panel.ShakeValue->GetText(), UISettingsPanel::OnText);
    EXPECT_EQ(panel.FlashingValue->GetText(), UISettingsPanel::OffText);
    EXPECT_EQ(panel.LanguageValue->GetText(), UISettingsPanel::ChineseText);
    // Louder than full is still full: nothing changes, nothing is written.
    TapAndStep(panel.BtnMusicUp->Object());
    TapAndStep(panel.BtnClose->Object());
    EXPECT_EQ(Panels().Get<UISettingsPanel>(), nullptr);
    EXPECT_EQ(Store().Keys(), std::vector<std::string>{});
    // Equal to default-constructed settings, so the tap at 100% left no trace in memory either.
    EXPECT_EQ(Options().Settings(), GameSettings{});
}

TEST_F(SettingsTest, EachChangeIsStoredOnceUnderItsKeyAppliedAtOnceAndBackAtTheNextLaunch) {
    // The folder lives through both launches; the second one can only know the settings from what
    // the first left there.
    TempFolder folder;
    GameHostOptions options;
    options.DataDir = folder.Path();
    Launch("GameStart", options);
    int writes = 0;
    Store().SetCommitObserver([&](const std::string&, KeyValueStore::ValueType, const std::string&) { ++writes; });
    UISettingsPanel& panel = OpenFromTheGear();

    struct Row {
        // A pointer to a member of the panel, so the table can name a button and the loop below
        // can look it up on the open panel.
        Ref<Button> UISettingsPanel::*Tapped;
        int Taps;
    };
    const Row rows[] = {
        {&UISettingsPanel::BtnMusicDown, 3}, {&UISettingsPanel::BtnEffectsDown, 1}, {&UISettingsPanel::BtnShake, 1},
        {&UISettingsPanel::BtnFlashing, 1},  {&UISettingsPanel::BtnFullscreen, 1},  {&UISettingsPanel::BtnLanguage, 1},
    };
    for (const Row& row : rows)
        for (int i = 0; i < row.Taps; ++i) TapAndStep((panel.*row.Tapped)->Object());
    // One write for each tap: 3 + 1 + 1 + 1 + 1 + 1 = 8. The three music taps share a key, which
    // is why only six keys follow. Saving the whole set at each tap would give a far larger count.
    EXPECT_EQ(writes, 8);
    EXPECT_EQ(SettingKeys(), (std::vector<std::string>{"settings.effects_volume", "settings.fullscreen",
                                                       "settings.language", "settings.music_volume",
                                                       "settings.reduced_flashing", "settings.screen_shake"}));
    // Three steps of 10% down from full.
    EXPECT_FLOAT_EQ(Store().GetFloat(GameSettings::MusicVolumeKey), 0.7f);
    EXPECT_EQ(panel.MusicValue->GetText(), "70%");
    EXPECT_EQ(panel.EffectsValue->GetText(), "90%");
    EXPECT_EQ(panel.FullscreenValue->GetText(), UISettingsPanel::OnText);
    EXPECT_EQ(panel.LanguageValue->GetText(), UISettingsPanel::EnglishText);

    // Run once after the taps and once after the relaunch, so both moments are held to the same
    // values; the label tells them apart in a failure.
    auto applied = [this](const char* when) {
        SCOPED_TRACE(when);
        // Each slider drives its own channel, through the dB curve: 70% is 9 dB down.
        EXPECT_NEAR(Host().Sounds().MusicVolume(), std::pow(10.0f, -9.0f / 20), 1e-5f);
        // One step down is 3 dB, a factor of about 0.708, against about 0.355 for the music's 9
        // dB. As the two differ, swapped channels would be noticed.
        EXPECT_NEAR(Host().Sounds().EffectsVolume(), std::pow(10.0f, -3.0f / 20), 1e-5f);
        EXPECT_FALSE(Accessibility::ScreenShake);
        EXPECT_TRUE(Accessibility::ReducedFlashing);
        EXPECT_TRUE(Host().Services().Render->IsFullscreen());
        EXPECT_TRUE(GetEngine().Service<Localization>()->Enabled());
    };
    applied("at once");

    // A change back is a change: stored again. Nothing else is written.
    writes = 0;
    // Goes from 70% to 80% and back, so the second launch still finds the values that applied()
    // expects.
    TapAndStep(panel.BtnMusicUp->Object());
    TapAndStep(panel.BtnMusicDown->Object());
    EXPECT_EQ(writes, 2);

    // Quit and start again from the same save: the settings come back without a write.
    Accessibility::ScreenShake = true;
    // These flags are statics and outlive the relaunch. Setting both to the opposite of what was
    // saved means that applied() can pass only if the launch sets them again.
    Accessibility::ReducedFlashing = false;
    Launch("GameStart", options);
    writes = 0;
    // Set again for the relaunched game; the count covers the ten frames that follow.
    Store().SetCommitObserver([&](const std::string&, KeyValueStore::ValueType, const std::string&) { ++writes; });
    Host().Step(10);
    applied("at the next launch");
    EXPECT_EQ(Options().Settings().Language, GameSettings::English);
    EXPECT_EQ(writes, 0);
}

TEST_F(SettingsTest, StoredValuesOfAnotherTypeOrOutOfRangeReadAsDefaultsOrNearest) {
    struct Row {
        const char* Label;
        std::function<void(KeyValueStore&)> Write;
        std::function<bool(const GameSettings&)> Holds;
    };
    // A value of the wrong type gives the default, while a number out of range gives the nearest
    // end: 7 reads as 1 and -2 as 0. Shake stored as the integer 0 is off, but as the float 0 it
    // has the wrong type and stays on.
    const Row rows[] = {
        {"volume as a string", [](KeyValueStore& s) { s.SetString(GameSettings::MusicVolumeKey, "loud"); },
         [](const GameSettings& g) { return g.MusicVolume == 1; }},
        {"volume above full", [](KeyValueStore& s) { s.SetFloat(GameSettings::EffectsVolumeKey, 7); },
         [](const GameSettings& g) { return g.EffectsVolume == 1; }},
        {"volume below silent", [](KeyValueStore& s) { s.SetFloat(GameSettings::EffectsVolumeKey, -2); },
         [](const GameSettings& g) { return g.EffectsVolume == 0; }},
        {"shake off", [](KeyValueStore& s) { s.SetInt(GameSettings::ScreenShakeKey, 0); },
         [](const GameSettings& g) { return !g.ScreenShake; }},
        {"shake as a float", [](KeyValueStore& s) { s.SetFloat(GameSettings::ScreenShakeKey, 0); },
         [](const GameSettings& g) { return g.ScreenShake; }},
        {"an unknown language", [](KeyValueStore& s) { s.SetString(GameSettings::LanguageKey, "fr"); },
         [](const GameSettings& g) { return g.Language == GameSettings::Chinese; }},
        {"english", [](KeyValueStore& s) { s.SetString(GameSettings::LanguageKey, "en"); },
         [](const GameSettings& g) { return g.Language == GameSettings::English; }},
    };
    for (const Row& row : rows) {
        // A new store for each row, so that no row sees a value written by an earlier one.
        MemoryStore store;
        row.Write(store);
        EXPECT_TRUE(row.Holds(GameSettings::Load(store))) << row.Label;
    }
}

TEST_F(SettingsTest, ShakeOffKeepsTheCameraStillAndReducedFlashingSoftensTheFlashes) {
    LaunchRun();
    Host().Step(120);  // enemies are about
    CameraController* camera = GetEngine().GetWorld().FindFirst<CameraController>();
    ASSERT_NE(camera, nullptr);
    std::vector<Enemy*> enemies = GetEngine().GetWorld().FindAll<Enemy>();
    ASSERT_FALSE(enemies.empty());

    // The first two members are the settings to apply, the last two the results expected from
    // them.
    struct Row {
        bool Shake;
        bool Reduced;
        float FlashPeak;
        Color Hurt;
    };
    const Row rows[] = {
        {true, false, UIGamePanel::FlashAlpha, Color{1, 0.45f, 0.45f, 1}},
        {false, true, UIGamePanel::FlashAlpha * 0.3f, Color{1, 0.78f, 0.78f, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Reduced ? "reduced" : "as made");
        Options().SetScreenShake(row.Shake);
        Options().SetReducedFlashing(row.Reduced);
        Host().Step(40);  // the last shake and flash are over
        CameraController::Shake();
        // Read without a step in between: with shaking switched off, the request itself must be
        // ignored.
        EXPECT_EQ(camera->Shaking(), row.Shake);

        UIGamePanel::FlashScreen.Trigger();
        float peak = 0;
        for (int i = 0; i < 30; ++i) {
            Host().Step();
            // The flash changes from frame to frame, so its highest alpha is collected one frame
            // at a time. The tolerance allows for a peak that falls between two frames.
            peak = std::max(peak, Hud().ScreenColor->GetColor().a);
        }
        EXPECT_NEAR(peak, row.FlashPeak, 0.02f);

        // Looked up again in each round, because enemies seen earlier may be gone after the frames
        // stepped since. The last one not destroyed is taken.
        Enemy* enemy = nullptr;
        for (Enemy* e : GetEngine().GetWorld().FindAll<Enemy>())
            if (!e->IsDestroyed()) enemy = e;
        ASSERT_NE(enemy, nullptr);
        enemy->Hurt(0, true, false);
        // Checked right after the hit, before a frame can change the colour again.
        EXPECT_EQ(enemy->Sprite->Color, row.Hurt);
    }
}

TEST_F(SettingsTest, TheGearStaysOffTheStartScreensOwnPopUpsAndItsFourButtons) {
    Launch();
    GameObject& gear = Added(Start(), OptionsService::SettingsButtonTemplate);
    EXPECT_TRUE(gear.ActiveInHierarchy());
    Vec2 at = Host().ScreenCentreOf(gear);
    for (const Ref<Button>* b :
         {&Start().BtnStartGame, &Start().BtnCoinUpgrade, &Start().BtnAchivement, &Start().BtnDifficulty}) {
        Vec2 other = Host().ScreenCentreOf((*b)->Object());
        // Measured from centre to centre on the screen, so a moved button or gear shows up here by
        // name.
        EXPECT_GT((at - other).Length(), 400.0f) << (*b)->Object().Name();
    }
    TapAndStep(Start().BtnCoinUpgrade->Object());
    ASSERT_TRUE(Start().CoinUpgradePanel->IsShown());
    Host().Step();
    // Being active in the hierarchy also depends on the parents, so this holds whether the gear
    // itself or something above it is switched off.
    EXPECT_FALSE(gear.ActiveInHierarchy());
    KeyAndStep(Key::Escape);  // the back key closes the pop-up, and the gear is back
    EXPECT_FALSE(Start().CoinUpgradePanel->IsShown());
    Host().Step();
    EXPECT_TRUE(gear.ActiveInHierarchy());
}

}  // namespace
}  // namespace Brackenholt::Testing
