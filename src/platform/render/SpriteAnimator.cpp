/*
 * Plays sprite animations by moving a clock and writing the frame it selects into the object's
 * SpriteRenderer. Play picks the animation and rewinds the clock, Update moves the clock by scaled
 * frame time, and both end in ShowFrame, which does the writing. Names are compared folded, so
 * letter case does not matter.
 */
#include "platform/render/SpriteAnimator.h"

#include "platform/core/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(SpriteAnimator);

void SpriteAnimator::DeclareFields(FieldList<SpriteAnimator>& f) {
    f.Add("States", &SpriteAnimator::States)
        .Add("DefaultState", &SpriteAnimator::DefaultState)
        .Add("Speed", &SpriteAnimator::Speed).Within(-100, 100);
}

bool SpriteAnimator::Play(const std::string& state) {
    std::string key = AssetLibrary::Fold(state);
    // Returns before the clock is reset, so calling this each frame is harmless; a finished
    // one-shot is not restarted by its own name either.
    if (mCurrent && AssetLibrary::Fold(mCurrent->Name) == key) return true;
    std::shared_ptr<const SpriteAnimation> found;
    for (auto& s : States)
        if (s && AssetLibrary::Fold(s->Name) == key) found = s;
    // A world can exist without an engine, hence the test before the asset lookup.
    if (!found && GetWorld().HasEngine()) found = GetEngine().Assets().Get<SpriteAnimation>(state);
    if (!found) return false;
    mCurrent = std::move(found);
    mTime = 0;
    ShowFrame();
    return true;
}

const std::string& SpriteAnimator::CurrentState() const {
    static const std::string none;
    return mCurrent ? mCurrent->Name : none;
}

bool SpriteAnimator::IsPlaying(const std::string& state) const {
    return mCurrent && AssetLibrary::Fold(mCurrent->Name) == AssetLibrary::Fold(state);
}

bool SpriteAnimator::Finished() const { return mCurrent && !mCurrent->Loop && mTime >= mCurrent->Duration(); }

void SpriteAnimator::Start() {
    // A Play made before Start wins over DefaultState.
    if (!mCurrent && !DefaultState.empty()) Play(DefaultState);
}

void SpriteAnimator::Update() {
    if (!mCurrent) return;
    mTime += GetEngine().GetTime().DeltaTime() * Speed;
    ShowFrame();
}

SpriteRenderer* SpriteAnimator::Target() {
    if (!mRenderer) mRenderer = Object().GetComponent<SpriteRenderer>();
    return mRenderer;
}

void SpriteAnimator::ShowFrame() {
    SpriteRenderer* r = Target();
    // FrameAt gives 0 for an empty list too, so emptiness must be ruled out before indexing.
    if (!r || !mCurrent || mCurrent->Frames.empty()) return;
    r->Sprite = mCurrent->Frames[static_cast<std::size_t>(mCurrent->FrameAt(mTime))];
}

}  // namespace Brackenholt
