/*
 * Loads sound and music files into the backend and plays them by name. Clips and tracks are kept
 * under lower-case names, so lookups ignore case. Play and PlayLoop both pass through Admit, which
 * finds the clip and asks the repeat window if one is set, and then take the next clip id from
 * NextTake. Music goes its own way: mMusic is the track started last and mWantedMusic the one
 * asked for, and the two differ while a wanted track has not arrived.
 */
#include "platform/audio/ClipSoundPlayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

std::string Folded(const std::string& name) {
    std::string out = name;
    // The cast is needed because std::tolower is undefined for negative values, which bytes above
    // 127 have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Stops its loop when asked or when the last handle lets go; after the backend is gone there
// is nothing left to stop.
class LoopChannel : public SoundChannel {
public:
    LoopChannel(std::weak_ptr<AudioBackend> backend, int channel) : mBackend(std::move(backend)), mChannel(channel) {}
    ~LoopChannel() override { Stop(); }
    LoopChannel(const LoopChannel&) = delete;
    LoopChannel& operator=(const LoopChannel&) = delete;

    void Stop() override {
        // Without this the destructor would stop the channel a second time after an explicit Stop,
        // when it may already carry another sound.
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


// "Hit.3" is the third take of "Hit"; a plain name is its first.
std::pair<std::string, int> TakeOf(const std::string& stem) {
    const std::size_t dot = stem.rfind('.');
    // The suffix may have one or two digits: "Hit.12" is take 12 of "Hit", while "Hit.123", ".5"
    // and "Hit." are whole names. This also keeps the number below 100, so it cannot overflow.
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size() || stem.size() - dot > 3) return {stem, 1};
    int take = 0;
    for (std::size_t i = dot + 1; i < stem.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(stem[i]))) return {stem, 1};
        take = take * 10 + (stem[i] - '0');
    }
    // "Hit.0" and "Hit.1" are therefore sounds of their own, not takes of "Hit".
    if (take < 2) return {stem, 1};
    return {stem.substr(0, dot), take};
}

std::vector<std::filesystem::path> FilesWithExtension(const std::string& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    // With an error code a missing folder gives an empty list instead of an exception.
    std::error_code error;
    std::vector<fs::path> files;
    if (folder.empty()) return files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && Folded(it->path().extension().string()) == extension) files.push_back(it->path());
    // Directory order is unspecified; sorting makes the result the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

ClipSoundPlayer::ClipSoundPlayer(std::unique_ptr<AudioBackend> backend, const Time& time,
                                 const std::string& clipFolder, const std::string& musicFolder)
    : mBackend(std::move(backend)), mTime(time), mMusicFolder(musicFolder) {
    LoadClips(clipFolder);
    LoadMusic(musicFolder);
}

void ClipSoundPlayer::LoadClips(const std::string& folder) {
    struct Take {
        std::string Name;
        int Number;
        std::filesystem::path File;
    };
    std::vector<Take> takes;
    std::vector<std::filesystem::path> files = FilesWithExtension(folder, ".ogg");
    for (const auto& wav : FilesWithExtension(folder, ".wav")) files.push_back(wav);
    for (const auto& file : files) {
        auto [name, number] = TakeOf(file.stem().string());
        takes.push_back(Take{name, number, file});
    }
    // Takes sort by number, so "Coin.2" comes before "Coin.10", which file name order would turn
    // round. Take 1 must also come first, because the loop below skips later takes of a sound not
    // yet in mClips.
    std::sort(takes.begin(), takes.end(), [](const Take& a, const Take& b) {
        return Folded(a.Name) != Folded(b.Name) ? Folded(a.Name) < Folded(b.Name) : a.Number < b.Number;
    });
    for (const Take& take : takes) {
        // Extra takes without the sound's own file are no sound: "Coin" is Coin.ogg.
        if (take.Number > 1 && !mClips.count(Folded(take.Name))) continue;
        const int id = mBackend->LoadClip(take.Name, take.File.string());
        // Skipped before the map entry is made, so every Clip in mClips has at least one take,
        // which NextTake relies on. If the first take fails to load, the later ones are skipped
        // too.
        if (id < 0) continue;
        Clip& clip = mClips[Folded(take.Name)];
        if (clip.Takes.empty()) clip.Name = take.Name;
        clip.Takes.push_back(id);
    }
}

void ClipSoundPlayer::LoadMusic(const std::string& folder) {
    for (const auto& file : FilesWithExtension(folder, ".ogg")) {
        const std::string name = file.stem().string();
        // Lets LoadArrivedMusic scan the same folder again without loading a track twice. A track
        // that failed to load is not stored, so it is tried again then.
        if (mTracks.count(Folded(name))) continue;
        const int id = mBackend->LoadMusic(name, file.string());
        if (id >= 0) mTracks[Folded(name)] = {name, id};
    }
}

ClipSoundPlayer* ClipSoundPlayer::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    auto* player = engine.AddService(std::make_unique<ClipSoundPlayer>(
        std::move(backend), engine.GetTime(), ClipFolderOf(engine.ContentDir()), MusicFolderOf(engine.ContentDir())));
    engine.ExposeService<SoundPlayer>(player);
    return player;
}

std::string ClipSoundPlayer::ClipFolderOf(const std::string& contentDir) {
    return (std::filesystem::path(contentDir) / "sounds").string();
}

std::string ClipSoundPlayer::MusicFolderOf(const std::string& contentDir) {
    return (std::filesystem::path(contentDir) / "music").string();
}

ClipSoundPlayer::Clip* ClipSoundPlayer::Admit(const std::string& name, bool looped) {
    // The window is asked with the folded key, so "Coin" and "coin" count as one sound. With no
    // window set, every known name is admitted.
    auto found = mClips.find(Folded(name));
    // Unknown names never touch the window: a typo must not shift when windows begin.
    bool admitted = found != mClips.end() && (!mWindow || mWindow->Admit(found->first, mTime.FrameCount()));
    if (!admitted) {
        mBackend->NoteRefused(name, looped);
        return nullptr;
    }
    return &found->second;
}

// In turn rather than at random: the game's one random source must not hear the sound.
int ClipSoundPlayer::NextTake(Clip& clip) {
    const int id = clip.Takes[clip.Next];
    // Three takes play as 0, 1, 2, 0. The modulo is never by zero, since a clip is stored only
    // with a loaded take.
    clip.Next = (clip.Next + 1) % clip.Takes.size();
    return id;
}

bool ClipSoundPlayer::Play(const std::string& name) {
    Clip* clip = Admit(name, false);
    if (clip) mBackend->PlayOnce(NextTake(*clip));
    // True means the request was admitted; PlayOnce reports nothing back.
    return clip != nullptr;
}

SoundHandle ClipSoundPlayer::PlayLoop(const std::string& name) {
    Clip* clip = Admit(name, true);
    if (!clip) return {};
    const int channel = mBackend->PlayLooped(NextTake(*clip));
    // An empty handle can thus mean a refused name or no free channel. The take has moved on in
    // either case where the name was admitted.
    if (channel < 0) return {};
    return SoundHandle(std::make_shared<LoopChannel>(mBackend, channel));
}

void ClipSoundPlayer::SetRepeatMode(bool on, int windowFrames) {
    if (on) {
        // Replaces a window already in place, so turning the mode on again starts afresh.
        mWindow.emplace(windowFrames);
    } else {
        mWindow.reset();
    }
}

bool ClipSoundPlayer::HasClip(const std::string& name) const { return mClips.count(Folded(name)) > 0; }

int ClipSoundPlayer::Takes(const std::string& name) const {
    auto found = mClips.find(Folded(name));
    return found == mClips.end() ? 0 : static_cast<int>(found->second.Takes.size());
}

bool ClipSoundPlayer::PlayMusic(const std::string& name) {
    // Noted before the lookup, so that a track not loaded yet is remembered for LoadArrivedMusic.
    // The track now playing goes on meanwhile.
    mWantedMusic = name;
    auto found = mTracks.find(Folded(name));
    if (found == mTracks.end()) return false;
    // Asking again for the current track does not restart it.
    if (mMusic == found->second.first) return true;
    mMusic = found->second.first;
    mBackend->PlayMusic(found->second.second);
    return true;
}

bool ClipSoundPlayer::HasMusic(const std::string& name) const { return mTracks.count(Folded(name)) > 0; }

void ClipSoundPlayer::LoadArrivedMusic() {
    LoadMusic(mMusicFolder);
    // If "Menu" plays and "theme" was asked for too early, the names differ and "theme" starts
    // once loaded. If it is still missing, PlayMusic fails and the wish stays for the next call.
    if (!mWantedMusic.empty() && Folded(mMusic) != Folded(mWantedMusic)) PlayMusic(mWantedMusic);
}

void ClipSoundPlayer::StopMusic() {
    // Cleared before the early return, or a track still to arrive would start after the music was
    // stopped.
    mWantedMusic.clear();
    if (mMusic.empty()) return;
    mMusic.clear();
    mBackend->StopMusic();
}

std::vector<std::string> ClipSoundPlayer::MusicNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mTracks) names.push_back(entry.second.first);
    // The map runs in lower-case order, but the result is sorted as spelled, with capitals first:
    // "Zoo" before "ant".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ClipSoundPlayer::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mClips) names.push_back(entry.second.Name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Brackenholt
