/*
 * Keeps the values in a sorted map of variants and announces changes through the base class's
 * Committed. The typed getters go through Find, which gives null both for an absent key and for a
 * value of another type, so both cases lead to the default. Setters change the map before they
 * call Committed, so an observer that reads the store back sees the new value.
 */
#include "platform/store/MemoryStore.h"

namespace Brackenholt {

namespace {

KeyValueStore::ValueType TypeOfValue(std::size_t index) {
    // ValueType has None at 0, so variant index 0 (int) becomes 1, Int, and index 2 (string)
    // becomes 3, String; reordering either list alone breaks this.
    return static_cast<KeyValueStore::ValueType>(index + 1);
}

std::string TextOf(const std::variant<int, float, std::string>& value) {
    if (auto* i = std::get_if<int>(&value)) return KeyValueStore::FormatInt(*i);
    if (auto* f = std::get_if<float>(&value)) return KeyValueStore::FormatFloat(*f);
    return std::get<std::string>(value);
}

}  // namespace

template <class T>
const T* MemoryStore::Find(const std::string& key) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float MemoryStore::GetFloat(const std::string& key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : defaultValue;
}

void MemoryStore::SetInt(const std::string& key, int value) {
    // Assigning replaces whatever the key held, so its type may change too.
    mValues[key] = value;
    Committed(key, ValueType::Int, FormatInt(value));
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    mValues[key] = value;
    Committed(key, ValueType::Float, FormatFloat(value));
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    mValues[key] = value;
    Committed(key, ValueType::String, value);
}

bool MemoryStore::HasKey(const std::string& key) const { return mValues.count(key) != 0; }

KeyValueStore::ValueType MemoryStore::TypeOf(const std::string& key) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? ValueType::None : TypeOfValue(it->second.index());
}

void MemoryStore::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing, so nobody is told.
    if (mValues.erase(key) != 0) Committed(key, ValueType::None, {});
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mValues.size());
    // std::map iterates in key order, which gives the sorted result.
    for (auto& pair : mValues) keys.push_back(pair.first);
    return keys;
}

std::vector<KeyValueStore::Entry> MemoryStore::SnapshotAll() const {
    std::vector<Entry> entries;
    entries.reserve(mValues.size());
    for (auto& [key, value] : mValues) entries.push_back(Entry{key, TypeOfValue(value.index()), TextOf(value)});
    return entries;
}

}  // namespace Brackenholt
