#pragma once

namespace Brackenholt {

class GameObject;

/// What a killed enemy leaves: at most one pickup at its position (a chest, and nothing else,
/// when asked for one); at most one heart, bomb and magnet lie at a time.
class DropTable {
public:
    static constexpr float HeartPercent = 0.1f;
    static constexpr float MagnetPercent = 0.1f;

    static void Drop(GameObject& enemy, bool treasureChest);
};

}  // namespace Brackenholt
