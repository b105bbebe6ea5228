#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "arena/Player.h"
#include "devtools/AutoPlayer.h"
#include "devtools/RunTracker.h"
#include "devtools/UpgradePreference.h"
#include "game/support/GameHost.h"
#include "platform/input/Input.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "state/Global.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePanel.h"
#include "ui/UIGamePassPanel.h"

namespace Brackenholt {
namespace {

struct AutoplayHost {
    static GameHostOptions Options(std::uint64_t seed) {
        GameHostOptions o;
        o.Seed = seed;
        o.Width = 1280;  // as the executable's window starts
        o.Height = 720;
        return o;
    }
    GameHost Host;
    RunTracker* Runs = nullptr;

    using Style = AutoPlayer::Settings::Style;
    explicit AutoplayHost(std::uint64_t seed, Style style = Style::Skilled) : Host(Options(seed)) {
        AutoPlayer::Settings play;
        play.Seed = seed;
        play.PlayStyle = style;
        Host.GetEngine().AddService(std::make_unique<AutoPlayer>(Host.GetEngine(), play));
        Runs = Host.GetEngine().Service<RunTracker>();
        Host.Boot("GameStart");
    }
};

constexpr std::uint64_t kNormalSeed = 11;
// A normal run passes after about 12 minutes of play; a third more leaves room for the end.
constexpr int kMaxRunFrames = 60 * 60 * 16;

bool IsWeapon(const std::string& key) {
    auto* system = Global::System<ExpUpgradeSystem>();
    const ExpUpgradeItem* item = system ? system->Find(key) : nullptr;
    return item && item->IsWeapon;
}

int OwnedWeapons() {
    int n = 0;
    for (const OwnedUpgrade& u : RunTracker::OwnedUpgrades()) n += IsWeapon(u.Key);
    return n;
}

// The built-in player on the easy script: a whole run from the start screen to its end.
TEST(AutoplayRun, PlaysAWholeEasyRunGainingLevelsKillsAndCoins) {
    AutoplayHost play(5);
    int maxLevel = 0;
    bool ended = play.Host.StepUntil(
        [&] {
            maxLevel = std::max(maxLevel, Global::Level.Value());
            return !play.Runs->Runs().empty();
        },
        40000);
    ASSERT_TRUE(ended);
    const RunRecord& run = play.Runs->Runs().front();
    EXPECT_TRUE(run.Outcome == "game_over" || run.Outcome == "passed") << run.Outcome;
    EXPECT_GE(run.Level, 5);
    EXPECT_GE(maxLevel, 5);
    EXPECT_GT(run.Kills, 50);
    EXPECT_GT(run.Seconds, 60.0f);
    // The built-in player then goes back to the start screen, as a person would.
    EXPECT_TRUE(play.Host.StepUntil([&] { return play.Host.GetWorld().ActiveSceneName() == "GameStart"; }, 600));
}

// A whole normal-difficulty run: the player builds an arsenal, pairs a weapon at a chest,
// meets the mini-bosses and kills them with the balls, and the run ends on an end screen.
TEST(AutoplayRun, WinsANormalRunWithAPairedWeaponAndKillsTheMiniBoss) {
    AutoplayHost play(kNormalSeed);
    Global::Difficulty = 1;  // as the difficulty panel sets it, before the run starts
    int weaponsSeen = 0;
    bool ended = play.Host.StepUntil(
        [&] {
            weaponsSeen = std::max(weaponsSeen, OwnedWeapons());
            return !play.Runs->Runs().empty();
        },
        kMaxRunFrames);
    ASSERT_TRUE(ended) << play.Runs->GameJson();
    const RunRecord& run = play.Runs->Runs().front();
    SCOPED_TRACE(play.Runs->RunsJson());
    EXPECT_TRUE(run.Outcome == "game_over" || run.Outcome == "passed");
    int weapons = 0, paired = 0;
    for (const OwnedUpgrade& u : run.Upgrades) {
        weapons += IsWeapon(u.Key);
        paired += u.Paired;
    }
    EXPECT_GE(weapons, 3);
    EXPECT_EQ(weapons, weaponsSeen) << "the record is the run's last state";
    EXPECT_GE(paired, 1);
    EXPECT_GE(run.Met.BossesMet, 1);
    EXPECT_GE(run.Met.BossesKilled, 1);
    EXPECT_GE(run.Met.ChestsOpened, 1);
    EXPECT_EQ(run.Met.ChestsConfirmed, run.Met.ChestsOpened);
    const bool onEndScreen = run.Outcome == "passed" ? play.Host.Services().Panels->Get<UIGamePassPanel>() != nullptr
                                                     : play.Host.Services().Panels->Get<UIGameOverPanel>() != nullptr;
    EXPECT_TRUE(onEndScreen);
}

// The key of the first offer on the choice panel, read from its icon; empty while none is shown.
std::string FirstOfferKey(GameHost& host) {
    auto* hud = host.Services().Panels->Get<UIGamePanel>();
    auto* system = Global::System<ExpUpgradeSystem>();
    if (!hud || !system || !hud->ExpUpgradePanel->IsShown()) return {};
    // The first card as a person reads the row: the one farthest left on screen.
    auto* ui = host.GetEngine().Service<UiSystem>();
    const GameObject* first = nullptr;
    float firstX = 0;
    for (const GameObject* offer : hud->ExpUpgradePanel->UpgradeRoot->Object().Children()) {
        Vec2 at;
        if (!offer->ActiveSelf() || !ui || !ui->ScreenCentreOf(*offer, at)) continue;
        if (!first || at.x < firstX) {
            first = offer;
            firstX = at.x;
        }
    }
    const GameObject* icon = first ? first->FindChild("Icon") : nullptr;
    const UiImage* image = icon ? icon->GetComponent<UiImage>() : nullptr;
    return image && image->SpriteAsset ? UpgradePreference::KeyOfIcon(*system, image->SpriteAsset->Name) : "";
}

// The new player: it takes the first offer every time and walks round and round, never
// straying far from where it began, whatever the enemies do; the careful one too, though it
// turns away from what is about to touch it.
void TakesTheFirstOfferAndWalksInWideCircles(AutoplayHost::Style style) {
    AutoplayHost play(4, style);
    // The path is what is watched, so the hero is kept alive whatever it walks into.
    auto keepAlive = [] {
        if (Player::Default) Global::HP = 100;
    };
    int choices = 0;
    for (int frame = 0; frame < 60 * 60 && choices < 3; ++frame) {
        keepAlive();
        const std::string first = FirstOfferKey(play.Host);
        if (first.empty()) {
            play.Host.Step();
            continue;
        }
        auto* system = Global::System<ExpUpgradeSystem>();
        const int before = system->Find(first)->CurrentLevel.Value();
        ASSERT_TRUE(play.Host.StepUntil(
            [&] {
                keepAlive();
                return FirstOfferKey(play.Host).empty();
            },
            120))
            << first;
        EXPECT_EQ(system->Find(first)->CurrentLevel.Value(), before + 1) << first;
        ++choices;
    }
    EXPECT_GE(choices, 2) << "the weapon and at least one level-up";

    ASSERT_NE(Player::Default, nullptr);
    std::vector<Vec2> path;
    const float until = Global::CurrentSeconds.Value() + 25;
    ASSERT_TRUE(play.Host.StepUntil(
        [&] {
            if (!Player::Default) return true;
            keepAlive();
            Vec3 p = Player::Default->Object().Position();
            path.push_back({p.x, p.y});
            return Global::CurrentSeconds.Value() >= until;
        },
        60 * 60));
    ASSERT_GT(path.size(), 60u * 20);
    Vec2 centre{};
    float walked = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        centre = centre + path[i] * (1.0f / static_cast<float>(path.size()));
        if (i > 0) walked += (path[i] - path[i - 1]).Length();
    }
    float farthest = 0;
    for (Vec2 p : path) farthest = std::max(farthest, (p - centre).Length());
    EXPECT_GT(walked, 60.0f) << "it keeps walking";
    // A circle some 8 units round, pushed about by the crowd; a straight walk would reach 60.
    EXPECT_LT(farthest, 25.0f) << "round and round, not away";
    EXPECT_GT(farthest, 4.0f) << "wide circles, not on the spot";
}

TEST(AutoplayRun, TheNewPlayersTakeTheFirstOfferAndWalkInWideCircles) {
    for (AutoplayHost::Style style : {AutoplayHost::Style::Simple, AutoplayHost::Style::Careful}) {
        SCOPED_TRACE(style == AutoplayHost::Style::Simple ? "simple" : "careful");
        TakesTheFirstOfferAndWalksInWideCircles(style);
    }
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameRun) {
    std::string first, second, scene;
    for (std::string* out : {&first, &second}) {
        AutoplayHost play(7);
        play.Host.Step(3000);
        *out = play.Runs->GameJson() + play.Runs->RunsJson();
        scene = nlohmann::json::parse(play.Runs->GameJson())["scene"];
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(scene, "Game");
}

// A window resized mid-run (a phone turned, a browser tab resized) moves the screen's centre:
// the steering finger lifts and lands again, so that every drag is measured from where the
// finger is down and the hero is not pushed toward the old centre.
TEST(AutoplayRun, SteeringDragsFromWhereTheFingerLandsAfterAResize) {
    AutoplayHost play(3);
    Input& input = *play.Host.GetEngine().Service<Input>();
    Vec2 landed{};
    float farthest = 0;  // of a drag after the resize from where its finger landed
    int dragFramesAfter = 0;
    bool resized = false;
    auto watch = [&] {
        play.Host.Step();
        if (input.PointerPressed()) landed = input.PointerPosition();
        else if (resized && input.PointerHeld()) {
            ++dragFramesAfter;
            farthest = std::max(farthest, (input.PointerPosition() - landed).Length());
        }
    };
    for (int frame = 0; frame < 3000 && !(Player::Default && Global::CurrentSeconds.Value() > 5); ++frame) watch();
    ASSERT_NE(Player::Default, nullptr);
    ASSERT_TRUE(input.PointerHeld());
    auto* backend = dynamic_cast<NullRenderBackend*>(&play.Host.Services().Render->Backend());
    ASSERT_NE(backend, nullptr);
    backend->SetOutputSize(844, 390);
    resized = true;
    for (int frame = 0; frame < 300; ++frame) watch();
    EXPECT_EQ(landed, (Vec2{422, 195}));
    EXPECT_GT(dragFramesAfter, 100);
    EXPECT_LE(farthest, 120.5f);
}

}  // namespace
}  // namespace Brackenholt
