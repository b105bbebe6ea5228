#pragma once
#include <string>
#include <vector>

#include "platform/content/DataKindRegistry.h"

namespace Brackenholt {

class Engine;
class GameObject;

/// The outcome of loading content: an empty Error when everything is sound, else the one
/// line that names the file, the object path and the field.
struct ContentLoadResult {
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

/// Reads all content at start-up, strictly: layers.json into the layer table, every data
/// file of every data kind, every template (built once as a prototype kept for the whole
/// run), and every scene (built once as a prototype to check it, then registered with the
/// world, which builds it from its file on each load).
class ContentLoader {
public:
    /// Starts with the data kinds of DataKindRegistry.
    ContentLoader();

    /// Adds (or replaces) a data kind for this loader only.
    void AddDataKind(const std::string& kind, DataParser parse);
    /// Loads everything under engine.ContentDir() into the engine; stops at the first problem.
    ContentLoadResult LoadAll(Engine& engine);

private:
    std::vector<DataKindRegistry::Entry> mKinds;
};

/// LoadAll with the registered data kinds: print a failed result's Error on one line and
/// exit with code 3 (bad content).
ContentLoadResult LoadContent(Engine& engine);

/// The prototype of a loaded template (case-insensitive name), or null.
GameObject* FindTemplate(Engine& engine, const std::string& name);

}  // namespace Brackenholt
