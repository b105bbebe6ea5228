/*
 * Gives parse functions typed, checked access to one data file's JSON while noting which keys they
 * asked for. A ContentNode registers its object with the shared ContentReadState, and the getters
 * go through Find, which marks the key as read. Wrong types, bad ranges and unknown names end in
 * Fail, which throws with file, path and field. Once the parser has returned, CheckAllRead
 * compares the marks with the keys present, so it must run while the parsed document still exists.
 */
#include "platform/content/ContentNode.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ContentJson.h"
#include "platform/content/ContentReadState.h"

namespace Brackenholt {

using nlohmann::json;

namespace Detail {

// The index offered is the current size of Visits, so with three visits recorded a new object gets
// 3. A second view of the same object gets the first one's index and its own path is dropped, so
// both mark keys in one set. Indexes stay good when the vector grows; pointers to its elements
// would not.
std::size_t ContentReadState::AddVisit(const json* node, std::string path) {
    ++VisitLookups;
    auto [it, added] = VisitOf.emplace(node, Visits.size());
    if (added) Visits.push_back(Visit{node, std::move(path), {}});
    return it->second;
}

// An object the parser never opened has no visit of its own; its key is then unread in the parent
// and is reported there.
void ContentReadState::CheckAllRead() const {
    for (const Visit& v : Visits)
        for (auto it = v.Node->begin(); it != v.Node->end(); ++it)
            if (!v.Read.count(it.key())) throw ContentError(File, v.Path, it.key(), "unknown field");
}

}  // namespace Detail

ContentNode::ContentNode(std::shared_ptr<Detail::ContentReadState> state, const void* node, std::string path)
    : mState(std::move(state)), mJson(node), mPath(std::move(path)) {
    // A null node gets no visit; mVisit then stays 0 and must not be used, which Find ensures by
    // returning early.
    if (mJson) mVisit = mState->AddVisit(static_cast<const json*>(mJson), mPath);
}

const void* ContentNode::Find(const std::string& field) const {
    if (!mJson) return nullptr;
    const json& j = *static_cast<const json*>(mJson);
    auto it = j.find(field);
    if (it == j.end()) return nullptr;
    // Has comes through here too, so merely testing for a field keeps it from being reported as
    // unknown.
    mState->Visits[mVisit].Read.insert(field);
    return &*it;
}

bool ContentNode::Has(const std::string& field) const { return Find(field) != nullptr; }

template <class T>
T ContentNode::ReadPlain(const std::string& field, FieldKind kind, T fallback, const NumberRange& range) const {
    const json* value = static_cast<const json*>(Find(field));
    if (!value) return fallback;
    T out = fallback;
    // The value is written through a void pointer, so T must be the storage type of `kind`; the
    // getters below keep each pair matched.
    std::string problem = ContentJson::ReadPlain(*value, kind, &out, range);
    if (!problem.empty()) Fail(field, problem);
    return out;
}

bool ContentNode::GetBool(const std::string& field, bool fallback) const {
    return ReadPlain(field, FieldKind::Bool, fallback, NumberRange::For(FieldKind::Bool));
}
int ContentNode::GetInt(const std::string& field, int fallback) const {
    return ReadPlain(field, FieldKind::Int, fallback, NumberRange::For(FieldKind::Int));
}
int ContentNode::GetInt(const std::string& field, int fallback, const NumberRange& range) const {
    return ReadPlain(field, FieldKind::Int, fallback, range);
}
float ContentNode::GetFloat(const std::string& field, float fallback, const NumberRange& range) const {
    return ReadPlain(field, FieldKind::Float, fallback, range);
}
float ContentNode::GetFloat(const std::string& field, float fallback) const {
    return ReadPlain(field, FieldKind::Float, fallback, NumberRange::For(FieldKind::Float));
}
std::string ContentNode::GetString(const std::string& field, const std::string& fallback) const {
    return ReadPlain(field, FieldKind::String, fallback, NumberRange::For(FieldKind::String));
}
Vec2 ContentNode::GetVec2(const std::string& field, Vec2 fallback) const {
    return ReadPlain(field, FieldKind::Vec2, fallback, NumberRange::For(FieldKind::Vec2));
}
Vec3 ContentNode::GetVec3(const std::string& field, Vec3 fallback) const {
    return ReadPlain(field, FieldKind::Vec3, fallback, NumberRange::For(FieldKind::Vec3));
}
Color ContentNode::GetColor(const std::string& field, Color fallback) const {
    return ReadPlain(field, FieldKind::Color, fallback, NumberRange::For(FieldKind::Color));
}
std::vector<std::string> ContentNode::GetStringList(const std::string& field) const {
    return ReadPlain(field, FieldKind::StringList, std::vector<std::string>{}, NumberRange::For(FieldKind::StringList));
}

ObjectHandle ContentNode::GetTemplate(const std::string& field) const {
    const json* value = static_cast<const json*>(Find(field));
    if (!value || value->is_null()) return {};
    if (!value->is_string()) Fail(field, "expected a template name, got " + ContentJson::Describe(*value));
    std::string name = value->get<std::string>();
    ObjectHandle h = mState->FindTemplate(name);
    if (h.IsEmpty()) Fail(field, "unknown template \"" + name + "\"");
    return h;
}

std::shared_ptr<const void> ContentNode::GetAsset(const std::string& field, const std::string& kind) const {
    const json* value = static_cast<const json*>(Find(field));
    if (!value || value->is_null()) return nullptr;
    if (!value->is_string()) Fail(field, "expected " + kind + " name, got " + ContentJson::Describe(*value));
    std::string name = value->get<std::string>();
    // Asked first so that a missing registration is not reported as an unknown name.
    if (!mState->KnowsKind(kind)) Fail(field, "no asset kind \"" + kind + "\" is registered");
    auto asset = mState->FindAsset(kind, name);
    if (!asset) Fail(field, "unknown " + kind + " \"" + name + "\"");
    return asset;
}

ContentNode ContentNode::GetObject(const std::string& field) const {
    const json* value = static_cast<const json*>(Find(field));
    // The empty view keeps its path, so a parser's own Fail on it still says where the object was
    // expected: field `Loot` in `Boss` gives `Boss/Loot`.
    if (!value || value->is_null()) return ContentNode(mState, nullptr, ChildPath(field));
    if (!value->is_object()) Fail(field, "expected an object, got " + ContentJson::Describe(*value));
    return ContentNode(mState, value, ChildPath(field));
}

std::vector<ContentNode> ContentNode::GetList(const std::string& field) const {
    std::vector<ContentNode> out;
    const json* value = static_cast<const json*>(Find(field));
    if (!value || value->is_null()) return out;
    if (!value->is_array()) Fail(field, "expected a list of objects, got " + ContentJson::Describe(*value));
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& item = (*value)[i];
        std::string segment = field + "[" + std::to_string(i) + "]";
        if (!item.is_object()) Fail(segment, "expected an object, got " + ContentJson::Describe(item));
        // Each element gets its visit here, so its keys must be read even if the parser ignores
        // the element. The third entry of `Waves` has the segment `Waves[2]`.
        out.emplace_back(mState, &item, ChildPath(segment));
    }
    return out;
}

void ContentNode::Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(mState->File, mPath, field, problem);
}

const std::string& ContentNode::File() const { return mState->File; }

std::string ContentNode::ChildPath(const std::string& segment) const { return mPath + "/" + segment; }

}  // namespace Brackenholt
