#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/SpriteAnimation.h"

namespace Brackenholt {

class SpriteRenderer;

/// Plays a named animation state on the SpriteRenderer of its object, advancing with the
/// scaled frame time (it stands still while the time scale is 0). A state is any
/// SpriteAnimation by name; those listed in States are looked up there first, and listing
/// them lets content loading check that they exist.
class SpriteAnimator : public Component {
public:
    std::vector<AssetRef<SpriteAnimation>> States;
    /// Played when the object starts; empty plays nothing until Play is called.
    std::string DefaultState;
    float Speed = 1;

    static void DeclareFields(FieldList<SpriteAnimator>& f);

    /// Starts the state from its first frame; the state already playing goes on undisturbed.
    /// Returns false (and changes nothing) when there is no animation of that name.
    bool Play(const std::string& state);
    /// The name of the state playing (empty before the first Play).
    const std::string& CurrentState() const;
    bool IsPlaying(const std::string& state) const;
    /// Seconds since the current state began.
    float StateTime() const { return mTime; }
    /// Whether a state that does not loop has shown its last frame for its full time.
    bool Finished() const;

    void Start() override;
    void Update() override;

private:
    SpriteRenderer* Target();
    void ShowFrame();

    std::shared_ptr<const SpriteAnimation> mCurrent;
    float mTime = 0;
    SpriteRenderer* mRenderer = nullptr;
};

}  // namespace Brackenholt
