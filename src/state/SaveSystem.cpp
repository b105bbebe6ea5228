/*
 * Forwards bools, ints and strings to the store that Global::Store returns and lists the keys used
 * on the way. Saves and loads call Remember first, so a key is listed even when there is no store;
 * a save then writes nothing and a load returns the default. OnInit ties DrawOverlay to the
 * scheduler's GUI signal, and the overlay reads the listed keys back through OverlayLabels.
 */
#include "state/SaveSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "state/Global.h"

namespace Brackenholt {

void SaveSystem::OnInit() {
    mGuiHook = Engine::Current().Scheduler().OnGui().Subscribe([this] { DrawOverlay(); });
}

void SaveSystem::Remember(const std::string& key) {
    // The linear search keeps the list free of duplicates and in order of first use.
    if (std::find(mKeys.begin(), mKeys.end(), key) == mKeys.end()) mKeys.push_back(key);
}

void SaveSystem::SaveBool(const std::string& key, bool value) {
    Remember(key);
    if (auto* store = Global::Store()) store->SetInt(key, value ? 1 : 0);
}

bool SaveSystem::LoadBool(const std::string& key, bool defaultValue) {
    Remember(key);
    // The default becomes 0 or 1 so that one comparison with 1 serves stored and absent values
    // alike: a stored 2 loads as false even when the default is true.
    int fallback = defaultValue ? 1 : 0;
    auto* store = Global::Store();
    return (store ? store->GetInt(key, fallback) : fallback) == 1;
}

void SaveSystem::SaveInt(const std::string& key, int value) {
    Remember(key);
    if (auto* store = Global::Store()) store->SetInt(key, value);
}

int SaveSystem::LoadInt(const std::string& key, int defaultValue) {
    Remember(key);
    auto* store = Global::Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void SaveSystem::SaveString(const std::string& key, const std::string& value) {
    Remember(key);
    if (auto* store = Global::Store()) store->SetString(key, value);
}

std::string SaveSystem::LoadString(const std::string& key, const std::string& defaultValue) {
    Remember(key);
    auto* store = Global::Store();
    return store ? store->GetString(key, defaultValue) : defaultValue;
}

std::vector<std::string> SaveSystem::OverlayLabels() const {
    std::vector<std::string> labels;
    auto* store = Global::Store();
    for (auto& key : mKeys) {
        // The list holds no types, so the key is read in three ways, whichever type it was saved
        // as.
        labels.push_back(fmt::format("{}:{}", key, store ? store->GetInt(key) : 0));
        labels.push_back(fmt::format("{}:{}", key, store ? store->GetString(key) : std::string()));
        labels.push_back(fmt::format("{}:{}", key, store ? store->GetFloat(key) : 0.0f));
    }
    return labels;
}

void SaveSystem::DrawOverlay() const {
    Input* input = Input::Current();
    // Tested before the labels are built, so the store is not read while the key is up.
    if (!input || !input->KeyHeld(Key::L)) return;
    for (auto& label : OverlayLabels()) DebugGui::Label(label);
}

}  // namespace Brackenholt
