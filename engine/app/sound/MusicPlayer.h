#pragma once
// Background music through the platform's music stream: one track at a
// time by file name (or from memory), and named playlists that continue by
// themselves when a track ends.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class Random;

// What the player needs of the platform's music stream.
class MusicOutput {
public:
    using StopCallback = int32_t (*)(void* systemData, void* userData);

    virtual ~MusicOutput();
    // 0 repeats forever; false when the track cannot be played.
    virtual bool Play(const char* fileName, uint32_t repeatCount) = 0;
    virtual bool PlayFromBuffer(void* data, uint32_t size, uint32_t repeatCount) = 0;
    virtual void Stop() = 0;
    virtual bool Resume() = 0;
    // 1 playing, 2 paused, anything else stopped.
    virtual int32_t GetStatus() = 0;
    // 0..256.
    virtual void SetVolume(int32_t volume) = 0;
    virtual int32_t GetError() = 0;
    // The track-stopped notice, delivered on the main thread.
    virtual void RegisterStop(StopCallback callback, void* user) = 0;
    virtual void UnRegisterStop(StopCallback callback) = 0;
};

// The platform's music stream.
MusicOutput& GetPlatformMusicOutput();

enum PlaylistOrder { kPlayOnce = 0, kPlayRepeatTrack = 1, kPlayLoop = 2, kPlayShuffle = 3 };

class Playlist : public RefCount {
public:
    Playlist(const char* name, int32_t order, std::vector<String> tracks);
    virtual ~Playlist();

    // The track to start with (a shuffle draws it when a cycle begins).
    String FirstTrack(Random& random);
    // The track after the current one; empty when the playlist is over.
    String NextTrack(Random& random);

    const String& GetName() const { return m_name; }
    int32_t GetOrder() const { return m_order; }
    uint32_t GetCurrent() const { return m_current; }
    const std::vector<String>& GetTracks() const { return m_tracks; }
    bool IsPlayed(size_t index) const { return m_played[index]; }

private:
    int32_t m_order;
    String m_name;
    std::vector<String> m_tracks;
    std::vector<bool> m_played;
    uint32_t m_current = 0;
};

class MusicPlayer : public MusicService {
public:
    using EndListener = void (*)(void* user);

    // Registers for the output's track-stopped notice (the platform's when
    // none is given).
    explicit MusicPlayer(MusicOutput* output = nullptr);
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The track already playing is not restarted. On failure the current
    // track stays and the output's error is fetched.
    bool PlayTrack(const char* fileName, uint32_t repeatCount);
    // The game's way in: its tracks play with repeat count 0, forever.
    bool PlayTrackNow(const char* fileName, uint32_t repeatCount) { return PlayTrack(fileName, repeatCount); }
    // A track that ends after this does not advance the playlist.
    void Stop();
    // 0..1.
    void SetVolume(float volume);
    // During a session replay the name is only kept until the replay ends.
    void PlayPlaylist(const char* name);
    void PlayPendingPlaylist();
    // A track ended: listeners, then the current playlist's next track.
    void OnTrackEnded();

    // How playlists, tracks in memory and end listeners come in. The game
    // plays single tracks by name and registers none of them.
    Playlist* AddPlaylist(const char* name, int32_t order, std::vector<String> tracks);
    // Played from memory when its name is asked for; the bytes are copied.
    void AddMemoryTrack(const char* name, const void* data, uint32_t size);
    void AddEndListener(EndListener listener, void* user) { m_listeners.insert({listener, user}); }
    void RemoveEndListener(EndListener listener, void* user) { m_listeners.erase({listener, user}); }

    // Where the shuffle draws from and how to tell that the current session
    // is replaying; by default the game object's second generator and its
    // current session.
    void SetRandom(Random* random) { m_random = random; }
    void SetReplayCheck(std::function<bool()> isReplaying) { m_isReplaying = std::move(isReplaying); }

    const String& GetCurrentTrack() const { return m_currentTrack; }
    Playlist* GetCurrentPlaylist() const { return m_currentPlaylist.Get(); }
    const String& GetPendingPlaylist() const { return m_pendingPlaylist; }
    bool IsStopped() const { return m_stopped; }

private:
    static int32_t OnStopNotice(void* systemData, void* userData);
    bool IsSessionReplaying() const;
    Random& ShuffleRandom();

    MusicOutput& m_output;
    String m_currentTrack;
    std::map<String, std::vector<uint8_t>> m_memoryTracks;
    std::map<String, RefPtr<Playlist>> m_playlists;
    RefPtr<Playlist> m_currentPlaylist;
    String m_pendingPlaylist;
    std::set<std::pair<EndListener, void*>> m_listeners;
    bool m_stopped = false;
    Random* m_random = nullptr;
    std::function<bool()> m_isReplaying;
};

}  // namespace Vesk
