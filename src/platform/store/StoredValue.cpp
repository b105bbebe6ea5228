/*
 * Reads one typed setting from a KeyValueStore and substitutes the caller's default when the
 * stored value can't be used. A null store, or a key of another type, yields the default silently;
 * only a value of the right type but out of range is reported to stderr.
 */
#include "platform/store/StoredValue.h"

#include <cmath>
#include <cstdio>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

namespace {

void SayRefused(const std::string& key, const std::string& value, const std::string& used) {
    std::fprintf(stderr, "stored value \"%s\" = %s is out of range; using %s and leaving the file as it is\n",
                 key.c_str(), value.c_str(), used.c_str());
}

}  // namespace

int StoredValue::Int(const KeyValueStore* store, const std::string& key, int defaultValue, int min, int max) {
    // A key held as Float is not converted here; it gets the default, as an absent one does.
    if (!store || store->TypeOf(key) != KeyValueStore::ValueType::Int) return defaultValue;
    int value = store->GetInt(key, defaultValue);
    if (value >= min && value <= max) return value;
    SayRefused(key, KeyValueStore::FormatInt(value), KeyValueStore::FormatInt(defaultValue));
    return defaultValue;
}

float StoredValue::Float(const KeyValueStore* store, const std::string& key, float defaultValue, float min, float max) {
    if (!store || store->TypeOf(key) != KeyValueStore::ValueType::Float) return defaultValue;
    float value = store->GetFloat(key, defaultValue);
    // With an infinite max, infinity would pass the comparisons, so finiteness is tested
    // separately.
    if (std::isfinite(value) && value >= min && value <= max) return value;
    SayRefused(key, KeyValueStore::FormatFloat(value), KeyValueStore::FormatFloat(defaultValue));
    return defaultValue;
}

}  // namespace Brackenholt
