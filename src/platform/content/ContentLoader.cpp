/*
 * Turns the content folder into template prototypes, data assets and registered scenes, and
 * reports the first problem as a single line. ContentLoader::LoadAll hands its data kinds to one
 * shared ContentLibrary, which reads the layers, indexes template and data files by folded name,
 * and then parses and builds them. Because the index is complete first, files may refer to one
 * another in any order: a reference met half-way loads its target on demand, and the BuildState of
 * each entry stops repeats and loops. The closures registered with the engine keep the library
 * alive afterwards.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ContentJson.h"
#include "platform/content/ContentReadState.h"
#include "platform/content/ObjectTreeBuilder.h"
#include "platform/content/TemplateAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

enum class BuildState { Unread, Building, Done };

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The .json files of a folder by name (without extension), sorted; none when it is absent.
std::vector<std::pair<std::string, std::string>> JsonFiles(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    // The error_code form answers false for a missing folder instead of throwing. Listing an
    // existing folder can still throw; ContentLoader::LoadAll turns that into a failed result.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        out.emplace_back(entry.path().stem().string(), dir + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting by name makes the load order, and so which problem
    // is reported first, repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Everything loaded, shared by the scene builders and asset loaders registered with the
// engine, so it outlives the ContentLoader that made it.
class ContentLibrary : public ContentResolver, public std::enable_shared_from_this<ContentLibrary> {
public:
    ContentLibrary(Engine& engine, const std::vector<DataKindRegistry::Entry>& kinds) : mEngine(engine) {
        // Trailing slashes go so that joined paths hold a single one: `content//` becomes
        // `content`, while a lone `/` stays.
        mDir = engine.ContentDir();
        while (mDir.size() > 1 && mDir.back() == '/') mDir.pop_back();
        // Each kind gets its map entry here even if it has no files, which is how ScanData tells a
        // registered kind from an unknown one. If a kind is listed twice, the later parser wins.
        for (const auto& k : kinds) mData[k.Kind].Parse = k.Parse;
    }

    // The order matters: the layer table is filled before any object is built, and both scans
    // finish before templates or data are parsed, so on-demand lookups can find every name. Scenes
    // come last, when all templates and data are done. The library must already be owned by a
    // shared_ptr, since shared_from_this is called on the way.
    void LoadAll() {
        ReadLayers();
        ScanTemplates();
        ScanData();
        RegisterAssetKinds();
        // Entries already parsed on demand by an earlier one return at once. Nested loads look
        // entries up without inserting, so these loops over the maps stay valid.
        for (auto& [kind, data] : mData)
            for (auto& [key, entry] : data.Files) Data(data, entry);
        for (auto& [key, entry] : mTemplates) Build(entry);
        for (const auto& [name, file] : JsonFiles(mDir + "/scenes")) AddScene(name, file);
        // From here on Template no longer starts a build; it only hands out what is there.
        mLoading = false;
    }

    TemplateLookup Template(const std::string& name, bool forCopy) override {
        TemplateLookup out;
        auto it = mTemplates.find(AssetLibrary::Fold(name));
        if (it == mTemplates.end()) return out;
        TemplateEntry& entry = it->second;
        out.Found = true;
        if (entry.State == BuildState::Unread && mLoading) Build(entry);
        // A template under construction can be pointed at once its root exists, so a plain
        // reference back to it is fine. A copy needs the finished tree, and without a root there
        // is nothing to point at; both count as cycles.
        if (entry.State == BuildState::Building && (forCopy || !entry.Root.Get())) {
            out.Cycle = CycleThrough(entry.Name);
            return out;
        }
        out.Root = entry.Root.Get();
        return out;
    }

    bool KnowsAssetKind(const std::string& kind) override {
        return kind == TemplateAsset::AssetTypeName || mData.count(kind) || mEngine.Assets().HasKind(kind);
    }

    std::shared_ptr<const void> Asset(const std::string& kind, const std::string& name) override {
        if (kind == TemplateAsset::AssetTypeName) {
            TemplateLookup found = Template(name, false);
            if (!found.Cycle.empty())
                throw ContentError(mTemplates.at(AssetLibrary::Fold(name)).File, "", "",
                                   "cyclic template reference " + found.Cycle);
            // Build sets Root and Asset together, so a live root means the asset exists, even for
            // a template still being built.
            return found.Root ? mTemplates.at(AssetLibrary::Fold(name)).Asset : nullptr;
        }
        auto kindIt = mData.find(kind);
        if (kindIt == mData.end()) return mEngine.Assets().Find(kind, name);
        auto it = kindIt->second.Files.find(AssetLibrary::Fold(name));
        if (it == kindIt->second.Files.end()) return nullptr;
        return Data(kindIt->second, it->second);
    }

    const LayerTable& Layers() override { return mEngine.Layers(); }

private:
    struct TemplateEntry {
        std::string Name;
        std::string File;
        json Doc;
        BuildState State = BuildState::Unread;
        ObjectHandle Root;
        std::shared_ptr<const TemplateAsset> Asset;
    };
    struct DataEntry {
        std::string Name;
        std::string File;
        BuildState State = BuildState::Unread;
        std::shared_ptr<const void> Asset;
    };
    struct DataKind {
        DataParser Parse;
        std::map<std::string, DataEntry> Files;  // by folded name
    };
    // Doc is kept because BuildLive builds from it on every load, without reading the file again.
    struct Scene {
        std::string File;
        json Doc;
    };

    void ReadLayers();
    void ScanTemplates();
    void ScanData();
    void RegisterAssetKinds();
    void Build(TemplateEntry& entry);
    std::shared_ptr<const void> Data(DataKind& kind, DataEntry& entry);
    void AddScene(const std::string& name, const std::string& file);
    void BuildLive(const Scene& scene, World& world);
    std::string CycleThrough(const std::string& name) const;

    Engine& mEngine;
    std::string mDir;
    bool mLoading = true;
    std::map<std::string, TemplateEntry> mTemplates;  // by folded name
    std::vector<std::string> mBuilding;               // templates being built, outermost first
    std::map<std::string, DataKind> mData;
    std::map<std::string, Scene> mScenes;
};

void ContentLibrary::ReadLayers() {
    std::string file = mDir + "/layers.json";
    json doc = ContentJson::ParseFile(file);
    auto fail = [&](const std::string& field, const std::string& problem) {
        throw ContentError(file, "", field, problem);
    };
    if (!doc.is_object()) fail("", "expected {\"layers\": [...], \"meets\": [...]}, got " + ContentJson::Describe(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "meets") fail(it.key(), "unknown property");
    const json& layers = doc.contains("layers") ? doc["layers"] : json::array();
    const json& meets = doc.contains("meets") ? doc["meets"] : json::array();
    if (!layers.is_array()) fail("layers", "expected a list of layer names, got " + ContentJson::Describe(layers));
    if (!meets.is_array()) fail("meets", "expected a list of layer pairs, got " + ContentJson::Describe(meets));
    LayerTable& table = mEngine.Layers();
    // Duplicates are judged against this file alone, as the table may already hold a layer that is
    // listed here once.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        std::string field = "layers[" + std::to_string(i) + "]";
        if (!layers[i].is_string() || layers[i].get<std::string>().empty())
            fail(field, "expected a layer name, got " + ContentJson::Describe(layers[i]));
        std::string name = layers[i].get<std::string>();
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            fail(field, "layer " + Quoted(name) + " is listed twice");
        seen.push_back(name);
        // Only a name the table lacks needs a free slot, so a layer already present passes even
        // when the table is full.
        if (table.IndexOf(name) < 0 && table.Count() >= LayerTable::kMaxLayers)
            fail(field, "more than " + std::to_string(LayerTable::kMaxLayers) + " layers");
        table.Add(name);
    }
    // The file states the whole matrix: pairs it leaves out do not meet.
    for (int a = 0; a < table.Count(); ++a)
        for (int b = 0; b < table.Count(); ++b) table.SetMeets(a, b, false);
    for (std::size_t i = 0; i < meets.size(); ++i) {
        std::string field = "meets[" + std::to_string(i) + "]";
        const json& pair = meets[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            fail(field, "expected a pair of layer names [\"A\", \"B\"], got " + ContentJson::Describe(pair));
        // A negative index means the name is not in the table. A pair may also name a layer that
        // was in the table before this file was read.
        int a = table.IndexOf(pair[0].get<std::string>()), b = table.IndexOf(pair[1].get<std::string>());
        if (a < 0) fail(field, "unknown layer " + Quoted(pair[0].get<std::string>()));
        if (b < 0) fail(field, "unknown layer " + Quoted(pair[1].get<std::string>()));
        table.SetMeets(a, b, true);
    }
}

void ContentLibrary::ScanTemplates() {
    for (const auto& [name, file] : JsonFiles(mDir + "/templates")) {
        // Only names are gathered here; Build parses the documents. `Orc.json` and `orc.json` fold
        // to one key, so the second is refused rather than overwriting the first.
        std::string key = AssetLibrary::Fold(name);
        auto it = mTemplates.find(key);
        if (it != mTemplates.end())
            throw ContentError(
                file, "", "",
                "template " + Quoted(name) + " differs from " + Quoted(it->second.Name) + " only in letter case");
        TemplateEntry& entry = mTemplates[key];
        entry.Name = name;
        entry.File = file;
    }
}

void ContentLibrary::ScanData() {
    std::string root = mDir + "/data";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    std::vector<std::string> kinds;
    for (const auto& dir : fs::directory_iterator(root))
        if (dir.is_directory()) kinds.push_back(dir.path().filename().string());
    std::sort(kinds.begin(), kinds.end());
    for (const std::string& kind : kinds) {
        // Folders are matched to parsers by exact kind name, without folding, and a folder with no
        // parser stops the load even if it is empty.
        auto it = mData.find(kind);
        if (it == mData.end())
            throw ContentError(root + "/" + kind, "", "", "no data kind " + Quoted(kind) + " is registered");
        for (const auto& [name, file] : JsonFiles(root + "/" + kind)) {
            std::string key = AssetLibrary::Fold(name);
            if (it->second.Files.count(key))
                throw ContentError(file, "", "",
                                   kind + " " + Quoted(name) + " differs from another only in letter case");
            DataEntry& entry = it->second.Files[key];
            entry.Name = name;
            entry.File = file;
        }
    }
}

void ContentLibrary::RegisterAssetKinds() {
    // After loading, lookups from game code only read what was loaded; they never throw.
    // The engine's asset library keeps this library alive for the run.
    std::shared_ptr<ContentLibrary> self = shared_from_this();
    // Registered before anything is built, so the Done test hides half-built templates from engine
    // lookups; on-demand building goes through Template instead.
    mEngine.Assets().RegisterKind(
        TemplateAsset::AssetTypeName,
        [self](const std::string& name) -> std::shared_ptr<const void> {
            auto it = self->mTemplates.find(AssetLibrary::Fold(name));
            return it == self->mTemplates.end() || it->second.State != BuildState::Done ? nullptr : it->second.Asset;
        },
        [self] {
            std::vector<std::string> names;
            for (auto& [key, entry] : self->mTemplates) names.push_back(entry.Name);
            return names;
        });
    for (const auto& data : mData) {
        const std::string& kindName = data.first;
        mEngine.Assets().RegisterKind(
            kindName,
            [self, k = kindName](const std::string& name) -> std::shared_ptr<const void> {
                const auto& files = self->mData.at(k).Files;
                auto it = files.find(AssetLibrary::Fold(name));
                return it == files.end() ? nullptr : it->second.Asset;
            },
            [self, k = kindName] {
                std::vector<std::string> names;
                for (auto& [key, entry] : self->mData.at(k).Files) names.push_back(entry.Name);
                return names;
            });
    }
}

// With A, B and C being built, a return to B gives `B -> C -> B`; A is left out because it is not
// part of the loop. The name must be spelt as in its file name, since mBuilding holds those
// spellings.
std::string ContentLibrary::CycleThrough(const std::string& name) const {
    std::string chain;
    auto it = std::find(mBuilding.begin(), mBuilding.end(), name);
    for (; it != mBuilding.end(); ++it) chain += *it + " -> ";
    return chain + name;
}

void ContentLibrary::Build(TemplateEntry& entry) {
    if (entry.State != BuildState::Unread) return;
    entry.Doc = ContentJson::ParseFile(entry.File);
    entry.State = BuildState::Building;
    mBuilding.push_back(entry.Name);
    ObjectTreeBuilder builder(*this, mEngine.GetWorld(), entry.File, true);
    // The callback records the root and its asset while State is still Building, which is what
    // lets Template answer a plain reference back to this template.
    builder.BuildTemplate(entry.Doc, entry.Name, [&entry](GameObject* root) {
        entry.Root = root->Handle();
        entry.Asset = std::make_shared<const TemplateAsset>(TemplateAsset{entry.Name, entry.File, entry.Root});
    });
    builder.ResolveReferences();
    mBuilding.pop_back();
    entry.State = BuildState::Done;
}

std::shared_ptr<const void> ContentLibrary::Data(DataKind& kind, DataEntry& entry) {
    if (entry.State == BuildState::Done) return entry.Asset;
    // Data has no half-made form to point at, unlike a template with a root, so coming back to it
    // while its parser runs is an error. Two files whose parsers fetch each other end here.
    if (entry.State == BuildState::Building)
        throw ContentError(entry.File, entry.Name, "", "this data refers back to itself through other data");
    entry.State = BuildState::Building;
    // The document lives only for this call, and the views and recorded visits point into it, so a
    // parser must not keep a ContentNode in what it returns.
    json doc = ContentJson::ParseFile(entry.File);
    if (!doc.is_object())
        throw ContentError(entry.File, "", "", "expected an object, got " + ContentJson::Describe(doc));
    auto state = std::make_shared<Detail::ContentReadState>();
    state->File = entry.File;
    state->FindTemplate = [this, file = entry.File](const std::string& name) -> ObjectHandle {
        TemplateLookup found = Template(name, false);
        if (!found.Cycle.empty()) throw ContentError(file, "", "", "cyclic template reference " + found.Cycle);
        return found.Root ? found.Root->Handle() : ObjectHandle{};
    };
    state->FindAsset = [this](const std::string& k, const std::string& n) { return Asset(k, n); };
    state->KnowsKind = [this](const std::string& k) { return KnowsAssetKind(k); };
    try {
        entry.Asset = kind.Parse(ContentNode(state, &doc, entry.Name));
    } catch (const ContentError&) {
        // A ContentError already carries its own file, path and field, so it passes unchanged;
        // other exceptions are given the file and the entry's name.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(entry.File, entry.Name, "", e.what());
    }
    // Runs after the parser, when what it read is known, and while the document still exists.
    state->CheckAllRead();
    if (!entry.Asset) throw ContentError(entry.File, entry.Name, "", "the data kind's parser made nothing of it");
    entry.State = BuildState::Done;
    return entry.Asset;
}

void ContentLibrary::AddScene(const std::string& name, const std::string& file) {
    // A std::map does not move its elements, so the reference held by the scene's closure stays
    // valid as more scenes are added.
    Scene& scene = mScenes[name];
    scene.File = file;
    scene.Doc = ContentJson::ParseFile(file);
    World& world = mEngine.GetWorld();
    {
        // Built once as prototypes to find every problem now, not when the scene loads.
        ObjectTreeBuilder check(*this, world, file, true);
        check.BuildScene(scene.Doc);
        check.ResolveReferences();
        for (GameObject* root : check.Roots()) root->Destroy();
    }
    // The captured shared_ptr keeps the library, and with it `scene`, alive for as long as the
    // closure exists.
    world.RegisterScene(name, [self = shared_from_this(), &scene](World& w) { self->BuildLive(scene, w); });
}

void ContentLibrary::BuildLive(const Scene& scene, World& world) {
    ObjectTreeBuilder builder(*this, world, scene.File, false);
    try {
        // Create hooks are held back until the scene is whole and its references are resolved, so
        // a hook does not meet a half-built scene. This scope ends before the hooks are run below.
        WorldAccess::DeferCreateHooks defer(world);
        builder.BuildScene(scene.Doc);
        builder.ResolveReferences();
    } catch (const std::exception& e) {
        // Checked at start-up, so this cannot happen; still, nothing may escape into the frame.
        std::fprintf(stderr, "brackenholt: %s\n", e.what());
    }
    for (GameObject* root : builder.Roots()) WorldAccess::RunCreateHooks(world, *root);
}

}  // namespace

// Takes a copy, so kinds added or replaced on this loader leave the shared registry alone.
ContentLoader::ContentLoader() : mKinds(DataKindRegistry::Instance().All()) {}

void ContentLoader::AddDataKind(const std::string& kind, DataParser parse) {
    for (auto& k : mKinds) {
        if (k.Kind == kind) {
            k.Parse = std::move(parse);
            return;
        }
    }
    mKinds.push_back(DataKindRegistry::Entry{kind, std::move(parse)});
}

ContentLoadResult ContentLoader::LoadAll(Engine& engine) {
    auto library = std::make_shared<ContentLibrary>(engine, mKinds);
    try {
        library->LoadAll();
    } catch (const ContentError& e) {
        // Handler order matters: a ContentError's text already names the file, while the handlers
        // below put the content folder in front of the message. bad_alloc has to precede
        // std::exception, its base.
        return ContentLoadResult{e.what()};
    } catch (const std::bad_alloc&) {
        return ContentLoadResult{engine.ContentDir() + ": ran out of memory while loading the content"};
    } catch (const std::exception& e) {
        // A folder that cannot be listed, and the like: still one line that names the content.
        return ContentLoadResult{engine.ContentDir() + ": " + e.what()};
    }
    return {};
}

ContentLoadResult LoadContent(Engine& engine) { return ContentLoader().LoadAll(engine); }

GameObject* FindTemplate(Engine& engine, const std::string& name) {
    // Goes through the finder the library registered, so a template that is not finished gives
    // null just as an unknown name does.
    auto found = engine.Assets().Get<TemplateAsset>(name);
    return found ? found->Prototype.Get() : nullptr;
}

}  // namespace Brackenholt
