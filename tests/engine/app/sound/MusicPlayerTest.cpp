/*
 * Checks how a music player turns requests for tracks and playlists into calls on its output, and
 * how it reacts when a track ends. The Music tests drive it through FakeOutput, which records what
 * is asked of it and reports a track's end through the stop callback, the same path an explicit
 * Stop takes. A playlist moves on inside that callback, so calling End steps through it without
 * audio or waiting. The last fixture runs the player on the platform's stream with a real encoded
 * file, where notices arrive through s3eCallbacksProcess.
 */
#include "engine/app/sound/MusicPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Random.h"
#include "engine/session/GameSession.h"
#include "platform/s3eAudio.h"
#include "platform/s3eFile.h"
#include "tests/engine/app/support/OggEncoder.h"
#include "tests/platform/s3eMediaTestEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using namespace Vesk;

// The music stream as the player sees it, with the track end under the
// test's control.
struct FakeOutput : MusicOutput {
    std::vector<std::string> plays;  // "file" or "mem:<size>", in order
    std::vector<uint32_t> repeats;
    // File names that Play turns down, leaving status and the recorded plays as they were.
    std::vector<std::string> failing;
    // 0 is stopped, 1 playing and 2 paused, the one value for which Resume succeeds.
    int32_t status = 0;
    int32_t volume = -1;
    int stops = 0, resumes = 0, errorsFetched = 0;
    StopCallback callback = nullptr;
    void* user = nullptr;

    bool Play(const char* fileName, uint32_t repeatCount) override
    {
        std::string name = fileName ? fileName : "<null>";
        for (const auto& f : failing)
            if (f == name) return false;
        if (name.empty()) return false;  // as the platform: nothing to open
        plays.push_back(name);
        repeats.push_back(repeatCount);
        status = 1;
        return true;
    }
    bool PlayFromBuffer(void*, uint32_t size, uint32_t repeatCount) override
    {
        // The size is enough to tell a memory track from a file: 64 bytes are recorded as
        // "mem:64".
        plays.push_back("mem:" + std::to_string(size));
        repeats.push_back(repeatCount);
        status = 1;
        return true;
    }
    // The callback runs before this returns, so the player has to mark the stop before it calls
    // here, or it would take the notice for a natural end and play the next track.
    void Stop() override
    {
        ++stops;
        status = 0;
        End();  // the platform tells of a stopped track at once
    }
    bool Resume() override
    {
        ++resumes;
        return status == 2;
    }
    int32_t GetStatus() override { return status; }
    void SetVolume(int32_t v) override { volume = v; }
    int32_t GetError() override { return ++errorsFetched, 6; }
    void RegisterStop(StopCallback cb, void* u) override
    {
        callback = cb;
        user = u;
    }
    void UnRegisterStop(StopCallback) override { callback = nullptr; }
    // The current track ran out.
    void End()
    {
        // Status drops to stopped before the callback, because the callback may call Play, which
        // sets it to 1; the other order would overwrite that.
        status = 0;
        if (callback) callback(nullptr, user);
    }
};

std::vector<String> Tracks(std::initializer_list<const char*> names)
{
    std::vector<String> out;
    for (const char* n : names) out.emplace_back(n);
    return out;
}

class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_player = std::make_unique<MusicPlayer>(&m_output);
        m_player->SetRandom(&m_random);
    }
    // The output and the generator are declared before the player so that they outlive it: members
    // are destroyed in reverse order, and the player works through pointers to both.
    FakeOutput m_output;
    Random m_random{12345};
    std::unique_ptr<MusicPlayer> m_player;
};

TEST_F(Music, TrackAlreadyPlayingIsNotRestartedAndFailuresKeepTheCurrentOne)
{
    EXPECT_TRUE(m_player->PlayTrack("menu.ogg", 0));
    EXPECT_TRUE(m_player->PlayTrackNow("menu.ogg", 0));
    EXPECT_EQ(std::vector<std::string>{"menu.ogg"}, m_output.plays);
    EXPECT_EQ(std::vector<uint32_t>{0}, m_output.repeats);

    m_output.failing = {"broken.ogg"};
    EXPECT_FALSE(m_player->PlayTrack("broken.ogg", 0));
    EXPECT_EQ(1, m_output.errorsFetched);
    EXPECT_STREQ("menu.ogg", m_player->GetCurrentTrack().CStr());

    // Once it has stopped, asking again starts it again.
    m_output.status = 0;
    // The name alone doesn't make a track count as playing; the output's status has to agree.
    EXPECT_TRUE(m_player->PlayTrack("menu.ogg", 1));
    EXPECT_EQ(2u, m_output.plays.size());

    const char bytes[64] = {};
    m_player->AddMemoryTrack("held.ogg", bytes, sizeof bytes);
    EXPECT_TRUE(m_player->PlayTrack("held.ogg", 0));
    EXPECT_EQ("mem:64", m_output.plays.back());
    EXPECT_STREQ("held.ogg", m_player->GetCurrentTrack().CStr());
}

TEST_F(Music, VolumeIsScaledTo256)
{
    // The product is cut, not rounded: 0.999 * 256 is about 255.7 and gives 255.
    struct Case {
        float volume;
        int32_t expected;
    } cases[] = {{0.5f, 128}, {1.0f, 256}, {0.0f, 0}, {0.999f, 255}};
    for (const Case& c : cases) {
        m_player->SetVolume(c.volume);
        EXPECT_EQ(c.expected, m_output.volume) << c.volume;
    }
}

TEST_F(Music, PlaylistOrders)
{
    struct Case {
        int32_t order;
        std::vector<std::string> expected;  // the first track, then one per end
    } cases[] = {
        {kPlayOnce, {"a", "b", "c"}},            // then over: nothing more plays
        {kPlayRepeatTrack, {"a", "a", "a", "a"}},
        {kPlayLoop, {"a", "b", "c", "a", "b"}},
    };
    for (const Case& c : cases) {
        FakeOutput output;
        MusicPlayer player(&output);
        player.SetRandom(&m_random);
        player.AddPlaylist("list", c.order, Tracks({"a", "b", "c"}));
        player.PlayPlaylist("list");
        // The once-through list asks for nothing after its last track.
        for (size_t i = 0; i < c.expected.size(); ++i) output.End();
        // One End per expected track makes one play too many in the endless orders: the loop
        // expects 5, gets 6 and is cut to 5. The min covers the once-through list, which stops at
        // 3 and must not be read past its end.
        std::vector<std::string> played(output.plays.begin(),
                                        output.plays.begin() + std::min(output.plays.size(), c.expected.size()));
        EXPECT_EQ(c.expected, played) << c.order;
        if (c.order == kPlayOnce) {
            EXPECT_EQ(3u, output.plays.size());
            EXPECT_EQ(0u, player.GetCurrentPlaylist()->GetCurrent()) << "back at the start";
        }
        // Each list entry is requested with a count of 1, so its end reaches the player and the
        // list can move on.
        for (uint32_t repeat : output.repeats) EXPECT_EQ(1u, repeat);
    }
}

TEST_F(Music, ShuffleCyclesCoverEveryTrackAndAnyTrackCanComeNext)
{
    const std::vector<std::string> names = {"t0", "t1", "t2", "t3"};
    std::map<std::string, int> secondPicks;  // the choice among three unplayed tracks
    // Fixed seeds make the outcome the same on each run, and 60 of them give every track ample
    // chance to turn up second.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        FakeOutput output;
        Random random(seed);
        MusicPlayer player(&output);
        player.SetRandom(&random);
        player.AddPlaylist("shuffle", kPlayShuffle, Tracks({"t0", "t1", "t2", "t3"}));
        player.PlayPlaylist("shuffle");
        // The first track plus 11 ends make 12 plays, which is three full cycles of four.
        for (int i = 0; i < 11; ++i) output.End();
        ASSERT_EQ(12u, output.plays.size());
        for (int cycle = 0; cycle < 3; ++cycle) {
            // Sorting drops the order, so a cycle passes only if it holds each of the four names
            // exactly once; cycle 1 covers plays 4 to 7.
            std::vector<std::string> heard(output.plays.begin() + cycle * 4, output.plays.begin() + cycle * 4 + 4);
            std::sort(heard.begin(), heard.end());
            EXPECT_EQ(names, heard) << "seed " << seed << " cycle " << cycle;
        }
        ++secondPicks[output.plays[1]];
    }
    for (const auto& name : names) EXPECT_GT(secondPicks[name], 0) << name << " was never chosen";

    // With a single track the shuffle has nothing else to pick, so a new cycle must be allowed to
    // repeat it.
    FakeOutput single;
    MusicPlayer player(&single);
    player.SetRandom(&m_random);
    player.AddPlaylist("one", kPlayShuffle, Tracks({"only"}));
    player.PlayPlaylist("one");
    single.End();
    single.End();
    EXPECT_EQ((std::vector<std::string>{"only", "only", "only"}), single.plays);
}

TEST_F(Music, StopKeepsThePlaylistFromAdvancingOnce)
{
    int ended = 0;
    m_player->AddEndListener([](void* user) { ++*static_cast<int*>(user); }, &ended);
    m_player->AddPlaylist("loop", kPlayLoop, Tracks({"a", "b"}));
    m_player->PlayPlaylist("loop");
    // Stop brings the end notice at once: the listener is told, but the player's stop flag holds
    // the list on "a". The next End finds the flag clear and plays "b".
    m_player->Stop();
    EXPECT_EQ(1, ended);
    EXPECT_EQ(std::vector<std::string>{"a"}, m_output.plays);
    EXPECT_FALSE(m_player->IsStopped()) << "the flag is clear again after the notice";
    m_output.End();
    EXPECT_EQ(2, ended);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), m_output.plays);
}

TEST_F(Music, CurrentPlaylistResumesAndUnknownNamesAreIgnored)
{
    m_player->AddPlaylist("menu", kPlayLoop, Tracks({"a", "b"}));
    m_player->PlayPlaylist("menu");
    m_output.status = 2;  // paused
    // Asking for the current list while it is paused goes to Resume; its success means no new
    // play, so the count stays at 1.
    m_player->PlayPlaylist("menu");
    EXPECT_EQ(1, m_output.resumes);
    EXPECT_EQ(1u, m_output.plays.size());
    m_player->PlayPlaylist("nothing");
    EXPECT_EQ(1u, m_output.plays.size());
    EXPECT_EQ("menu", std::string(m_player->GetCurrentPlaylist()->GetName().CStr()));
}

TEST_F(Music, PlaylistAskedDuringAReplayStartsWhenItEnds)
{
    bool replaying = true;
    m_player->SetReplayCheck([&] { return replaying; });
    m_player->AddPlaylist("game", kPlayLoop, Tracks({"g1", "g2"}));
    m_player->PlayPlaylist("game");
    EXPECT_TRUE(m_output.plays.empty());
    EXPECT_STREQ("game", m_player->GetPendingPlaylist().CStr());
    replaying = false;
    m_player->PlayPendingPlaylist();
    EXPECT_EQ(std::vector<std::string>{"g1"}, m_output.plays);
    EXPECT_TRUE(m_player->GetPendingPlaylist().IsEmpty());
    // Starting the list cleared the pending name, so a second call finds nothing to do.
    m_player->PlayPendingPlaylist();
    EXPECT_EQ(1u, m_output.plays.size());
}

TEST(MusicWithGame, ByDefaultTheGamesSessionAndSecondGeneratorAreUsed)
{
    struct Replaying : GameSession {
        bool replaying = true;
        bool IsReplaying() const override { return replaying; }
    };
    NullGame game;
    RefPtr<Replaying> session(new Replaying);
    game.SetEventSession(session, true);
    FakeOutput output;
    // Neither SetRandom nor SetReplayCheck is called, so the player has to turn to the game for
    // both.
    MusicPlayer player(&output);
    player.AddPlaylist("shuffle", kPlayShuffle, Tracks({"a", "b", "c", "d", "e"}));
    player.PlayPlaylist("shuffle");
    EXPECT_TRUE(output.plays.empty());
    session->replaying = false;

    // The first draw is the one the game's second generator gives.
    game.GetRandom(1).SetSeed(99);
    // A separate generator with the same seed yields the same first draw. Scaled by the five
    // tracks and cut, a draw of 0.5 would give 2.5, so index 2 and "c".
    Random same(99);
    const size_t expected = size_t(same.NextFloat() * 5.0f);
    player.PlayPendingPlaylist();
    ASSERT_EQ(1u, output.plays.size());
    EXPECT_EQ(std::string(1, char('a' + expected)), output.plays[0]);
}

// The player on the platform's own music stream.
class PlatformMusic : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        drives.Keep();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", m_dir.Path().c_str()));
        ASSERT_EQ(0, s3eAudioInit());
        Set("WinMobAudioSupportOGG", "1");
    }
    void TearDown() override
    {
        // Audio shuts down first, while the drive and directory it may be reading from still
        // stand.
        s3eAudioTerminate();
        drives.PutBack();
        MediaTest::TearDown();
    }
    civtest::TempDir m_dir;
    civtest::KeptDrives drives;
};

TEST_F(PlatformMusic, TracksStopAndFailThroughTheAudioModule)
{
    ASSERT_TRUE(civtest::WriteOggTone(m_dir / "theme.ogg", 1, 11025, 11025 * 5));
    int ended = 0;
    MusicPlayer player;
    player.AddEndListener([](void* user) { ++*static_cast<int*>(user); }, &ended);
    // A machine without audio output can't start the tone, so the rest is skipped rather than
    // failed.
    if (!player.PlayTrack("theme.ogg", 0)) GTEST_SKIP() << "no audio output here";
    EXPECT_TRUE(s3eAudioIsPlaying());
    EXPECT_TRUE(player.PlayTrack("theme.ogg", 0));
    // Notices are delivered while callbacks are processed, so the stop notice of a wrongly
    // restarted track would reach the counter here, before it is checked.
    s3eCallbacksProcess();
    EXPECT_EQ(0, ended) << "not restarted";

    EXPECT_FALSE(player.PlayTrack("missing.ogg", 0));
    EXPECT_STREQ("theme.ogg", player.GetCurrentTrack().CStr());
    player.Stop();
    s3eCallbacksProcess();
    EXPECT_GE(ended, 1);
    EXPECT_FALSE(player.IsStopped());
    EXPECT_FALSE(s3eAudioIsPlaying());
}

}  // namespace
