#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brackenholt {

/// Named content of every kind ("Sprite", "SpriteAnimation", "LevelConfig", ...). Each
/// kind has a loader that makes an asset from its name on first request; names resolve
/// without regard to letter case ("icon" and "Icon" are one asset).
class AssetLibrary {
public:
    /// Makes the asset, or returns null when there is none of that name.
    using Loader = std::function<std::shared_ptr<const void>(const std::string& name)>;
    /// Lists every name of the kind (for checks that all names resolve).
    using Lister = std::function<std::vector<std::string>()>;

    void RegisterKind(const std::string& kind, Loader loader, Lister lister = {});
    bool HasKind(const std::string& kind) const;
    /// The asset, loaded on first request and kept; null when it does not exist.
    std::shared_ptr<const void> Find(const std::string& kind, const std::string& name);
    template <class T>
    std::shared_ptr<const T> Get(const std::string& name) {
        return std::static_pointer_cast<const T>(Find(T::AssetTypeName, name));
    }
    /// Stores a ready asset under its name (for assets made in code or by tests).
    void Put(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset);
    std::vector<std::string> Names(const std::string& kind) const;
    void Clear();

    static std::string Fold(const std::string& name);

private:
    struct Kind {
        Loader Load;
        Lister List;
        std::unordered_map<std::string, std::shared_ptr<const void>> Cache;
    };
    std::unordered_map<std::string, Kind> mKinds;
};

}  // namespace Brackenholt
