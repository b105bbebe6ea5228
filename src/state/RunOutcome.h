#pragma once

namespace Brackenholt {

/// How the current run ended, if it has. A run ends once: the hero's death and the pass
/// test can both come true in one run (a slime kills the hero and is then destroyed), and
/// only the first of them may open its end screen.
class RunOutcome {
public:
    enum class Kind { None, GameOver, Passed };

    /// A new run has begun: no outcome yet.
    static void Begin() { mCurrent = Kind::None; }
    static Kind Current() { return mCurrent; }
    static bool Ended() { return mCurrent != Kind::None; }
    /// Ends the run with `outcome` unless it has already ended; says whether it did.
    static bool End(Kind outcome);

private:
    static Kind mCurrent;
};

}  // namespace Brackenholt
