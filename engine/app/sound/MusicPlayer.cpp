#include "engine/app/sound/MusicPlayer.h"

#include <cstring>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Random.h"
#include "engine/session/GameHost.h"
#include "engine/session/GameSession.h"
#include "platform/s3eAudio.h"

namespace Vesk {

// --- the platform's music stream ----------------------------------------------------

MusicOutput::~MusicOutput() = default;

namespace {

class PlatformMusicOutput : public MusicOutput {
public:
    bool Play(const char* fileName, uint32_t repeatCount) override
    {
        return s3eAudioPlay(fileName, repeatCount) == S3E_RESULT_SUCCESS;
    }
    bool PlayFromBuffer(void* data, uint32_t size, uint32_t repeatCount) override
    {
        return s3eAudioPlayFromBuffer(data, size, repeatCount) == S3E_RESULT_SUCCESS;
    }
    void Stop() override { s3eAudioStop(); }
    bool Resume() override { return s3eAudioResume() == S3E_RESULT_SUCCESS; }
    int32_t GetStatus() override { return s3eAudioGetInt(S3E_AUDIO_STATUS); }
    void SetVolume(int32_t volume) override { s3eAudioSetInt(S3E_AUDIO_VOLUME, volume); }
    int32_t GetError() override { return s3eAudioGetError(); }
    void RegisterStop(StopCallback callback, void* user) override { s3eAudioRegister(S3E_AUDIO_STOP, callback, user); }
    void UnRegisterStop(StopCallback callback) override { s3eAudioUnRegister(S3E_AUDIO_STOP, callback); }
};

}  // namespace

MusicOutput& GetPlatformMusicOutput()
{
    static PlatformMusicOutput output;
    return output;
}

// --- playlists ----------------------------------------------------------------------

Playlist::Playlist(const char* name, int32_t order, std::vector<String> tracks)
    : m_order(order), m_name(name ? name : ""), m_tracks(std::move(tracks)), m_played(m_tracks.size(), false)
{
}

Playlist::~Playlist() = default;

namespace {

// floor(r x count) for a draw r in [0, 1], kept inside 0..count-1.
uint32_t DrawIndex(Random& random, size_t count)
{
    uint32_t index = uint32_t(random.NextFloat() * float(count));
    return index < count ? index : uint32_t(count - 1);
}

}  // namespace

String Playlist::FirstTrack(Random& random)
{
    if (m_tracks.empty()) return String("");
    if (m_order == kPlayShuffle) {
        bool anyPlayed = false;
        for (bool played : m_played) anyPlayed = anyPlayed || played;
        if (!anyPlayed) {
            m_current = DrawIndex(random, m_tracks.size());
            m_played[m_current] = true;
        }
    }
    if (m_current >= m_tracks.size()) m_current = 0;
    return m_tracks[m_current];
}

String Playlist::NextTrack(Random& random)
{
    const size_t count = m_tracks.size();
    if (count == 0) return String("");
    switch (m_order) {
        case kPlayOnce:
            if (m_current + 1 >= count) {
                m_current = 0;
                return String("");
            }
            return m_tracks[++m_current];
        case kPlayRepeatTrack:
            return m_tracks[m_current < count ? m_current : 0];
        case kPlayLoop:
            m_current = uint32_t((m_current + 1) % count);
            return m_tracks[m_current];
        case kPlayShuffle: {
            size_t unplayed = 0;
            for (bool played : m_played) unplayed += played ? 0 : 1;
            if (unplayed == 0) {
                m_played.assign(count, false);
                unplayed = count;
            }
            // Any unplayed track may come next, each as likely as the others.
            uint32_t pick = DrawIndex(random, unplayed);
            for (size_t i = 0; i < count; ++i) {
                if (m_played[i]) continue;
                if (pick-- == 0) {
                    m_current = uint32_t(i);
                    m_played[i] = true;
                    break;
                }
            }
            return m_tracks[m_current];
        }
    }
    return String("");
}

// --- player -------------------------------------------------------------------------

MusicPlayer::MusicPlayer(MusicOutput* output) : m_output(output ? *output : GetPlatformMusicOutput())
{
    m_output.RegisterStop(&MusicPlayer::OnStopNotice, this);
}

MusicPlayer::~MusicPlayer() { m_output.UnRegisterStop(&MusicPlayer::OnStopNotice); }

int32_t MusicPlayer::OnStopNotice(void*, void* userData)
{
    static_cast<MusicPlayer*>(userData)->OnTrackEnded();
    return 0;
}

Random& MusicPlayer::ShuffleRandom()
{
    if (m_random) return *m_random;
    if (GameHost* host = GetGameHost()) return host->GetRandom(1);
    static Random fallback;
    return fallback;
}

bool MusicPlayer::PlayTrack(const char* fileName, uint32_t repeatCount)
{
    m_stopped = false;
    if (fileName && *fileName && m_currentTrack == fileName && m_output.GetStatus() == 1) return true;
    bool ok;
    auto memory = fileName ? m_memoryTracks.find(String(fileName)) : m_memoryTracks.end();
    if (memory != m_memoryTracks.end())
        ok = m_output.PlayFromBuffer(memory->second.data(), uint32_t(memory->second.size()), repeatCount);
    else
        ok = m_output.Play(fileName, repeatCount);
    if (!ok) {
        m_output.GetError();
        return false;
    }
    m_currentTrack = fileName;
    return true;
}

void MusicPlayer::Stop()
{
    m_stopped = true;
    m_output.Stop();
}

void MusicPlayer::SetVolume(float volume) { m_output.SetVolume(int32_t(volume * 256.0f)); }

bool MusicPlayer::IsSessionReplaying() const
{
    if (m_isReplaying) return m_isReplaying();
    BaseGame* game = GetGame();
    GameSession* session = game ? game->GetCurrentSession() : nullptr;
    return session && session->IsReplaying();
}

void MusicPlayer::PlayPlaylist(const char* name)
{
    if (IsSessionReplaying()) {
        m_pendingPlaylist = name ? name : "";
        return;
    }
    m_stopped = false;
    auto it = name ? m_playlists.find(String(name)) : m_playlists.end();
    if (it == m_playlists.end()) return;
    const int32_t status = m_output.GetStatus();
    if (it->second == m_currentPlaylist && (status == 1 || status == 2)) {
        m_output.Resume();
        return;
    }
    m_currentPlaylist = it->second;
    String first = m_currentPlaylist->FirstTrack(ShuffleRandom());
    PlayTrack(first.CStr(), 1);
}

void MusicPlayer::PlayPendingPlaylist()
{
    if (!m_pendingPlaylist.IsEmpty()) {
        String name = m_pendingPlaylist;
        PlayPlaylist(name.CStr());
    }
    m_pendingPlaylist = String();
}

void MusicPlayer::OnTrackEnded()
{
    auto listeners = m_listeners;  // a listener may change the set
    for (const auto& [listener, user] : listeners) listener(user);
    if (!m_stopped && m_currentPlaylist) {
        RefPtr<Playlist> playlist = m_currentPlaylist;
        String next = playlist->NextTrack(ShuffleRandom());
        // An empty name fails to play, which ends the playlist.
        PlayTrack(next.CStr(), 1);
    }
    m_stopped = false;
}

Playlist* MusicPlayer::AddPlaylist(const char* name, int32_t order, std::vector<String> tracks)
{
    RefPtr<Playlist> playlist(new Playlist(name, order, std::move(tracks)));
    m_playlists[playlist->GetName()] = playlist;
    return playlist.Get();
}

void MusicPlayer::AddMemoryTrack(const char* name, const void* data, uint32_t size)
{
    if (!name || !data) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_memoryTracks[String(name)].assign(bytes, bytes + size);
}

}  // namespace Vesk
