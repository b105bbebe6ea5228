#pragma once
#include <string>
#include <vector>

#include "platform/core/Subscription.h"
#include "platform/core/SystemRegistry.h"

namespace Brackenholt {

/// Typed access to the persistent store for the game systems' flags. It records every
/// key that passes through it, for the developer overlay shown while L is held.
class SaveSystem : public GameSystem {
public:
    void OnInit() override;

    void SaveBool(const std::string& key, bool value);
    /// True only when the int stored under the key is exactly 1.
    bool LoadBool(const std::string& key, bool defaultValue);
    void SaveInt(const std::string& key, int value);
    int LoadInt(const std::string& key, int defaultValue);
    void SaveString(const std::string& key, const std::string& value);
    std::string LoadString(const std::string& key, const std::string& defaultValue);
    void Save() {}
    void Load() {}

    /// Every key saved or loaded during this application run, in order of first use.
    const std::vector<std::string>& Keys() const { return mKeys; }
    /// The overlay's labels: per key, its value read as int, as string and as float.
    std::vector<std::string> OverlayLabels() const;

private:
    void Remember(const std::string& key);
    void DrawOverlay() const;

    std::vector<std::string> mKeys;
    ScopedSubscription mGuiHook;
};

}  // namespace Brackenholt
