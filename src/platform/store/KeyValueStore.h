#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"

namespace Brackenholt {

/// The persistent key-value store: one typed value (int, float or string) per key. Reading
/// a key that is absent, or that holds another type, gives the default. Every write is
/// committed at once.
class KeyValueStore : public EngineService {
public:
    enum class ValueType { None, Int, Float, String };

    /// One stored value in text form: ints in decimal, floats in their shortest exact form,
    /// strings verbatim.
    struct Entry {
        std::string Key;
        ValueType Type = ValueType::None;
        std::string Text;
    };
    /// Called after a write has been committed; a deleted key comes with ValueType::None.
    using CommitObserver = std::function<void(const std::string& key, ValueType type, const std::string& valueText)>;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual ValueType TypeOf(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    /// Every key, in sorted order.
    virtual std::vector<std::string> Keys() const = 0;
    /// Every key with its type and value, in key order (for recordings and checks).
    virtual std::vector<Entry> SnapshotAll() const = 0;
    /// Replaces the observer of commits; an empty function removes it.
    virtual void SetCommitObserver(CommitObserver observer) = 0;

    /// Writes a value given in the text form of Entry; false, and nothing written, when the
    /// text is not a value of that type.
    bool SetFromText(const std::string& key, ValueType type, const std::string& text);

    /// The text forms of Entry.
    static std::string FormatInt(int value);
    static std::string FormatFloat(float value);
};

}  // namespace Brackenholt
