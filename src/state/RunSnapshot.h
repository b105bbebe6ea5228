#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Brackenholt {

class Engine;
class KeyValueStore;

/// A run in progress saved whole, so that a later process can go on from the same frame
/// after the page or the process was killed: the run values, the upgrades owned, and the
/// game scene's objects, clock and random source. Kept in the store as text under StoreKey.
class RunSnapshot {
public:
    static constexpr std::uint32_t FormatVersion = 2;
    static constexpr const char* StoreKey = "RunSnapshot";

    /// What the start screen needs to know of a stored run.
    enum class Refusal { None, Damaged, OtherVersion, StoreDisagrees };
    struct Offer {
        /// It can be continued.
        bool Usable = false;
        Refusal Refused = Refusal::None;
        /// Why not, in a line for the log; empty when there is no stored run at all.
        std::string Why;
        float Seconds = 0;
        int Level = 0;
        /// Coins in the store that the saved field still holds: the continued run earns them again without adding them.
        int Owed = 0;
    };

    /// The run of the engine as it stands now, in the store's text form.
    static std::string Capture(Engine& engine);
    /// A body in the envelope Capture puts it in (format, game version, check), as text.
    static std::string Wrap(std::string_view body);
    /// Whether `text` can be continued in this game with this store: the same format and
    /// game version, intact, and the store holding at least the coins the run was saved with
    /// and those it earned after (which the continued run owes, so none counts twice).
    static Offer Inspect(std::string_view text, const KeyValueStore* store);
    /// Sets the run values and loads the game scene; its objects are restored right after it
    /// is built. False with `error` when refused before anything changed; a fault found while
    /// restoring the objects ends in the start scene with the reason in LastRefusal().
    static bool Continue(Engine& engine, std::string_view text, std::string& error);
    /// Called right after a continued run's objects were restored, before its first frame.
    static std::function<void()> OnRestored;
    /// Milliseconds the last continue took, from the call to the restored objects (the game
    /// scene's own loading included).
    static double LastRestoreMilliseconds();
    /// Why the last continue was given up while restoring (empty when it was not).
    static const std::string& LastRefusal();
    static void ClearLastRefusal();
};

}  // namespace Brackenholt
