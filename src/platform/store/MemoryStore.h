#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

/// The store held in memory only: for tests, headless runs and the fallbacks of the file
/// store. Every write counts as committed at once, or when its batch ends.
class MemoryStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    ValueType TypeOf(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::string> Keys() const override;
    std::vector<Entry> SnapshotAll() const override;

private:
    // The alternatives follow ValueType's order after None.
    using Value = std::variant<int, float, std::string>;
    template <class T>
    const T* Find(const std::string& key) const;

    std::map<std::string, Value, std::less<>> mValues;
};

}  // namespace Brackenholt
