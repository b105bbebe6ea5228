/*
 * Loads a folder's WAV files into a backend and plays them by name. The constructor fills a map
 * from lower-case name to clip id, which does not change afterwards. Play and PlayLoop both pass
 * through Admit, which looks the name up and, in repeat mode, asks the repeat window with the
 * current frame. A loop's handle holds a LoopChannel that refers to the backend only weakly, so
 * handles and player may be destroyed in either order.
 */
#include "platform/audio/ClipSoundPlayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

// The detour through unsigned char matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Folded(const std::string& name) {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Stops its loop when asked or when the last handle lets go; after the backend is gone there
// is nothing left to stop.
class LoopChannel : public SoundChannel {
public:
    LoopChannel(std::weak_ptr<AudioBackend> backend, int channel) : mBackend(std::move(backend)), mChannel(channel) {}
    ~LoopChannel() override { Stop(); }
    // A copy's destructor would stop the channel while the original handle still wanted it.
    LoopChannel(const LoopChannel&) = delete;
    LoopChannel& operator=(const LoopChannel&) = delete;

    void Stop() override {
        // The destructor calls this again after an explicit Stop; without the flag it could
        // silence another sound that has since been given the channel.
        if (mStopped) return;
        mStopped = true;
        if (auto backend = mBackend.lock()) backend->StopChannel(mChannel);
    }
    // Once stopped the mixer may give the channel to another sound, so never ask it again.
    bool IsPlaying() const override {
        auto backend = mBackend.lock();
        return !mStopped && backend && backend->IsChannelPlaying(mChannel);
    }

private:
    std::weak_ptr<AudioBackend> mBackend;
    int mChannel;
    bool mStopped = false;
};

}  // namespace

ClipSoundPlayer::ClipSoundPlayer(std::unique_ptr<AudioBackend> backend, const Time& time,
                                 const std::string& clipFolder)
    : mBackend(std::move(backend)), mTime(time) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    // The error_code overloads keep a missing folder from throwing: the error is set and the loop
    // body never runs.
    for (fs::directory_iterator it(clipFolder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && Folded(it->path().extension().string()) == ".wav") files.push_back(it->path());
    // Directory order is unspecified; sorting makes load order, and the winner among names
    // differing only in case, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        const int id = mBackend->LoadClip(name, file.string());
        // The later file wins when two names fold alike. A clip that failed to load is left out,
        // so requests for it are refused as unknown.
        if (id >= 0) mClips[Folded(name)] = Clip{name, id};
    }
}

ClipSoundPlayer* ClipSoundPlayer::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    // The player keeps a reference to the engine's time and must not be used after the engine is
    // gone.
    auto* player = engine.AddService(
        std::make_unique<ClipSoundPlayer>(std::move(backend), engine.GetTime(), ClipFolderOf(engine.ContentDir())));
    engine.ExposeService<SoundPlayer>(player);
    return player;
}

std::string ClipSoundPlayer::ClipFolderOf(const std::string& contentDir) {
    return (std::filesystem::path(contentDir) / "sounds").string();
}

// Returns a pointer into mClips, or null after telling the backend of the refusal. The window is
// given the folded key, so "Coin" and "coin" share one window.
const ClipSoundPlayer::Clip* ClipSoundPlayer::Admit(const std::string& name, bool looped) {
    auto found = mClips.find(Folded(name));
    // Unknown names never touch the window: a typo must not shift when windows begin.
    bool admitted = found != mClips.end() && (!mWindow || mWindow->Admit(found->first, mTime.FrameCount()));
    if (!admitted) {
        mBackend->NoteRefused(name, looped);
        return nullptr;
    }
    return &found->second;
}

// True means the request was admitted; PlayOnce reports nothing back.
bool ClipSoundPlayer::Play(const std::string& name) {
    const Clip* clip = Admit(name, false);
    if (clip) mBackend->PlayOnce(clip->Id);
    return clip != nullptr;
}

SoundHandle ClipSoundPlayer::PlayLoop(const std::string& name) {
    const Clip* clip = Admit(name, true);
    if (!clip) return {};
    const int channel = mBackend->PlayLooped(clip->Id);
    // No free channel also gives an empty handle, but by then the window has been asked and
    // NoteRefused is not called.
    if (channel < 0) return {};
    return SoundHandle(std::make_shared<LoopChannel>(mBackend, channel));
}

void ClipSoundPlayer::SetRepeatMode(bool on, int windowFrames) {
    if (on) {
        // Turning the mode on again starts a new window and forgets what the old one had admitted.
        mWindow.emplace(windowFrames);
    } else {
        mWindow.reset();
    }
}

bool ClipSoundPlayer::HasClip(const std::string& name) const { return mClips.count(Folded(name)) > 0; }

std::vector<std::string> ClipSoundPlayer::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mClips) names.push_back(entry.second.Name);
    // The map is ordered by folded name, which differs from the order of the spellings: "apple"
    // precedes "Zap" there, but "Zap" comes first here.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Brackenholt
