#pragma once
// Private to the engine layer: the executable asks RunCapture for the run's hash.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/app/RunFingerprint.h is private to the engine layer (src/platform)"
#endif
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

class Engine;

/// A hash of what a run did: its seed, frames and object count, the game's sections of the
/// report and every store write with its frame. Timings, paths and draw counts stay out, so
/// that every build of the same run, desktop or browser, gives the same hash; a change in the
/// game's behaviour, or drift between compilers and libraries, gives another.
class RunFingerprint : public EngineService {
public:
    static constexpr int Order = ServiceOrder::RunFingerprint;
    using SectionWriter = std::function<std::string()>;

    RunFingerprint(Engine& engine, std::uint64_t seed) : mEngine(engine), mSeed(seed) {}

    /// A section of the report that is game state: its JSON text, read when hashing.
    void AddSection(std::string name, SectionWriter writer);
    /// Feed it every committed store write.
    void OnCommit(const std::string& key, KeyValueStore::ValueType type, const std::string& text);

    /// What is hashed: canonical JSON (sorted keys, numbers re-printed), so that spacing and
    /// the order of sections do not count.
    std::string Text() const;
    /// FNV-1a of Text(), as 16 hex digits.
    std::string Hash() const;

private:
    struct Write {
        std::uint64_t Frame;
        std::string Key;
        KeyValueStore::ValueType Type;
        std::string Text;
    };
    Engine& mEngine;
    std::uint64_t mSeed;
    std::vector<std::pair<std::string, SectionWriter>> mSections;
    std::vector<Write> mWrites;
};

}  // namespace Brackenholt
