// The sound player's rules on the recording backend: the repeat window, loops and their
// handles, unknown names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;
using Kind = SoundRecord::Kind;

// A clip folder of empty files: the recorder never reads them.
class ClipFolder {
public:
    explicit ClipFolder(const std::vector<std::string>& names, const std::string& extension = ".wav") {
        std::string pattern = (fs::temp_directory_path() / "brackenholt-sounds-XXXXXX").string();
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
        for (const std::string& name : names) std::ofstream(mPath / (name + extension));
    }
    ~ClipFolder() {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    std::string Path() const { return mPath.string(); }

private:
    fs::path mPath;
};

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() : mFolder({"Hit", "Coin", "Walk"}) {
        auto recorder = std::make_unique<RecordingAudio>(mTime);
        mRecorder = recorder.get();
        mPlayer = std::make_unique<ClipSoundPlayer>(std::move(recorder), mTime, mFolder.Path());
        mTime.BeginFrame(1.0f / 60, true);
    }
    void AdvanceTo(std::uint64_t frame) {
        while (mTime.FrameCount() < frame) mTime.BeginFrame(1.0f / 60, false);
    }

    ClipFolder mFolder;
    Time mTime;
    RecordingAudio* mRecorder = nullptr;
    std::unique_ptr<ClipSoundPlayer> mPlayer;
};

struct Request {
    std::uint64_t Frame;
    const char* Name;
    bool Plays;
};

// The window of 10 frames: inside it each name plays once; a request more than 10 frames
// after the window began opens a new one holding only that name.
const std::vector<Request> kRepeatRequests = {
    {0, "Hit", true},  // opens the window at 0
    {0, "Hit", false},
    {9, "Coin", true},  // a new name joins the window
    {10, "Hit", false},  // 10 frames after the window began: still inside
    {10, "Coin", false},
    {11, "Hit", true},   // 11 after: a new window holding only "Hit"
    {12, "Coin", true},  // not in the new window yet
    {12, "Hit", false},
    {21, "Coin", false},  // 10 after the window of 11
    {22, "Coin", true},   // opens the window of 22
    {22, "Hit", true},    // and "Hit" joins it
};

TEST_F(SoundPlayerTest, RepeatWindowAdmitsEachNameOncePerWindow) {
    mPlayer->SetRepeatMode(true);
    for (const Request& r : kRepeatRequests) {
        AdvanceTo(r.Frame);
        EXPECT_EQ(mPlayer->Play(r.Name), r.Plays) << r.Name << " at frame " << r.Frame;
    }
    // The recorder saw every request, refused ones included, at its frame.
    ASSERT_EQ(mRecorder->Records().size(), kRepeatRequests.size());
    for (std::size_t i = 0; i < kRepeatRequests.size(); ++i) {
        const SoundRecord& record = mRecorder->Records()[i];
        EXPECT_EQ(record.Frame, kRepeatRequests[i].Frame);
        EXPECT_EQ(record.Name, kRepeatRequests[i].Name);
        EXPECT_FALSE(record.Looped);
        EXPECT_EQ(record.What, kRepeatRequests[i].Plays ? Kind::Played : Kind::Refused) << "request " << i;
    }
}

TEST_F(SoundPlayerTest, DefaultModePlaysEveryRequestAndSwitchingOffRestoresIt) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(mPlayer->Play("Hit"));
    mPlayer->SetRepeatMode(true);
    EXPECT_TRUE(mPlayer->Play("Hit"));
    EXPECT_FALSE(mPlayer->Play("Hit"));
    mPlayer->SetRepeatMode(false);
    EXPECT_TRUE(mPlayer->Play("Hit"));
    EXPECT_EQ(mRecorder->PlayedNames(), std::vector<std::string>(5, "Hit"));
}

TEST_F(SoundPlayerTest, WindowLengthIsConfigurable) {
    mPlayer->SetRepeatMode(true, 3);
    EXPECT_TRUE(mPlayer->Play("Hit"));
    AdvanceTo(3);
    EXPECT_FALSE(mPlayer->Play("Hit"));
    AdvanceTo(4);
    EXPECT_TRUE(mPlayer->Play("Hit"));
}

TEST_F(SoundPlayerTest, LoopedHandleStopsItsChannel) {
    SoundHandle walk = mPlayer->PlayLoop("Walk");
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk.IsPlaying());
    EXPECT_EQ(mRecorder->ActiveChannels(), 1);
    AdvanceTo(5);
    walk.Stop();
    EXPECT_FALSE(walk);
    EXPECT_FALSE(walk.IsPlaying());
    EXPECT_EQ(mRecorder->ActiveChannels(), 0);
    walk.Stop();  // a second stop is harmless
    ASSERT_EQ(mRecorder->Records().size(), 2u);
    const SoundRecord& stop = mRecorder->Records()[1];
    EXPECT_EQ(stop.What, Kind::Stopped);
    EXPECT_EQ(stop.Name, "Walk");
    EXPECT_TRUE(stop.Looped);
    EXPECT_EQ(stop.Frame, 5u);
}

TEST_F(SoundPlayerTest, RefusedOrUnknownLoopGivesAnEmptyHandle) {
    mPlayer->SetRepeatMode(true);
    SoundHandle first = mPlayer->PlayLoop("Walk");
    SoundHandle refused = mPlayer->PlayLoop("Walk");
    SoundHandle unknown = mPlayer->PlayLoop("Run");
    EXPECT_TRUE(first);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.IsPlaying());
    EXPECT_FALSE(unknown);
    EXPECT_EQ(mRecorder->ActiveChannels(), 1);
    EXPECT_EQ(mRecorder->Records().back().What, Kind::Refused);
    EXPECT_TRUE(mRecorder->Records().back().Looped);
}

TEST_F(SoundPlayerTest, UnknownNamesDoNotPlayNorMoveTheWindow) {
    mPlayer->SetRepeatMode(true);
    EXPECT_FALSE(mPlayer->HasClip("Boom"));
    EXPECT_TRUE(mPlayer->Play("Hit"));  // window of 0
    AdvanceTo(11);
    EXPECT_FALSE(mPlayer->Play("Boom"));
    AdvanceTo(12);
    EXPECT_TRUE(mPlayer->Play("Hit"));  // window of 12
    AdvanceTo(22);
    // Had "Boom" opened a window at 11, this would be 11 frames past it and play.
    EXPECT_FALSE(mPlayer->Play("Hit"));
    EXPECT_EQ(mRecorder->PlayedNames(), (std::vector<std::string>{"Hit", "Hit"}));
}

TEST_F(SoundPlayerTest, NamesMatchWithoutRegardToCase) {
    EXPECT_TRUE(mPlayer->HasClip("hit"));
    mPlayer->SetRepeatMode(true);
    EXPECT_TRUE(mPlayer->Play("HIT"));
    EXPECT_FALSE(mPlayer->Play("Hit"));
    EXPECT_EQ(mPlayer->ClipNames(), (std::vector<std::string>{"Coin", "Hit", "Walk"}));
}

TEST_F(SoundPlayerTest, LoopEndsWithItsLastHandle) {
    {
        SoundHandle walk = mPlayer->PlayLoop("Walk");
        SoundHandle copy = walk;
        walk = SoundHandle();
        EXPECT_TRUE(copy.IsPlaying());
    }
    EXPECT_EQ(mRecorder->ActiveChannels(), 0);
    EXPECT_EQ(mRecorder->Records().back().What, Kind::Stopped);
}

// A headless soak plays for hours: the recorder keeps only its newest records, and a loop
// started before the oldest kept one still stops under its own name.
TEST_F(SoundPlayerTest, RecorderKeepsABoundedHistory) {
    SoundHandle walk = mPlayer->PlayLoop("Walk");
    for (std::size_t i = 0; i < RecordingAudio::kHistory + 5; ++i) {
        AdvanceTo(i + 1);
        mPlayer->Play(i % 2 ? "Hit" : "Coin");
    }
    walk.Stop();
    const auto& records = mRecorder->Records();
    ASSERT_EQ(records.size(), RecordingAudio::kHistory);
    EXPECT_EQ(records.back().What, Kind::Stopped);
    EXPECT_EQ(records.back().Name, "Walk");
    EXPECT_EQ(records.front().Frame, 7u);  // the loop and the plays of frames 1..6 were dropped
    EXPECT_EQ(mRecorder->ActiveChannels(), 0);
}

TEST(SoundPlayerLifetimeTest, HandleOutlivingThePlayerIsInert) {
    ClipFolder folder({"Walk"});
    Time time;
    auto player = std::make_unique<ClipSoundPlayer>(std::make_unique<RecordingAudio>(time), time, folder.Path());
    SoundHandle walk = player->PlayLoop("Walk");
    ASSERT_TRUE(walk.IsPlaying());
    player.reset();
    EXPECT_FALSE(walk.IsPlaying());
    walk.Stop();
}

TEST(SoundPlayerEngineTest, InstalledPlayerServesAsTheEnginesSoundPlayer) {
    ClipFolder content({});
    fs::create_directories(fs::path(content.Path()) / "sounds");
    std::ofstream(fs::path(content.Path()) / "sounds" / "Coin.wav");
    Engine engine;
    engine.SetContentDir(content.Path());
    ClipSoundPlayer* player = ClipSoundPlayer::Install(engine, std::make_unique<RecordingAudio>(engine.GetTime()));
    ASSERT_EQ(engine.Service<SoundPlayer>(), player);
    EXPECT_EQ(engine.Service<ClipSoundPlayer>(), player);
    player->SetRepeatMode(true);
    for (int frame = 0; frame < 12; ++frame) {
        engine.RunFrame(1.0f / 60);
        engine.Service<SoundPlayer>()->Play("Coin");
    }
    // Frames 0..11: the window of frame 0 refuses 1..10, frame 11 opens the next one.
    std::vector<std::uint64_t> played;
    for (const SoundRecord& r : player->BackendAs<RecordingAudio>()->Records())
        if (r.What == Kind::Played) played.push_back(r.Frame);
    EXPECT_EQ(played, (std::vector<std::uint64_t>{0, 11}));
}

// Remembers which file each clip id came from and which ids played.
class TakeRecorder : public RecordingAudio {
public:
    using RecordingAudio::RecordingAudio;
    int LoadClip(const std::string& name, const std::string& path) override {
        Files.push_back(fs::path(path).filename().string());
        return RecordingAudio::LoadClip(name, path);
    }
    void PlayOnce(int clip) override {
        PlayedFiles.push_back(Files[static_cast<std::size_t>(clip)]);
        RecordingAudio::PlayOnce(clip);
    }
    std::vector<std::string> Files;
    std::vector<std::string> PlayedFiles;
};

TEST(SoundPlayerTakesTest, TakesOfANamePlayInTurnAsThatOneName) {
    ClipFolder folder({"Hit", "Hit.3", "Hit.2", "Coin", "Ambient.1", "Hit.x", "Exp.2"});
    Time time;
    time.BeginFrame(1.0f / 60, true);
    auto recorder = std::make_unique<TakeRecorder>(time);
    TakeRecorder* log = recorder.get();
    ClipSoundPlayer player(std::move(recorder), time, folder.Path());
    // "Ambient.1" and "Hit.x" are names of their own: only a number from 2 up makes a take;
    // a take without its sound's own file is no sound.
    EXPECT_EQ(player.ClipNames(), (std::vector<std::string>{"Ambient.1", "Coin", "Hit", "Hit.x"}));
    EXPECT_EQ(player.Takes("hit"), 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(player.Play("Hit"));
    EXPECT_EQ(log->PlayedFiles, (std::vector<std::string>{"Hit.wav", "Hit.2.wav", "Hit.3.wav", "Hit.wav"}));
    EXPECT_EQ(log->PlayedNames(), std::vector<std::string>(4, "Hit"));
    // The repeat window knows the name, not the take.
    player.SetRepeatMode(true);
    EXPECT_TRUE(player.Play("Hit"));
    EXPECT_FALSE(player.Play("Hit"));
}

TEST(SoundPlayerMusicTest, OneTrackLoopsUntilAnotherOrAStopAndIsRecordedAsMusic) {
    ClipFolder clips({"Hit"});
    ClipFolder music({"Title", "Run"}, ".ogg");
    Time time;
    time.BeginFrame(1.0f / 60, true);
    auto recorder = std::make_unique<RecordingAudio>(time);
    RecordingAudio* log = recorder.get();
    ClipSoundPlayer player(std::move(recorder), time, clips.Path(), music.Path());
    player.SetRepeatMode(true);
    EXPECT_EQ(player.MusicNames(), (std::vector<std::string>{"Run", "Title"}));
    EXPECT_TRUE(player.HasMusic("RUN"));
    EXPECT_FALSE(player.HasClip("Run")) << "tracks are not sounds";
    EXPECT_TRUE(player.Play("Hit"));
    EXPECT_TRUE(player.PlayMusic("title"));  // the repeat window is for sounds only
    EXPECT_TRUE(player.PlayMusic("Title"));  // already playing: it goes on, nothing restarts
    EXPECT_FALSE(player.PlayMusic("Boss"));
    EXPECT_EQ(player.CurrentMusic(), "Title");
    EXPECT_TRUE(player.PlayMusic("Run"));
    player.StopMusic();
    player.StopMusic();
    EXPECT_EQ(player.CurrentMusic(), "");
    EXPECT_EQ(log->Music(), "");
    std::vector<std::pair<Kind, std::string>> seen;
    for (const SoundRecord& r : log->Records()) seen.emplace_back(r.What, r.Name);
    EXPECT_EQ(seen, (std::vector<std::pair<Kind, std::string>>{{Kind::Played, "Hit"},
                                                                {Kind::MusicStarted, "Title"},
                                                                {Kind::MusicStarted, "Run"},
                                                                {Kind::MusicStopped, "Run"}}));
    EXPECT_EQ(log->PlayedNames(), std::vector<std::string>{"Hit"}) << "a track is no sound's play";
}

TEST(SoundPlayerMusicTest, TracksThatArriveLaterPlayWhenAskedForBeforeAndNotOnceStopped) {
    ClipFolder music({"Title"}, ".ogg");
    Time time;
    time.BeginFrame(1.0f / 60, true);
    auto recorder = std::make_unique<RecordingAudio>(time);
    RecordingAudio* log = recorder.get();
    ClipSoundPlayer player(std::move(recorder), time, "", music.Path());
    EXPECT_TRUE(player.PlayMusic("Title"));
    EXPECT_FALSE(player.PlayMusic("Run"));  // not there yet: Title goes on, Run is still wanted
    EXPECT_EQ(player.CurrentMusic(), "Title");

    std::ofstream(fs::path(music.Path()) / "Run.ogg");
    std::ofstream(fs::path(music.Path()) / "Boss.ogg");
    player.LoadArrivedMusic();
    EXPECT_EQ(player.MusicNames(), (std::vector<std::string>{"Boss", "Run", "Title"}));
    EXPECT_EQ(player.CurrentMusic(), "Run");
    player.LoadArrivedMusic();  // nothing new: no track loads twice, nothing restarts

    player.StopMusic();
    player.LoadArrivedMusic();
    EXPECT_EQ(player.CurrentMusic(), "") << "a stop also forgets the track asked for";
    std::vector<std::pair<Kind, std::string>> seen;
    for (const SoundRecord& r : log->Records()) seen.emplace_back(r.What, r.Name);
    EXPECT_EQ(seen, (std::vector<std::pair<Kind, std::string>>{
                        {Kind::MusicStarted, "Title"}, {Kind::MusicStarted, "Run"}, {Kind::MusicStopped, "Run"}}));
}

}  // namespace
}  // namespace Brackenholt
