#pragma once
// Private to the engine layer: game code reads content through ContentNode.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/content/ContentReadState.h is private to the engine layer (src/platform)"
#endif
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"

namespace Brackenholt::Detail {

/// What all views of one data file share: the file, how names resolve, and which keys of
/// which objects the parse function read (the rest are unknown fields).
struct ContentReadState {
    std::string File;
    /// The prototype of a template, or an empty handle when there is none of that name.
    std::function<ObjectHandle(const std::string& name)> FindTemplate;
    /// The asset, or null; `KnowsKind` tells an unknown kind from an unknown name.
    std::function<std::shared_ptr<const void>(const std::string& kind, const std::string& name)> FindAsset;
    std::function<bool(const std::string& kind)> KnowsKind;

    struct Visit {
        const nlohmann::json* Node;
        std::string Path;
        std::set<std::string> Read;
    };
    std::vector<Visit> Visits;
    /// Where each node's visit is in Visits: a file of a million objects is still read in one pass.
    std::unordered_map<const nlohmann::json*, std::size_t> VisitOf;
    /// Look-ups made for earlier visits, for the test that pins loading as linear.
    std::size_t VisitLookups = 0;

    std::size_t AddVisit(const nlohmann::json* node, std::string path);
    /// Throws ContentError for the first key, in file order of visits, that nobody read.
    void CheckAllRead() const;
};

}  // namespace Brackenholt::Detail
