/*
 * Builds the game's services in a fixed order and hands out plain pointers to them, while the
 * engine owns the objects it is given. Headless mode swaps the input, drawing and sound backends
 * for ones that need no devices; the rest of the sequence is the same. A failure in rendering or
 * fonts stops the sequence at once, so the caller then finds only the earlier pointers filled in.
 */
#include "platform/app/Platform.h"

#include <memory>

#include "platform/app/RestHint.h"
#include "platform/app/ScreenWake.h"
#include "platform/app/ScreenNotice.h"

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/core/Engine.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {

bool InstallPlatform(Engine& engine, const PlatformOptions& options, PlatformServices& out, std::string& error,
                     bool& badContent) {
    // Cleared first, so only a renderer failure that blames the content can set it; a font failure
    // leaves it false.
    badContent = false;
    if (options.Headless) {
        auto script = std::make_unique<ScriptedInput>();
        // The plain pointer is taken before the move, because afterwards the unique_ptr is empty.
        out.Script = script.get();
        out.InputService = Input::Install(engine, std::move(script));
    } else {
        out.InputService = Input::Install(engine, std::make_unique<SdlInputSource>());
    }
    out.Ui = engine.AddService(std::make_unique<UiSystem>());
    out.Physics = &PhysicsWorld::Install(engine);

    RendererSettings settings;
    settings.Width = options.Width;
    settings.Height = options.Height;
    settings.SharedSprites = options.SharedSprites;
    if (options.Headless)
        settings.Backend = options.OffscreenPixels ? RendererSettings::Kind::Offscreen : RendererSettings::Kind::Null;
    else
        settings.Backend = RendererSettings::Kind::Window;
    Renderer::InstallResult rendered = Renderer::Install(engine, settings);
    if (!rendered.Service) {
        error = rendered.Error;
        badContent = rendered.BadContent;
        return false;
    }
    out.Render = rendered.Service;
    out.Gui = DebugGui::Install(engine);
    // The UI is added before the renderer exists and connected only after it, and its fonts are
    // checked after that.
    out.Ui->Connect(engine);
    if (!out.Ui->Fonts().Ready()) {
        error = out.Ui->Fonts().Error();
        return false;
    }

    if (options.Headless) {
        auto recorder = std::make_unique<RecordingAudio>(engine.GetTime());
        out.SoundLog = recorder.get();
        out.Sound = ClipSoundPlayer::Install(engine, std::move(recorder));
    } else {
        out.Sound = ClipSoundPlayer::Install(engine, std::make_unique<SdlMixerAudio>());
    }

    // An empty data folder also selects the memory store, even when MemoryStore is false.
    if (options.MemoryStore || options.DataDir.empty()) {
        out.Store = engine.AddService(std::make_unique<MemoryStore>());
        // out.Store has the base type, so the cast restores the concrete type that was just added.
        // Either store is exposed as KeyValueStore, so users need not know which one runs.
        engine.ExposeService<KeyValueStore>(static_cast<MemoryStore*>(out.Store));
    } else {
        auto* store = engine.AddService(std::make_unique<SqliteStore>(options.DataDir));
        engine.ExposeService<KeyValueStore>(store);
        out.Store = store;
        // Said on stderr by the store; the player must see it too.
        if (!store->Notice().empty()) engine.AddService(std::make_unique<ScreenNotice>(engine, store->Notice()));
    }
    out.Panels = engine.AddService(std::make_unique<PanelManager>(engine));
    // Vibration and the wake lock are installed in headless runs too, with false passed, so these
    // pointers are set in both modes.
    out.Feel = engine.AddService(std::make_unique<Haptics>(!options.Headless));
    out.Wake = engine.AddService(std::make_unique<ScreenWake>(!options.Headless));
    engine.AddService(std::make_unique<RestHint>());
    return true;
}

}  // namespace Brackenholt
