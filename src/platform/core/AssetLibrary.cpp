/*
 * Keeps one cache per kind, keyed by the folded name, and fills it through the kind's loader when
 * Find misses. Put writes to the same cache, so an asset stored there is found without the loader
 * being asked.
 */
#include "platform/core/AssetLibrary.h"

#include <cctype>

namespace Brackenholt {

std::string AssetLibrary::Fold(const std::string& name) {
    std::string out = name;
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast
    // to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void AssetLibrary::RegisterKind(const std::string& kind, Loader loader, Lister lister) {
    Kind& k = mKinds[kind];
    k.Load = std::move(loader);
    k.List = std::move(lister);
}

bool AssetLibrary::HasKind(const std::string& kind) const { return mKinds.count(kind) != 0; }

std::shared_ptr<const void> AssetLibrary::Find(const std::string& kind, const std::string& name) {
    auto it = mKinds.find(kind);
    if (it == mKinds.end()) return nullptr;
    Kind& k = it->second;
    std::string key = Fold(name);
    auto cached = k.Cache.find(key);
    if (cached != k.Cache.end()) return cached->second;
    if (!k.Load) return nullptr;
    auto asset = k.Load(name);
    // A failed load is not remembered, so the next request asks the loader again.
    if (asset) k.Cache[key] = asset;
    return asset;
}

void AssetLibrary::Put(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset) {
    mKinds[kind].Cache[Fold(name)] = std::move(asset);
}

std::vector<std::string> AssetLibrary::Names(const std::string& kind) const {
    auto it = mKinds.find(kind);
    if (it == mKinds.end()) return {};
    if (it->second.List) return it->second.List();
    std::vector<std::string> out;
    // Without a lister only the cached names are known, in folded form and no particular order.
    for (auto& [name, asset] : it->second.Cache) out.push_back(name);
    return out;
}

void AssetLibrary::Clear() { mKinds.clear(); }

}  // namespace Brackenholt
