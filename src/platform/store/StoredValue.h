#pragma once
#include <string>

namespace Brackenholt {

class KeyValueStore;

/// Reads of stored values that a player's file may hold out of range (edited by hand,
/// written by a faulty build). A value outside its sound range counts as absent: the
/// default is used, one line says so, and the file is left as it is for the player to
/// put right.
class StoredValue {
public:
    static int Int(const KeyValueStore* store, const std::string& key, int defaultValue, int min, int max);
    /// Also refuses a value that is not finite.
    static float Float(const KeyValueStore* store, const std::string& key, float defaultValue, float min, float max);
};

}  // namespace Brackenholt
