#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/RepeatWindow.h"
#include "platform/audio/SoundPlayer.h"

namespace Brackenholt {

class Engine;
class Time;

/// The sound player of the game: the clips of one folder, played by name on a backend, with
/// the frame of each request taken from the engine's time. Clips are Ogg Vorbis or WAV files.
/// A name with several takes (<Name>.ogg, <Name>.2.ogg, ...) plays them in turn, so a sound heard many times a second
/// does not repeat one sample. Music tracks are the <Name>.ogg files of a second folder.
class ClipSoundPlayer : public SoundPlayer {
public:
    /// Loads every <Name>.ogg or .wav in `clipFolder` and every <Name>.ogg in `musicFolder` through
    /// `backend`; a missing folder gives none.
    ClipSoundPlayer(std::unique_ptr<AudioBackend> backend, const Time& time, const std::string& clipFolder,
                    const std::string& musicFolder = "");

    /// Adds a player over the engine's content sounds to `engine`, also as its SoundPlayer.
    static ClipSoundPlayer* Install(Engine& engine, std::unique_ptr<AudioBackend> backend);
    /// The folder of clips inside a content folder.
    static std::string ClipFolderOf(const std::string& contentDir);
    static std::string MusicFolderOf(const std::string& contentDir);

    bool Play(const std::string& name) override;
    [[nodiscard]] SoundHandle PlayLoop(const std::string& name) override;
    void SetRepeatMode(bool on, int windowFrames = kDefaultWindowFrames) override;
    /// Names are matched without regard to letter case.
    bool HasClip(const std::string& name) const override;
    /// The loaded clips' names as their files spell them, sorted.
    std::vector<std::string> ClipNames() const;
    int LoopingChannels() const override { return mBackend->LoopingChannels(); }
    bool PlayMusic(const std::string& name) override;
    void StopMusic() override;
    std::string CurrentMusic() const override { return mMusic; }
    bool HasMusic(const std::string& name) const override;
    /// The loaded tracks' names, sorted.
    std::vector<std::string> MusicNames() const;
    /// Loads the tracks that came into the music folder since (the browser fetches them after
    /// the first frame) and starts the one last asked for if it was missing until now.
    void LoadArrivedMusic();
    /// How many takes the sound has (0 when unknown).
    int Takes(const std::string& name) const;

    AudioBackend& Backend() { return *mBackend; }
    /// The backend as its concrete type (a test's recorder), or null.
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(mBackend.get());
    }

private:
    struct Clip {
        std::string Name;
        std::vector<int> Takes;  // clip ids, in take order
        std::size_t Next = 0;
    };
    void LoadClips(const std::string& folder);
    void LoadMusic(const std::string& folder);
    int NextTake(Clip& clip);
    Clip* Admit(const std::string& name, bool looped);

    // Shared so that a handle that outlives the player can tell the backend is gone.
    std::shared_ptr<AudioBackend> mBackend;
    const Time& mTime;
    std::map<std::string, Clip> mClips;  // by lower-case name
    std::optional<RepeatWindow> mWindow;
    std::map<std::string, std::pair<std::string, int>> mTracks;  // by lower-case name: name, id
    std::string mMusic;
    std::string mMusicFolder;
    std::string mWantedMusic;  // asked for by PlayMusic, playing or still to arrive
};

}  // namespace Brackenholt
