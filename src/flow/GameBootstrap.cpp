/*
 * Loads the game's content into an engine, checks it, then connects the game's services.
 * InstallGame runs the steps in order and returns the message of the first that fails, so a bad
 * template or a missing file ends start-up before InstallGame adds a service or sets the start-up
 * hook. BindPanelTemplates covers the templates that exist, CheckNamedContent the names that have
 * to exist.
 */
#include "flow/GameBootstrap.h"

#include <fmt/format.h>

#include <memory>

#include "devtools/RunTracker.h"
#include "effects/RunCues.h"
#include "flow/RunEndScreens.h"
#include "settings/OptionsService.h"
#include "state/RunKeeper.h"
#include "ui/UIGameOverPanel.h"
#include "ui/UIGamePassPanel.h"
#include "ui/UIGameStartPanel.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ElementBinding.h"
#include "platform/ui/PanelManager.h"
#include "platform/web/LateMusic.h"
#include "state/Global.h"
#include "audio/GameAudio.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

namespace {

// Every panel template is bound now, so that a missing element stops start-up rather
// than the first opening of its panel.
std::string BindPanelTemplates(Engine& engine) {
    AssetLibrary& assets = engine.Assets();
    for (const std::string& name : assets.Names(TemplateAsset::AssetTypeName)) {
        auto asset = assets.Get<TemplateAsset>(name);
        GameObject* proto = asset ? asset->Prototype.GetEvenIfDestroyed() : nullptr;
        // A name without a loaded asset or prototype is passed over here; the panels the game
        // opens are looked up by name in CheckNamedContent.
        if (!proto) continue;
        std::vector<std::string> errors = BindElementFields(*proto);
        // Only the first error is passed on, because the caller returns a single line; the file
        // and the object's name in front say where to look.
        if (!errors.empty()) return asset->File + ": " + proto->Name() + ": " + errors.front();
    }
    return {};
}

// The game asks for these by name in code, so the loader cannot see them referenced: a
// missing one must stop start-up here, not leave a dead screen or a silent run behind.
std::string CheckNamedContent(Engine& engine) {
    const std::string dir = engine.ContentDir();
    for (const char* scene : {"GameStart", "Game"})
        if (!engine.GetWorld().HasScene(scene))
            return fmt::format("{}/scenes/{}.json: the game loads this scene, but the file is missing", dir, scene);
    for (const char* panel : {UIGameStartPanel::Name, UIGamePanel::Name, UIGameOverPanel::Name, UIGamePassPanel::Name})
        if (!FindTemplate(engine, panel))
            return fmt::format("{}/templates/{}.json: the game opens this panel, but the file is missing", dir, panel);
    // A sound that code plays under a new name is covered by this check only once it is added to
    // this list.
    static const char* const kSounds[] = {
        "AbilityLevelUp", "Achievement", "Ball", "Bomb", "ButtonClick", "Coin",  "Die",     "EnemyDie",      "Exp",
        "GamePass",       "GetAllExp",   "HP",   "Hit",  "Hurt",        "Knife", "LevelUp", "TreasureChest", "Walk"};
    // Without a SoundPlayer service there is nothing to ask, so the clips go unchecked and
    // start-up goes on.
    if (auto* sound = engine.Service<SoundPlayer>())
        for (const char* name : kSounds)
            if (!sound->HasClip(name))
                return fmt::format("{}/sounds/{}.ogg: the game plays this sound, but it is missing or unreadable", dir,
                                   name);
    // Music that arrives after the first frame is checked by the page's tests when it plays.
    if (auto* sound = kMusicArrivesLater ? nullptr : engine.Service<SoundPlayer>())
        for (const char* track : {MusicTrack::Title, MusicTrack::Run, MusicTrack::Boss})
            if (!sound->HasMusic(track))
                return fmt::format("{}/music/{}.ogg: the game plays this music, but it is missing or unreadable", dir,
                                   track);
    return {};
}

}  // namespace

std::string InstallGame(Engine& engine, std::optional<int> difficulty) {
    ContentLoadResult loaded = LoadContent(engine);
    if (!loaded.Ok()) return loaded.Error;
    if (std::string error = BindPanelTemplates(engine); !error.empty()) return error;
    if (std::string error = CheckNamedContent(engine); !error.empty()) return error;
    if (auto* panels = engine.Service<PanelManager>()) {
        // The engine is captured by reference and used whenever the manager asks for a template,
        // so it has to outlive the manager's use of this function.
        panels->SetTemplateSource([&engine](const std::string& name) { return FindTemplate(engine, name); });
        InstallRunEndScreens(*panels);
    }
    engine.AddService(std::make_unique<RunTracker>(engine));
    engine.AddService(std::make_unique<RunKeeper>(engine));
    InstallOptions(engine);
    engine.AddService(std::make_unique<RunCues>(engine));
    // The difficulty is captured by value because the hook runs after this function has returned.
    // With none given, the value that AutoInit left stands.
    engine.SetStartupHook([difficulty] {
        Global::AutoInit();
        if (difficulty) Global::Difficulty = *difficulty;
    });
    return {};
}

}  // namespace Brackenholt
