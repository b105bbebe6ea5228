#include "flow/GameBootstrap.h"

#include <memory>

#include "flow/RunTracker.h"

#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ElementBinding.h"
#include "platform/ui/PanelManager.h"
#include "state/Global.h"

namespace Brackenholt {

namespace {

// Every panel template is bound now, so that a missing element stops start-up rather
// than the first opening of its panel.
std::string BindPanelTemplates(Engine& engine) {
    AssetLibrary& assets = engine.Assets();
    for (const std::string& name : assets.Names(TemplateAsset::AssetTypeName)) {
        auto asset = assets.Get<TemplateAsset>(name);
        GameObject* proto = asset ? asset->Prototype.GetEvenIfDestroyed() : nullptr;
        if (!proto) continue;
        std::vector<std::string> errors = BindElementFields(*proto);
        if (!errors.empty()) return asset->File + ": " + proto->Name() + ": " + errors.front();
    }
    return {};
}

}  // namespace

std::string InstallGame(Engine& engine, std::optional<int> difficulty) {
    ContentLoadResult loaded = LoadContent(engine);
    if (!loaded.Ok()) return loaded.Error;
    if (std::string error = BindPanelTemplates(engine); !error.empty()) return error;
    if (auto* panels = engine.Service<PanelManager>())
        panels->SetTemplateSource([&engine](const std::string& name) { return FindTemplate(engine, name); });
    engine.AddService(std::make_unique<RunTracker>(engine));
    engine.SetStartupHook([difficulty] {
        Global::AutoInit();
        if (difficulty) Global::Difficulty = *difficulty;
    });
    return {};
}

}  // namespace Brackenholt
