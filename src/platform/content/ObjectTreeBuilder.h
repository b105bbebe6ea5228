#pragma once
// Private to the engine layer: game code loads content through ContentLoader.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/content/ObjectTreeBuilder.h is private to the engine layer (src/platform)"
#endif
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace Brackenholt {

class Component;
class GameObject;
class LayerTable;
class World;
struct ComponentType;
struct FieldInfo;

/// How a file being built reaches the rest of the content (templates, assets, layers).
class ContentResolver {
public:
    struct TemplateLookup {
        GameObject* Root = nullptr;
        bool Found = false;
        /// Set when the template cannot be used yet: the chain of templates that loops.
        std::string Cycle;
    };
    virtual ~ContentResolver() = default;
    /// A copy needs the finished template; a reference only needs its root to exist.
    virtual TemplateLookup Template(const std::string& name, bool forCopy) = 0;
    virtual bool KnowsAssetKind(const std::string& kind) = 0;
    virtual std::shared_ptr<const void> Asset(const std::string& kind, const std::string& name) = 0;
    virtual const LayerTable& Layers() = 0;
};

/// Builds the objects one scene or template file describes, in two passes: objects,
/// components and plain values first, then the references, which may point anywhere in
/// the file. Throws ContentError on the first problem.
class ObjectTreeBuilder {
public:
    /// `prototype` builds template trees kept out of the scene.
    ObjectTreeBuilder(ContentResolver& resolver, World& world, std::string file, bool prototype);

    /// A scene file: {"objects": [...]}.
    void BuildScene(const nlohmann::json& doc);
    /// A template file: one root object, told to `onRoot` as soon as it exists.
    GameObject* BuildTemplate(const nlohmann::json& doc, const std::string& name,
                              const std::function<void(GameObject*)>& onRoot);
    /// Fills every reference field; the documents given above must still be alive.
    void ResolveReferences();
    const std::vector<GameObject*>& Roots() const { return mRoots; }

private:
    struct PendingRef {
        Component* Target;
        const FieldInfo* Field;
        const nlohmann::json* Value;
        std::string Path;
        std::string Label;
    };

    GameObject* BuildObject(const nlohmann::json& node, GameObject* parent, const std::string& parentPath,
                            const std::string& defaultName);
    GameObject* BuildPlain(const nlohmann::json& node, GameObject* parent, const std::string& path);
    GameObject* BuildInstance(const nlohmann::json& node, GameObject* parent, const std::string& parentPath);
    void NoteTemplateRoot(GameObject* object, GameObject* parent);
    GameObject* CopyTemplate(const GameObject& prototype, GameObject* parent);
    void ApplyProperties(GameObject& object, const nlohmann::json& node, const std::string& path);
    void AddComponents(GameObject& object, const nlohmann::json& list, const std::string& path);
    void ApplyFields(Component& component, const ComponentType& type, const nlohmann::json& fields,
                     const std::string& path, bool skipType);
    void ApplyField(Component& component, const FieldInfo& field, const nlohmann::json& value, const std::string& path,
                    const std::string& label);
    void ApplyOverrides(GameObject& instance, const nlohmann::json& set, const std::string& path,
                        const std::string& templateName);
    const ComponentType& FindType(const std::string& name, const std::string& path, const std::string& field) const;
    GameObject* ResolvePath(const std::string& path) const;
    GameObject* ResolveTarget(const nlohmann::json& value, const PendingRef& ref, bool& isTemplate);
    void ResolveObjectField(const PendingRef& ref);
    void ResolveComponentField(const PendingRef& ref);
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& problem) const;

    ContentResolver& mResolver;
    World& mWorld;
    std::string mFile;
    bool mPrototype;
    bool mTemplateFile = false;
    std::vector<GameObject*> mRoots;
    std::vector<PendingRef> mPending;
    std::function<void(GameObject*)> mOnRoot;
};

}  // namespace Brackenholt
