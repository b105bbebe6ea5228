#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/support/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/Text.h"
#include "ui/UIGameStartPanel.h"

namespace Brackenholt::Testing {

/// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brackenholt-screens-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

/// The whole game headless on its start screen. Launch again to quit and restart it: with a
/// data folder the save file is kept, as on a phone.
class StartScreenTest : public ::testing::Test {
protected:
    using StoreSeed = std::function<void(KeyValueStore&)>;

    /// Starts the game; `seed` writes what an earlier session left in the store.
    void Launch(const StoreSeed& seed = {}, const std::string& dataDir = {}) {
        mHost.reset();
        GameHostOptions options;
        options.DataDir = dataDir;
        mHost = std::make_unique<GameHost>(options);
        if (seed) seed(*mHost->Services().Store);
        mHost->Boot("GameStart");
        mHost->Step();  // the start calls: the controller opens the start screen
    }

    GameHost& Host() { return *mHost; }
    UIGameStartPanel& StartPanel() {
        auto* panel = mHost->Services().Panels->Get<UIGameStartPanel>();
        if (!panel) throw std::runtime_error("the start screen is not open");
        return *panel;
    }
    /// Lays the screen out, taps the element's centre and runs until the release was handled
    /// and the sound player's 10-frame repeat window has passed (a sound asked for again
    /// within it is refused).
    void Tap(const GameObject& element) {
        mHost->Step();
        mHost->Tap(element);
        mHost->Step(12);
    }
    static std::string TextOf(const GameObject& object) {
        auto* text = object.GetComponentInChildren<Text>(true);
        return text ? text->GetText() : "<no text>";
    }
    /// The children of a list root that are shown, leaving out its entry template.
    static std::vector<GameObject*> ShownEntries(const GameObject& root, const GameObject& entryTemplate) {
        std::vector<GameObject*> out;
        for (GameObject* child : root.Children())
            if (child != &entryTemplate && child->ActiveSelf()) out.push_back(child);
        return out;
    }

    std::unique_ptr<GameHost> mHost;
};

}  // namespace Brackenholt::Testing
