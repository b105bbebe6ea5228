#pragma once
#include <string>

#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace Brackenholt {

/// Loads the built content into an engine with a headless renderer and none of the game's
/// bootstrap, so that nothing is bound before a test looks. Returns the error, or empty.
inline std::string LoadBuiltContentOnly(Engine& engine) {
    engine.SetContentDir(BRACKENHOLT_CONTENT_DIR);
    RendererSettings settings;
    auto installed = Renderer::Install(engine, settings);
    if (!installed.Error.empty()) return installed.Error;
    ContentLoadResult loaded = LoadContent(engine);
    return loaded.Ok() ? std::string() : loaded.Error;
}

}  // namespace Brackenholt
