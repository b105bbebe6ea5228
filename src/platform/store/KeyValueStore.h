#pragma once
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
};

}  // namespace Brackenholt
