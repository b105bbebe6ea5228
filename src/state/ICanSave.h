#pragma once

namespace Brackenholt {

/// A system that can store and restore its own state.
class ICanSave {
public:
    virtual ~ICanSave() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
};

}  // namespace Brackenholt
