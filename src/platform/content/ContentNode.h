#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Brackenholt {

namespace Detail {
struct ContentReadState;
}

/// A read-only view of one JSON object in a data file, handed to a data kind's parse
/// function. Getters give the fallback when the field is absent and stop loading when it
/// has the wrong type; every error reads `<file>: <path>: <field>: <problem>`. A field the
/// parse function never read is reported as unknown once it returns.
class ContentNode {
public:
    /// Made by the content loader; `json` points at an object of the file's parsed tree.
    ContentNode(std::shared_ptr<Detail::ContentReadState> state, const void* json, std::string path);

    /// True for the view of an absent object: every getter gives its fallback.
    bool IsEmpty() const { return mJson == nullptr; }
    bool Has(const std::string& field) const;
    bool GetBool(const std::string& field, bool fallback = false) const;
    /// A whole number (3 and 3.0 are fine, 2.5 is not).
    int GetInt(const std::string& field, int fallback = 0) const;
    float GetFloat(const std::string& field, float fallback = 0) const;
    /// The same, refused unless within the range of what the value sets (a duration from 0, ...).
    int GetInt(const std::string& field, int fallback, const NumberRange& range) const;
    float GetFloat(const std::string& field, float fallback, const NumberRange& range) const;
    std::string GetString(const std::string& field, const std::string& fallback = {}) const;
    Vec2 GetVec2(const std::string& field, Vec2 fallback = {}) const;
    Vec3 GetVec3(const std::string& field, Vec3 fallback = {}) const;
    Color GetColor(const std::string& field, Color fallback = Color::White()) const;
    std::vector<std::string> GetStringList(const std::string& field) const;
    /// The prototype of the template the field names; empty when the field is absent or null.
    ObjectHandle GetTemplate(const std::string& field) const;
    /// The asset of the kind the field names; null when the field is absent or null.
    std::shared_ptr<const void> GetAsset(const std::string& field, const std::string& kind) const;
    template <class T>
    AssetRef<T> GetAsset(const std::string& field) const {
        return std::static_pointer_cast<const T>(GetAsset(field, T::AssetTypeName));
    }
    /// A nested object; an empty view when the field is absent.
    ContentNode GetObject(const std::string& field) const;
    /// The objects of an array field, in order; empty when the field is absent.
    std::vector<ContentNode> GetList(const std::string& field) const;

    /// Stops loading with a problem of this node's field (for checks of the parse function).
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    const std::string& File() const;
    /// Where this object sits in the file, e.g. `Normal/EnemyWaveGroups[0]/Waves[2]`.
    const std::string& Path() const { return mPath; }

private:
    const void* Find(const std::string& field) const;
    template <class T>
    T ReadPlain(const std::string& field, FieldKind kind, T fallback, const NumberRange& range) const;
    std::string ChildPath(const std::string& segment) const;

    std::shared_ptr<Detail::ContentReadState> mState;
    const void* mJson = nullptr;
    std::size_t mVisit = 0;
    std::string mPath;
};

}  // namespace Brackenholt
